/*
 * Runs the QIRO01 export of one competence from the command line. It checks both positional
 * arguments, refreshes the establishment and resolves the target file against the current folder.
 * It then gives the export callbacks that drive a Progresso bar on the terminal. The export's
 * result decides what is printed and the exit status.
 */
#include "cli/Exportar.h"

#include "session/DMQIRO01.h"
#include "cli/Verificar.h"
#include "submission/ExportacaoCompetenciaQiro01.h"

#include <QDir>

namespace cli {

Exportar::Exportar()
{
    nome = QStringLiteral("exportar");
    descricao = QStringLiteral("Exporta todos os atendimentos de uma competência no layout do QIRO01.");
    argumentos = {{QStringLiteral("CMPT"), QStringLiteral("a competência, MM/AAAA ou AAAAMM")},
                  {QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo a gravar (substituído por inteiro se já existir)")}};
}

QString Exportar::usoInvalido(const QCommandLineParser& parser) const
{
    // The file is checked before the competence, so when both are bad only the missing file is
    // reported.
    if (parser.positionalArguments().at(1).trimmed().isEmpty())
        return QStringLiteral("Arquivo não informado.");
    return CompetenciaInvalida(parser.positionalArguments().at(0));
}

int Exportar::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    dm.AtualizarEstabelecimento();
    // Made absolute here so the export writes to this path whatever folder it is later run from.
    const QString arquivo = QDir::current().absoluteFilePath(parser.positionalArguments().at(1));
    Progresso progresso(terminal);
    AcompanhamentoExportacao a;
    a.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    a.avancar = [&](qint64 feitos) { progresso.avancar(feitos); };
    ExportacaoCompetenciaQiro01 exportacao(dm.QIRO01(), dm.VrakEstabelecimento);
    const ResultadoExportacao r =
        exportacao.Executar(parser.positionalArguments().at(0), [&arquivo](const QString&) { return arquivo; }, a);
    progresso.terminar();
    if (r.situacao != ResultadoExportacao::Concluida) {
        terminal.mensagem(ExportacaoCompetenciaQiro01::Aviso(r).texto);
        return Falhou;
    }
    terminal.linha(QStringLiteral("Atendimentos exportados: %1").arg(r.exportados));
    // Only a Concluida export prints the count and the file; every other situation prints its
    // warning and exits Falhou.
    terminal.linha(QDir::toNativeSeparators(r.arquivo));
    return Concluido;
}

} // namespace cli
