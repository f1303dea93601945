// qiro01-setup: creates the two databases of an installation in <pasta>/BANCO.

#include "session/ConexaoBanco.h"
#include "session/Interrupcao.h"
#include "session/MotorEmbutido.h"
#include "session/LinhaDeComando.h"
#include "session/PastaPrograma.h"
#include "data/DbError.h"
#include "schema/Schema.h"
#include "rules/Programa.h"
#include "setup/InstalacaoExemplo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// The usage text, with %1 filled by the --pasta description; it goes to standard output for --help
// and to the error output after a usage error.
QString ajuda()
{
    return QStringLiteral("Uso: qiro01-setup [--pasta DIR] [--versao N | --exemplo]\n"
                          "\n"
                          "Cria os bancos de dados QIRO01.FDB e QIRO01TABS.FDB, com as tabelas e o conteúdo de entrega,\n"
                          "na pasta BANCO da instalação. Nunca substitui bancos que já existem.\n"
                          "\n"
                          "Opções:\n"
                          "  --pasta DIR       %1\n"
                          "  --versao N        cria os bancos como eram na versão N (para experimentar a atualização)\n"
                          "  --exemplo         cria uma instalação de demonstração: as tabelas de referência das amostras,\n"
                          "                    um hospital, seus pacientes e um mês de atendimentos, alguns com erros;\n"
                          "                    a última linha da saída diz a competência\n"
                          "  --help            mostra esta ajuda e sai\n"
                          "  --version         mostra a versão e sai\n"
                          "\n"
                          "Exemplo:\n"
                          "  qiro01-setup --pasta /srv/qiro01\n"
                          "  qiro01-setup --exemplo --pasta ~/qiro01-exemplo && qiro01 --pasta ~/qiro01-exemplo\n"
                          "\n"
                          "Saída: 0 bancos criados; 1 falhou (a mensagem vai para a saída de erros); 2 erro de uso.\n"
                          "\n"
                          "Veja também: qiro01(1), qiro01-cli(1).")
        .arg(PastaPrograma::AjudaOpcaoPasta());
}

} // namespace

int main(int argc, char** argv)
{
    Interrupcao::Assumir();
    PastaPrograma::PermitirAoGrupo();
    MotorEmbutido::PartilharBancos();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qiro01-setup"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    // A single-dash word such as "-pasta" is read as the long option "--pasta", not as the letters
    // p, a, s, t, a.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ajudaOpcao({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption versaoPrograma({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption pasta(QStringLiteral("pasta"), QString(), QStringLiteral("DIR"));
    // The default is the current schema version, so without --versao the databases are created as
    // current; isSet still reports only an option actually given.
    const QCommandLineOption versao(QStringLiteral("versao"), QString(), QStringLiteral("N"), QString::number(db::CurrentSchemaVersion));
    const QCommandLineOption exemplo(QStringLiteral("exemplo"), QString());
    parser.addOptions({ajudaOpcao, versaoPrograma, pasta, versao, exemplo});
    // A parse that succeeds but leaves positional arguments has no error text, so the message
    // names them: "qiro01-setup foo bar" prints "Argumento inesperado: foo bar" and exits with 2.
    if (!parser.parse(app.arguments()) || !parser.positionalArguments().isEmpty()) {
        err << (parser.errorText().isEmpty() ? QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().join(u' '))
                                             : ErroDoParser(parser))
            << "\n\n" << ajuda() << Qt::endl;
        return 2;
    }
    // Help is checked before version, so giving both prints the help.
    if (parser.isSet(ajudaOpcao)) {
        out << ajuda() << Qt::endl;
        return 0;
    }
    if (parser.isSet(versaoPrograma)) {
        out << "qiro01-setup " << Programa::Versao() << Qt::endl;
        return 0;
    }

    bool ok = false;
    const int numero = parser.value(versao).toInt(&ok);
    // Only whole numbers from 1000 up to the current schema version pass; "999", "abc" or a number
    // above the current version exit with 2.
    if (!ok || numero < 1000 || numero > db::CurrentSchemaVersion) {
        err << "Versão inválida: " << parser.value(versao) << Qt::endl;
        return 2;
    }
    // The --pasta value, empty when absent, is resolved against the executable's folder; the
    // databases go in its BANCO subfolder, created with any missing parents.
    const QString instalacao = PastaPrograma::Resolver(parser.value(pasta), QCoreApplication::applicationDirPath());
    const QString banco = QDir(instalacao).absoluteFilePath(QStringLiteral("BANCO"));
    QDir().mkpath(banco);
    MotorEmbutido::PrepararPara(banco);
    try {
        // A db::Error while waiting for the engine exits with 1 before any database is made.
        AguardarMotorLivre();
    } catch (const db::Error& e) {
        err << MotivoFalhaConexao(e) << Qt::endl;
        return 1;
    }
    // isSet is true only for an option given on the command line, so the default version alone
    // does not trigger this refusal.
    if (parser.isSet(exemplo) && parser.isSet(versao)) {
        err << "A instalação de demonstração é sempre da versão atual: --exemplo não aceita --versao." << Qt::endl;
        return 2;
    }
    // Both paths end with any failure text in r.erro: the demonstration reports it there, while a
    // db::Error thrown by createDatabases is caught and its text copied in.
    ResultadoExemplo r;
    if (parser.isSet(exemplo)) {
        r = CriarInstalacaoExemplo(banco, QStringLiteral("SYSDBA"), QStringLiteral(QIRO_SENHA_PADRAO));
    } else {
        try {
            db::createDatabases(banco, QStringLiteral("SYSDBA"), QStringLiteral(QIRO_SENHA_PADRAO), numero);
        } catch (const db::Error& e) {
            r.erro = e.text();
        }
    }
    // Runs on every path that reaches here, whether creation succeeded, failed or was interrupted.
    MotorEmbutido::DevolverTravasAoGrupo();
    // A failed or stopped creation removes what it made: the folder is as it was.
    if (Interrupcao::Pedida()) {
        err << "INTERROMPIDO: nada foi criado." << Qt::endl;
        return Interrupcao::CodigoSaida();
    }
    if (!r.erro.isEmpty()) {
        err << r.erro << Qt::endl;
        return 1;
    }
    // On success the folder is printed with native separators, then each summary line; with
    // --exemplo the help says the last one names the competência.
    out << "Bancos criados em " << QDir::toNativeSeparators(banco) << Qt::endl;
    for (const QString& linha : r.resumo)
        out << linha << Qt::endl;
    return 0;
}
