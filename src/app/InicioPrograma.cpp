#include "app/InicioPrograma.h"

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

ResultadoInicio IniciarConexao(TDMQIRO01& dm, const InteracaoInicio& interacao, bool gravarConfiguracao)
{
    const auto avisar = [&](const UFuncoes::Aviso& aviso) {
        if (!aviso.vazio() && interacao.avisar)
            interacao.avisar(aviso);
    };
    const auto configurar = [&] { return interacao.configurar && interacao.configurar(); };

    avisar(dm.LerConfiguracao(gravarConfiguracao));
    // A new installation is configured before its first connection; without a file to write there
    // is nothing to configure and the first-start values are tried as they are.
    if (dm.PrimeiroInicio() && gravarConfiguracao && !configurar())
        return ResultadoInicio::Encerrar;
    // The program's words, then why: a wrong password or a server that is down is no wrong path.
    const QString motivo = conectar(dm);
    if (!motivo.isEmpty()) {
        avisar({semConexao + QStringLiteral("\r\n\r\nMOTIVO: ") + motivo, QStringLiteral("AVISO"), -1});
        if (!configurar() || !conectar(dm).isEmpty())
            return ResultadoInicio::Encerrar;
    }
    try {
        dm.CompetenciaTabela = dm.QryControle()["DT_CMPT_TUP"].toString();
    } catch (const db::Error& e) {
        avisar({e.text(), QStringLiteral("ERRO"), 2});
        return ResultadoInicio::Encerrar;
    }
    return ResultadoInicio::Pronto;
}
