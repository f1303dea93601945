#include "session/InicioPrograma.h"

#include "session/PastaPrograma.h"
#include "data/Query.h"
#include "schema/Schema.h"

#include <QDebug>
#include <map>

namespace {

const QString semConexao = QStringLiteral("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS.\r\n"
                                          "FAVOR INDIQUE O CAMINHO DO BANCO DE DADOS NA TELA DE CONFIGURAÇÃO!");

// Connects and makes sure the main database is this program's; the reason, in the user's words,
// when not.
QString conectar(TDMQIRO01& dm)
{
    if (!dm.ConectarBancos(dm.CaminhoBanco))
        return dm.MotivoFalhaConexao();
    try {
        if (dm.QIRO01().tableExists(QStringLiteral("TB_CONTROLE")))
            return {};
    } catch (const db::Error& e) {
        dm.DesconectarBancos();
        return e.text().simplified();
    }
    dm.DesconectarBancos();
    return QStringLiteral("O ARQUIVO INDICADO NÃO É UM BANCO DE DADOS DO QIRO-01 (NÃO TEM A TABELA TB_CONTROLE).");
}

} // namespace

QStringList ReativarIndicesInativos(db::Connection& banco)
{
    std::map<QString, QStringList> porTabela;
    for (const db::Row& r : banco.select(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                                                        " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_INACTIVE = 1")))
        porTabela[r.at(0).toString()] << r.at(1).toString();
    banco.transaction().commit();

    const auto citado = [](QString nome) { return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    QStringList reativados;
    for (const auto& [tabela, indices] : porTabela) {
        // A load in progress has deleted (and so locked) the table's rows in its own transaction.
        db::Transaction prova(banco);
        try {
            db::Query(banco, prova, QStringLiteral("SELECT FIRST 1 1 FROM %1 WITH LOCK").arg(citado(tabela))).fetchOne();
        } catch (const db::Error&) {
            continue;
        }
        prova.rollback();
        for (const QString& indice : indices) {
            try {
                banco.executeDefinition(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(citado(indice)));
                reativados << indice;
            } catch (const db::Error& e) {
                qWarning().noquote() << "índice" << indice << "não reativado:" << e.text().simplified();
            }
        }
    }
    if (!reativados.isEmpty())
        qWarning().noquote() << "índices reativados após uma importação interrompida:" << reativados.join(QStringLiteral(", "));
    return reativados;
}

ResultadoInicio IniciarConexao(TDMQIRO01& dm, const InteracaoInicio& interacao, bool gravarConfiguracao)
{
    const auto avisar = [&](const UFuncoes::Aviso& aviso) {
        if (!aviso.vazio() && interacao.avisar)
            interacao.avisar(aviso);
    };
    const auto configurar = [&] { return interacao.configurar && interacao.configurar(); };

    if (const QString problema = PastaPrograma::ProblemaDeAcesso(dm.PastaSistema); !problema.isEmpty()) {
        avisar({problema, QStringLiteral("ERRO"), TipoMensagem::Erro});
        return ResultadoInicio::Encerrar;
    }
    avisar(dm.LerConfiguracao(gravarConfiguracao));
    // A new installation is configured before its first connection; without a file to write there
    // is nothing to configure and the first-start values are tried as they are.
    if (dm.PrimeiroInicio() && gravarConfiguracao && !configurar())
        return ResultadoInicio::Encerrar;
    // The program's words, then why: a wrong password or a server that is down is no wrong path.
    const QString motivo = conectar(dm);
    if (!motivo.isEmpty()) {
        // Files another program keeps are no wrong path: the box says only who keeps them.
        avisar({dm.FalhaPorBancoOcupado() ? motivo : semConexao + QStringLiteral("\r\n\r\nMOTIVO: ") + motivo,
                QStringLiteral("AVISO"), TipoMensagem::SemIcone});
        if (!configurar() || !conectar(dm).isEmpty())
            return ResultadoInicio::Encerrar;
    }
    try {
        ReativarIndicesInativos(dm.QIRO01TABS());
    } catch (const db::Error& e) {
        qWarning().noquote() << "índices: " << e.text().simplified();
    }
    // Databases delivered before an index was added get it now, once. A table another workstation
    // holds open refuses it; the next start tries again, and nothing but speed depends on it.
    try {
        db::createMissingIndexes(dm.QIRO01TABS(), db::referenceIndexes());
        db::createMissingIndexes(dm.QIRO01(), db::mainIndexes());
    } catch (const db::Error& e) {
        qWarning().noquote() << "índices: " << e.text().simplified();
    }
    try {
        dm.CompetenciaTabela = dm.QryControle()["DT_CMPT_TUP"].toString();
    } catch (const db::Error& e) {
        avisar({e.text(), QStringLiteral("ERRO"), TipoMensagem::Erro});
        return ResultadoInicio::Encerrar;
    }
    return ResultadoInicio::Pronto;
}
