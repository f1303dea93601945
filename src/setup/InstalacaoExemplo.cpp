#include "setup/InstalacaoExemplo.h"

#include "data/Connection.h"
#include "rules/Convencoes.h"
#include "schema/Schema.h"
#include "reference/ImportarTabelaUnificada.h"
#include "reference/TabelasReferencia.h"
#include "registers/CadastroEstabelecimento.h"
#include "setup/MovimentoExemplo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

// The sample files are a resource of this static library: its initializer runs only when named.
static void carregarAmostras()
{
    Q_INIT_RESOURCE(amostras_exemplo);
}

namespace {

// Where the reference imports find the samples, and under which names: a ZIP as published.
struct AmostraReferencia
{
    TabelaReferencia tabela;
    const char* arquivo;
};
constexpr AmostraReferencia kReferencias[] = {
    {TabelaReferencia::Cep, "CEP_Brasil.zip"},
    {TabelaReferencia::Municipio, "MUNICIPIO_BRASIL.ZIP"},
    {TabelaReferencia::FonteRemuneracao, "FONTEREMUNERACAO.zip"},
    {TabelaReferencia::Operadora, "OPERADORAS.zip"},
    {TabelaReferencia::VrakAdesao, "TERMOSADESAOVRAK.zip"},
    {TabelaReferencia::ProcedimentoGenerico, "tb_procedimento_nzyv.zip"},
    {TabelaReferencia::MotivoEncerramento, "MOTIVOENCERRAMENTO.zip"},
};
// The month of the demonstration is the month of this table, which holds the childbirth procedures.
constexpr char kTabelaUnificada[] = "TabelaUnificada_202506_v2506101200.zip";

// A VRAK code of the sample adhesion file, so that the programme sources 10 and 11 are accepted.
DadosEstabelecimento estabelecimento()
{
    return {QStringLiteral("2094614"), QStringLiteral("HOSPITAL DE DEMONSTRACAO"), QStringLiteral("45231876000187"),
            QStringLiteral("AVENIDA CENTRAL"), QStringLiteral("1500"), QStringLiteral("CENTRO"),
            QStringLiteral("13905000"), QStringLiteral("350915")};
}

[[noreturn]] void falhar(const QString& motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

// The samples copied out of the executable into a folder of the run's own: the imports read
// files, and the procedure table's name carries its competence.
class Amostras
{
public:
    Amostras()
    {
        if (!pasta_.isValid())
            falhar(QStringLiteral("não foi possível criar uma pasta temporária (%1)").arg(pasta_.errorString()));
    }

    QString arquivo(const char* nome) const
    {
        const QString destino = pasta_.filePath(QLatin1String(nome));
        if (!QFile::copy(QStringLiteral(":/exemplo/") + QLatin1String(nome), destino))
            falhar(QStringLiteral("não foi possível gravar %1").arg(QDir::toNativeSeparators(destino)));
        return destino;
    }

private:
    QTemporaryDir pasta_;
};

// Every sample table, through the same import as its window; nothing is asked.
void importarReferencias(db::Connection& principal, db::Connection& tabs, const Amostras& amostras)
{
    for (const AmostraReferencia& a : kReferencias) {
        const TabelaImportacao t = ImportacaoDaTabela(a.tabela);
        QString motivo;
        const ResultadoImportacao r = ImportarArquivoReferencia(amostras.arquivo(a.arquivo), t.parametros,
                                                                t.banco == BancoDestino::Principal ? principal : tabs,
                                                                {}, &motivo);
        if (r != ResultadoImportacao::Importado)
            falhar(QLatin1String(a.arquivo) + QStringLiteral(": ") + AvisoImportacao(r, motivo).texto);
    }
    const ResultadoTup tup = ImportarTabelaUnificada(amostras.arquivo(kTabelaUnificada), tabs, principal);
    if (tup.situacao != ResultadoTup::Importado)
        falhar(QLatin1String(kTabelaUnificada) + QStringLiteral(": ") + AvisoTup(tup).texto + u' ' + tup.motivo);
}

void registrarEstabelecimento(db::Connection& principal, db::Connection& tabs, const DadosEstabelecimento& dados)
{
    CadastroEstabelecimento cadastro(principal, tabs);
    cadastro.Abrir();
    const CadastroEstabelecimento::Resultado r = cadastro.Gravar(dados);
    if (r.situacao != CadastroEstabelecimento::Resultado::Gravado)
        falhar(QStringLiteral("estabelecimento recusado: ") + r.falhas.textos().join(u' ') + r.mensagem);
}

QStringList registrar(const db::ConnectionParams& parametrosTabs, const db::ConnectionParams& parametrosPrincipal)
{
    db::Connection tabs;
    tabs.open(parametrosTabs);
    db::Connection principal;
    principal.open(parametrosPrincipal);

    importarReferencias(principal, tabs, Amostras());
    const DadosEstabelecimento e = estabelecimento();
    registrarEstabelecimento(principal, tabs, e);
    const QString competencia = CompetenciaTabelaUnificada(QLatin1String(kTabelaUnificada));
    const ResumoMovimento m = RegistrarMovimentoExemplo(principal, tabs, e.vrak, competencia);

    return {QStringLiteral("Estabelecimento de demonstração: %1 - %2").arg(e.vrak, e.nome),
            QStringLiteral("Pacientes: %1. Atendimentos: %2 individualizados e %3 consolidados, %4 deles com erros"
                           " para a verificação encontrar.")
                .arg(m.pacientes)
                .arg(m.individuais)
                .arg(m.consolidados)
                .arg(m.comFalha),
            QStringLiteral("Competência de demonstração: %1").arg(db::ExibirCompetencia(competencia))};
}

// Each save commits, and a commit waits for the disk: hundreds of them take a minute on a busy
// machine. The fill writes without waiting (a failed one is deleted whole) and the installation
// gets its forced writes back before any program opens it.
QStringList preencher(const db::DatabaseFiles& bancos, const QString& usuario, const QString& senha)
{
    const db::ConnectionParams tabs{bancos.reference, usuario, senha};
    const db::ConnectionParams principal{bancos.main, usuario, senha};
    for (const db::ConnectionParams& p : {tabs, principal})
        db::Connection::setForcedWrites(p, false);
    const QStringList resumo = registrar(tabs, principal);
    for (const db::ConnectionParams& p : {tabs, principal})
        db::Connection::setForcedWrites(p, true);
    return resumo;
}

} // namespace

ResultadoExemplo CriarInstalacaoExemplo(const QString& pastaBanco, const QString& usuario, const QString& senha)
{
    carregarAmostras();
    ResultadoExemplo r;
    const bool pastaNova = !QFileInfo::exists(pastaBanco);
    try {
        db::createDatabases(pastaBanco, usuario, senha);
    } catch (const db::Error& e) {
        r.erro = e.text();
        return r;
    }
    const db::DatabaseFiles bancos = db::DatabaseFiles::inFolder(pastaBanco);
    QString motivo;
    try {
        r.resumo = preencher(bancos, usuario, senha);
        return r;
    } catch (const db::Error& e) {
        motivo = e.text();
    } catch (const std::exception& e) {
        motivo = QString::fromStdString(e.what());
    }
    // Half a demonstration is worse than none: the next run starts again from nothing.
    QFile::remove(bancos.main);
    QFile::remove(bancos.reference);
    if (pastaNova)
        QDir().rmdir(pastaBanco);
    r.erro = QStringLiteral("NÃO FOI POSSÍVEL CRIAR A INSTALAÇÃO DE DEMONSTRAÇÃO: ") + motivo;
    return r;
}
