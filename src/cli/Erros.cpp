/*
 * Runs the erros command. It checks the competence and that exactly one of --csv and --pdf was
 * given, reads the consistency errors for that competence and writes them as CSV or as the printed
 * report. It ends by printing how many errors and records were written. Only the PDF path
 * refreshes the establishment and builds a page header, and only when there are errors.
 */
#include "cli/Erros.h"

#include "session/DMQIRO01.h"
#include "cli/Verificar.h"
#include "consistency/RelatorioConsistencia.h"
#include "consistency/VerificacaoProducao.h"
#include "data/DbError.h"
#include "print/CabecalhoRelatorio.h"
#include "print/RenderizadorRelatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace cli {

namespace {

const QString OpcaoCsv = QStringLiteral("csv");
const QString OpcaoPdf = QStringLiteral("pdf");

// The file appears whole or not at all, as the PDF does.
bool gravarCsv(const std::vector<ErroRelatorioConsistencia>& erros, const QString& arquivo, QString& erro)
{
    // The parent folder is created first; the steps short-circuit, so a failed open or write never
    // reaches commit() and no file appears.
    QSaveFile saida(arquivo);
    const bool gravado = QDir().mkpath(QFileInfo(arquivo).absolutePath()) && saida.open(QIODevice::WriteOnly)
                         && consistencia::GravarCsv(erros, saida) && saida.commit();
    if (!gravado)
        erro = QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO %1!").arg(QDir::toNativeSeparators(arquivo));
    return gravado;
}

} // namespace

Erros::Erros()
{
    nome = QStringLiteral("erros");
    descricao = QStringLiteral("Grava o relatório de erros da verificação de pendência de uma competência (CSV ou PDF).");
    argumentos = {{QStringLiteral("CMPT"), QStringLiteral("a competência, MM/AAAA ou AAAAMM")}};
    opcoes = {QCommandLineOption(OpcaoCsv, QStringLiteral("Grava uma linha por erro, campos separados por ';' (UTF-8)."),
                                 QStringLiteral("ARQUIVO")),
              QCommandLineOption(OpcaoPdf, QStringLiteral("Grava o relatório impresso."), QStringLiteral("ARQUIVO"))};
}

QString Erros::usoInvalido(const QCommandLineParser& parser) const
{
    if (const QString erro = CompetenciaInvalida(parser.positionalArguments().at(0)); !erro.isEmpty())
        return erro;
    // Equal answers mean both options or neither were given.
    if (parser.isSet(OpcaoCsv) == parser.isSet(OpcaoPdf))
        return QStringLiteral("Informe um, e só um, de --csv ARQUIVO e --pdf ARQUIVO.");
    return {};
}

int Erros::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    // The argument was already accepted by CompetenciaInvalida in usoInvalido.
    const QString competencia = UFuncoes::CompetenciaInformada(parser.positionalArguments().at(0));
    const bool csv = parser.isSet(OpcaoCsv);
    const QString arquivo = parser.value(csv ? OpcaoCsv : OpcaoPdf);

    std::vector<ErroRelatorioConsistencia> erros;
    rel::CabecalhoPagina cabecalho;
    try {
        erros = consistencia::LerErros(dm.QIRO01(), dm.QIRO01TABS(), competencia);
        // The header's extra queries run only when a PDF will actually be written.
        if (!erros.empty() && !csv) {
            dm.AtualizarEstabelecimento(); // its name heads the pages
            cabecalho = rel::CabecalhoPadrao(dm.QIRO01(), dm.DataConexao, dm.NomeEstabelecimento);
        }
    } catch (const db::Error& e) {
        terminal.mensagem(e.text());
        return Falhou;
    }
    // An empty result is a failure with the SemDados message, and no file is written.
    if (erros.empty()) {
        terminal.mensagem(consistencia::SemDados());
        return Falhou;
    }

    QString falha;
    const bool gravado = csv ? gravarCsv(erros, arquivo, falha)
                             : rel::gravarPdf(consistencia::MontarRelatorio(erros, competencia, cabecalho), arquivo, &falha);
    if (!gravado) {
        terminal.mensagem(falha);
        return Falhou;
    }
    // One record is counted per run of equal consecutive atendimento values, e.g. 5, 5, 7 gives 2,
    // so this is the number of distinct records when LerErros returns the errors grouped by
    // record.
    qint64 atendimentos = 0;
    for (size_t i = 0; i < erros.size(); ++i)
        if (i == 0 || erros[i].atendimento != erros[i - 1].atendimento)
            ++atendimentos;
    terminal.linha(QStringLiteral("%1 erro(s) de %2 atendimento(s) gravado(s) em %3")
                       .arg(erros.size())
                       .arg(atendimentos)
                       .arg(QDir::toNativeSeparators(arquivo)));
    return Concluido;
}

} // namespace cli
