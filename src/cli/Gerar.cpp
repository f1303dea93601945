/*
 * Generates a competence's submission from the command line and keeps the result in the object, so
 * mantidoAposSinal can later tell what survived an interruption. executarComBanco stores the
 * program folder and the ResultadoGeracao before it reports anything. A non-empty Aviso means
 * failure. Errors in the protocol or the backup are printed but still end in Concluido.
 */
#include "cli/Gerar.h"

#include "session/DMQIRO01.h"
#include "cli/Verificar.h"
#include "submission/GeracaoRemessa.h"

#include <QDir>

namespace cli {

Gerar::Gerar()
{
    nome = QStringLiteral("gerar");
    descricao = QStringLiteral("Gera a remessa de uma competência para a Secretaria de Saúde (arquivo, protocolo e backup).");
    argumentos = {{QStringLiteral("CMPT"), QStringLiteral("a competência, MM/AAAA ou AAAAMM")}};
}

QString Gerar::usoInvalido(const QCommandLineParser& parser) const
{
    return CompetenciaInvalida(parser.positionalArguments().at(0));
}

int Gerar::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    // Stored before the generation runs, since mantidoAposSinal needs it to name the competence's
    // folder.
    pasta_ = dm.PastaSistema;
    Progresso progresso(terminal);
    AcompanhamentoGeracao a;
    a.registrar = [&](const QString& linha) { terminal.linha(linha); };
    a.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    a.avancar = [&](qint64 feitos) { progresso.avancar(feitos); };
    GeracaoRemessa geracao(dm);
    // Kept in the member rather than a local, because mantidoAposSinal reads it after
    // executarComBanco has returned.
    resultado_ = geracao.Executar(parser.positionalArguments().at(0), a);
    const ResultadoGeracao& r = resultado_;
    progresso.terminar();
    const UFuncoes::Aviso aviso = GeracaoRemessa::Aviso(r);
    if (!aviso.vazio()) {
        terminal.mensagem(aviso.texto);
        return Falhou;
    }
    // An extra message when the result names what was left out of the submission; it does not
    // change the exit status.
    if (const QString fora = GeracaoRemessa::ForaDaRemessa(r); !fora.isEmpty())
        terminal.mensagem(fora);
    // The submission stands (it is committed and its files are in place): what failed after it is
    // told on stderr, and can be made again (protocol from the history, backup with "backup").
    if (!r.erroProtocolo.isEmpty())
        terminal.mensagem(QStringLiteral("O PROTOCOLO NÃO FOI SALVO: ") + r.erroProtocolo);
    if (!r.erroBackup.isEmpty())
        terminal.mensagem(QStringLiteral("A REMESSA FOI GERADA, MAS O BACKUP DA BASE DE DADOS FALHOU: ") + r.erroBackup);
    return Concluido;
}

// The flag is not used; the answer comes only from the stored result. It is empty when no
// submission exists, so nothing is claimed as kept. Otherwise it joins three clauses, for example
// the number and folder, then "o protocolo foi salvo", then "o backup não foi feito (...)",
// separated by "; " and ending in a period.
QString Gerar::mantidoAposSinal(bool) const
{
    const ResultadoGeracao& r = resultado_;
    if (!r.remessa)
        return {};
    QStringList partes{QStringLiteral("a remessa %1 foi gerada e gravada (%2)")
                           .arg(r.numero, QDir::toNativeSeparators(GeracaoRemessa::PastaCompetencia(pasta_, r.competencia)))};
    // The protocol counts as saved only with no error and a non-empty path; the backup below
    // follows the same rule.
    partes << (r.erroProtocolo.isEmpty() && !r.protocolo.isEmpty()
                   ? QStringLiteral("o protocolo foi salvo")
                   : QStringLiteral("o protocolo não foi salvo (reimprima-o pelo histórico de remessas)"));
    partes << (r.erroBackup.isEmpty() && !r.backup.isEmpty() ? QStringLiteral("o backup foi feito")
                                                              : QStringLiteral("o backup não foi feito (faça-o com qiro01-cli backup)"));
    return partes.join(QStringLiteral("; ")) + u'.';
}

} // namespace cli
