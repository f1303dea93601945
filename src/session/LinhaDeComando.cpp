/*
 * Parses and describes the window program's command line. LerOpcoesJanela scans the arguments by
 * hand for help, version and --pasta; AjudaJanela and VersaoJanela build the texts printed for
 * them. ErroDoParser turns the English error text of a QCommandLineParser into Portuguese when it
 * recognises it.
 */
#include "session/LinhaDeComando.h"

#include "session/PastaPrograma.h"
#include "rules/Programa.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <utility>

OpcoesJanela LerOpcoesJanela(const QStringList& argumentos)
{
    OpcoesJanela opcoes;
    const QString opcaoPasta = QStringLiteral("--pasta");
    // Unknown arguments are ignored, and a later help or version overrides an earlier one:
    // "--version --help" ends as Ajuda.
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            opcoes.acao = OpcoesJanela::Acao::Ajuda;
        } else if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            opcoes.acao = OpcoesJanela::Acao::Versao;
        } else if (a == opcaoPasta || a.startsWith(opcaoPasta + u'=')) {
            // "--pasta /x" consumes the next argument, and "--pasta=/x" takes the text after '='.
            // A trailing "--pasta" or "--pasta=" leaves it empty.
            opcoes.pasta = a == opcaoPasta ? (i + 1 < argumentos.size() ? argumentos.at(++i) : QString()) : a.mid(opcaoPasta.size() + 1);
            // The usage error returns at once and discards any help or version already seen.
            if (opcoes.pasta.isEmpty())
                return {OpcoesJanela::Acao::ErroDeUso, {}, QStringLiteral("Falta o valor da opção --pasta.")};
        }
    }
    return opcoes;
}

QString AjudaJanela()
{
    return QStringLiteral("Uso: qiro01 [--pasta DIR]\n"
                          "\n"
                          "Abre o %1, o programa com que o estabelecimento registra o atendimento de cada competência,\n"
                          "o verifica contra as tabelas de referência e gera a remessa mensal para a secretaria de saúde.\n"
                          "\n"
                          "Opções:\n"
                          "  --pasta DIR       %2\n"
                          "  --help            mostra esta ajuda e sai\n"
                          "  --version         mostra a versão e sai\n"
                          "\n"
                          "Arquivos:\n"
                          "  DIR/QIRO01.ibb    configuração (pasta do banco, usuário, senha, servidor, Local ou Rede)\n"
                          "  DIR/BANCO         os bancos QIRO01.FDB e QIRO01TABS.FDB, criados por qiro01-setup\n"
                          "  DIR/ARQUIVO, DIR/PROTOCOLO, DIR/BACKUP   remessas, protocolos e cópias de segurança\n"
                          "\n"
                          "Veja também: qiro01-cli(1), qiro01-setup(1).")
        .arg(Programa::TituloAplicacao(), PastaPrograma::AjudaOpcaoPasta());
}

QString VersaoJanela()
{
    return QStringLiteral("qiro01 %1").arg(Programa::Versao());
}

QString ErroDoParser(const QCommandLineParser& parser)
{
    // The patterns are built once. Each one matches one of Qt's English parser messages, and its
    // capture is the option named in it.
    static const std::pair<QRegularExpression, QString> traducoes[] = {
        {QRegularExpression(QStringLiteral("^Unknown options?:? '?(.*?)'?\\.$")), QStringLiteral("Opção desconhecida: %1.")},
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")), QStringLiteral("Falta o valor da opção %1.")},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")), QStringLiteral("A opção %1 não leva valor.")},
    };
    const QString erro = parser.errorText();
    // The first matching pattern wins: "Unknown option 'x'." captures x and becomes "Opção
    // desconhecida: x.".
    for (const auto& [padrao, texto] : traducoes)
        if (const QRegularExpressionMatch m = padrao.match(erro); m.hasMatch())
            return texto.arg(m.captured(1));
    // A message that no pattern matches is returned untranslated.
    return erro;
}
