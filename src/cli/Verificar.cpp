/*
 * Runs the pendency verification of a competence from the command line, over every record or, with
 * --novos, only the new and changed ones. It also holds CompetenciaInvalida, the competence check
 * that the other commands use for their usage errors. The verification gets progress, log-line and
 * stop callbacks, the last tied to Interrupcao. Afterwards each duplicate group is listed on
 * stdout and the warning goes to stderr.
 */
#include "cli/Verificar.h"

#include "session/DMQIRO01.h"
#include "session/Interrupcao.h"
#include "consistency/VerificacaoProducao.h"

namespace cli {

Verificar::Verificar()
{
    nome = QStringLiteral("verificar");
    descricao = QStringLiteral("Verifica a pendência dos atendimentos de uma competência (todos, ou só os novos e alterados).");
    argumentos = {{QStringLiteral("CMPT"), QStringLiteral("a competência, MM/AAAA ou AAAAMM")}};
    opcoes = {QCommandLineOption(QStringLiteral("novos"), QStringLiteral("Só os atendimentos novos ou alterados."))};
}

// The check relies on UFuncoes::CompetenciaInformada returning empty for a value it cannot read. A
// good competence yields an empty string, meaning no usage error.
QString CompetenciaInvalida(const QString& cmpt)
{
    return UFuncoes::CompetenciaInformada(cmpt).isEmpty()
               ? QStringLiteral("Competência inválida: %1 (use MM/AAAA ou AAAAMM).").arg(cmpt)
               : QString();
}

QString Verificar::usoInvalido(const QCommandLineParser& parser) const
{
    return CompetenciaInvalida(parser.positionalArguments().at(0));
}

int Verificar::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    const QString cmpt = parser.positionalArguments().at(0);
    // The programme adhesions are judged for the registered establishment.
    dm.AtualizarEstabelecimento();
    Progresso progresso(terminal);
    AcompanhamentoVerificacao a;
    a.registrar = [&](const QString& linha) { terminal.linha(linha); };
    a.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    a.avancar = [&](qint64 feitos) { progresso.avancar(feitos); };
    // The verification polls this callback, so it can see an interruption requested while it runs.
    a.parar = [] { return Interrupcao::Pedida(); };
    // The establishment refreshed above goes in the context together with the connection date.
    VerificacaoProducao verificacao(dm.QIRO01(), dm.QIRO01TABS(), {dm.VrakEstabelecimento, dm.DataConexao});
    const ResultadoVerificacao r =
        verificacao.Executar(cmpt, parser.isSet(QStringLiteral("novos")) ? ModoVerificacao::NovoAlterado : ModoVerificacao::Todos, a);
    progresso.terminar();
    // Duplicate groups are listed whatever the situation, even when the run did not end Concluida.
    for (const GrupoDuplicado& g : r.duplicados)
        terminal.linha(QStringLiteral("Duplicidade: %1 registros, procedimento %2, competência %3, fonte %4, operadora %5")
                           .arg(g.total)
                           .arg(g.procedimento, g.competencia, g.fonte, g.operadora));
    const UFuncoes::Aviso aviso = VerificacaoProducao::Aviso(r);
    if (!aviso.vazio())
        terminal.mensagem(aviso.texto);
    // The exit status follows only the situation; a warning on its own does not make the run fail.
    return r.situacao == ResultadoVerificacao::Concluida ? Concluido : Falhou;
}

} // namespace cli
