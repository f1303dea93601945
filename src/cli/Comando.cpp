/*
 * Parses the command line in two stages. ExecutarLinhaDeComando takes the global options and picks
 * the command by name from the static registry. Comando::executar then parses the rest against
 * that command's own options, checks the argument count and usoInvalido, and only then calls
 * executarCom. ComandoBanco's executarCom opens the databases and refuses an outdated schema
 * before handing over to executarComBanco. Database and standard exceptions become messages with
 * exit Falhou, and a signal requested meanwhile replaces the exit status with Interrupcao's code
 * and a note of what was kept.
 */
#include "cli/Comando.h"

#include "session/AtualizacaoBanco.h"
#include "session/DMQIRO01.h"
#include "session/InicioPrograma.h"
#include "session/Interrupcao.h"
#include "session/LinhaDeComando.h"
#include "session/PastaPrograma.h"
#include "cli/Backup.h"
#include "cli/Gerar.h"
#include "cli/Erros.h"
#include "cli/Exportar.h"
#include "cli/Importar.h"
#include "cli/ImportarRemessa.h"
#include "cli/Verificar.h"
#include "schema/Schema.h"
#include "rules/Programa.h"

#include <QRegularExpression>
#include <utility>

namespace cli {

namespace {

// leftJustified pads to 16 characters but never cuts: "--pasta DIR" (11) gets five blanks of
// padding, while a longer name pushes its text right and still keeps the two fixed blanks.
QString linhaDeAjuda(const QString& nome, const QString& descricao)
{
    // Two blanks at least between a name and its text, as manual-page tools expect of a help.
    return QStringLiteral("  %1  %2").arg(nome.leftJustified(16), descricao);
}

QString ajudaGeral()
{
    QStringList t{QStringLiteral("Uso: qiro01-cli [--pasta DIR] COMANDO [opções]"), QString(),
                  QStringLiteral("Executa as etapas do %1 sem janelas, sobre os mesmos bancos do programa.").arg(Programa::TituloAplicacao()),
                  QString(), QStringLiteral("Opções:"),
                  linhaDeAjuda(QStringLiteral("--pasta DIR"), PastaPrograma::AjudaOpcaoPasta()),
                  linhaDeAjuda(QStringLiteral("--help"), QStringLiteral("mostra esta ajuda (COMANDO --help: a ajuda do comando)")),
                  linhaDeAjuda(QStringLiteral("--version"), QStringLiteral("mostra a versão")), QString(),
                  QStringLiteral("Comandos:")};
    // The commands appear in the registry's order, the same order used for looking them up by
    // name.
    for (const auto& c : Comandos())
        t << linhaDeAjuda(c->nome, c->descricao);
    t << QString()
      << QStringLiteral("Saída: 0 concluído; 1 recusado ou com falha (a mensagem do programa vai para a saída de erros); 2 erro de uso;")
      << QStringLiteral("130, 143 ou 129 interrompido por SIGINT, SIGTERM ou SIGHUP (a saída de erros diz o que foi mantido).");
    return t.join(u'\n');
}

} // namespace

QString Comando::ajuda() const
{
    // For erros this gives "Uso: qiro01-cli [--pasta DIR] erros [opções] CMPT".
    QStringList uso{QStringLiteral("Uso: qiro01-cli [--pasta DIR]"), nome};
    if (!opcoes.isEmpty())
        uso << QStringLiteral("[opções]");
    for (const Argumento& a : argumentos)
        uso << a.nome;
    QStringList t{uso.join(u' '), QString(), descricao};
    if (!argumentos.isEmpty()) {
        t << QString() << QStringLiteral("Argumentos:");
        for (const Argumento& a : argumentos)
            t << linhaDeAjuda(a.nome, a.descricao);
    }
    if (!opcoes.isEmpty()) {
        t << QString() << QStringLiteral("Opções:");
        for (const QCommandLineOption& o : opcoes) {
            // Only the option's last name is shown, with its value name after it when it has one,
            // e.g. "--csv ARQUIVO".
            QString nomeOpcao = QStringLiteral("--") + o.names().constLast();
            if (!o.valueName().isEmpty())
                nomeOpcao += u' ' + o.valueName();
            t << linhaDeAjuda(nomeOpcao, o.description());
        }
    }
    return t.join(u'\n');
}

int Comando::erroDeUso(const QString& texto, Terminal& terminal) const
{
    terminal.mensagem(texto);
    // The empty message leaves a blank line between the error and the help.
    terminal.mensagem(QString());
    terminal.mensagem(ajuda());
    return ErroDeUso;
}

int Comando::executar(const QString& pasta, const QStringList& args, Terminal& terminal)
{
    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-csv" means the same as "--csv".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ajudaOpcao({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("mostra esta ajuda"));
    parser.addOption(ajudaOpcao);
    parser.addOptions(opcoes);
    // QCommandLineParser skips the first element as the program's name, so the command's name is
    // put first and every real argument gets parsed.
    if (!parser.parse(QStringList{nome} + args))
        return erroDeUso(ErroDoParser(parser), terminal);
    // Help is answered before the argument count is checked, so "erros --help" works without CMPT.
    if (parser.isSet(ajudaOpcao)) {
        terminal.linha(ajuda());
        return Concluido;
    }
    // Every argument is required, so the count must match exactly; subclasses rely on this when
    // they call positionalArguments().at(i).
    if (parser.positionalArguments().size() != argumentos.size())
        return erroDeUso(QStringLiteral("O comando %1 espera %2.")
                             .arg(nome, [&] {
                                 QStringList nomes;
                                 for (const Argumento& a : argumentos)
                                     nomes << a.nome;
                                 return nomes.isEmpty() ? QStringLiteral("nenhum argumento") : nomes.join(u' ');
                             }()),
                         terminal);
    // usoInvalido runs before any database is opened, so a usage error exits 2 even where no
    // installation exists.
    if (const QString erro = usoInvalido(parser); !erro.isEmpty())
        return erroDeUso(erro, terminal);
    // The status starts as Falhou, so a caught exception leaves the command failing.
    int saida = Falhou;
    try {
        saida = executarCom(pasta, parser, terminal);
    } catch (const db::Error& e) {
        // simplified() folds the database message's line breaks and runs of blanks into one line.
        terminal.mensagem(e.text().simplified());
    } catch (const std::exception& e) {
        terminal.mensagem(QString::fromLocal8Bit(e.what()));
    }
    // The interruption is checked after the command returns, whatever it answered; without a
    // request the command's own status is kept.
    if (!Interrupcao::Pedida())
        return saida;
    // The default mantidoAposSinal reports something kept only when the command had finished
    // (Concluido); subclasses may describe partial work.
    const QString mantido = mantidoAposSinal(saida == Concluido);
    terminal.mensagemFinal(mantido.isEmpty() ? QStringLiteral("INTERROMPIDO: nada foi alterado.")
                                             : QStringLiteral("INTERROMPIDO: ") + mantido);
    return Interrupcao::CodigoSaida();
}

QString Comando::mantidoAposSinal(bool concluido) const
{
    return concluido ? QStringLiteral("o comando já tinha terminado quando o sinal chegou; o que ele fez foi mantido.") : QString();
}

int ComandoBanco::executarCom(const QString& pasta, const QCommandLineParser& parser, Terminal& terminal)
{
    TDMQIRO01 dm(pasta);
    InteracaoInicio interacao;
    interacao.avisar = [&](const UFuncoes::Aviso& aviso) { terminal.mensagem(aviso.texto); };
    // Start-up warnings go to the terminal; any result other than Pronto ends the command as
    // failed with no further message here.
    if (IniciarConexao(dm, interacao, false) != ResultadoInicio::Pronto)
        return Falhou;
    const DecisaoAtualizacao atualizacao = DecidirAtualizacao(dm);
    if (atualizacao.necessaria) {
        // An unread version is shown as "?".
        terminal.mensagem(QStringLiteral("O BANCO DE DADOS ESTÁ NA VERSÃO %1 E ESTE PROGRAMA É DA VERSÃO %2!\r\n"
                                         "ABRA O %3 PARA ATUALIZAR O BANCO DE DADOS.")
                              .arg(atualizacao.versaoLida.isEmpty() ? QStringLiteral("?") : atualizacao.versaoLida)
                              .arg(db::CurrentSchemaVersion)
                              .arg(Programa::TituloAplicacao()));
        return Falhou;
    }
    return executarComBanco(dm, parser, terminal);
}

const std::vector<std::unique_ptr<Comando>>& Comandos()
{
    // The static local is built once, on the first call, and lives until the program ends.
    static const std::vector<std::unique_ptr<Comando>> comandos = [] {
        std::vector<std::unique_ptr<Comando>> c;
        c.push_back(std::make_unique<Importar>());
        c.push_back(std::make_unique<ImportarTup>());
        c.push_back(std::make_unique<Verificar>());
        c.push_back(std::make_unique<Erros>());
        c.push_back(std::make_unique<Gerar>());
        c.push_back(std::make_unique<ImportarRemessa>());
        c.push_back(std::make_unique<ImportarVyx>());
        c.push_back(std::make_unique<Exportar>());
        c.push_back(std::make_unique<Backup>());
        c.push_back(std::make_unique<Restaurar>());
        return c;
    }();
    return comandos;
}

int ExecutarLinhaDeComando(const QStringList& argumentos, const QString& pastaExecutavel, Terminal& terminal)
{
    QCommandLineParser parser;
    // Everything after the first positional argument is kept as positional, so the command's own
    // options (e.g. "erros 01/2024 --csv x") reach Comando::executar unparsed.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption pasta(QStringLiteral("pasta"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption ajuda({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption versao({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOptions({pasta, ajuda, versao});
    const auto uso = [&](const QString& texto) {
        terminal.mensagem(texto);
        terminal.mensagem(QString());
        terminal.mensagem(ajudaGeral());
        return int(ErroDeUso);
    };
    // The first element is taken as the program's name and skipped, so a name is put in front of
    // the real arguments.
    if (!parser.parse(QStringList{QStringLiteral("qiro01-cli")} + argumentos))
        return uso(ErroDoParser(parser));
    // --version is checked first and wins over a command or --help.
    if (parser.isSet(versao)) {
        terminal.linha(QStringLiteral("qiro01-cli %1").arg(Programa::Versao()));
        return Concluido;
    }
    QStringList resto = parser.positionalArguments();
    // --help with no command gives the general help; with a command it is passed on alone, so
    // "--help erros" shows the erros help.
    if (parser.isSet(ajuda) && resto.isEmpty()) {
        terminal.linha(ajudaGeral());
        return Concluido;
    }
    if (resto.isEmpty())
        return uso(QStringLiteral("Nenhum comando informado."));
    const QString nome = resto.takeFirst();
    for (const auto& c : Comandos())
        if (c->nome == nome)
            return c->executar(PastaPrograma::Resolver(parser.value(pasta), pastaExecutavel), parser.isSet(ajuda) ? QStringList{QStringLiteral("--help")} : resto, terminal);
    return uso(QStringLiteral("Comando desconhecido: %1").arg(nome));
}

} // namespace cli
