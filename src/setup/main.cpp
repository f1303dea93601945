// qiro01-setup: creates the two databases of an installation in <pasta>/BANCO.

#include "data/DbError.h"
#include "data/Schema.h"
#include "setup/InstalacaoExemplo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qiro01-setup"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria os bancos de dados QIRO01.FDB e QIRO01TABS.FDB na pasta BANCO da instalação."));
    parser.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta da instalação (padrão: a pasta do programa)."),
                                   QStringLiteral("DIR"), QCoreApplication::applicationDirPath());
    const QCommandLineOption versao(QStringLiteral("versao"),
                                    QStringLiteral("Cria os bancos como eram na versão N (para testar a atualização)."),
                                    QStringLiteral("N"), QString::number(db::CurrentSchemaVersion));
    const QCommandLineOption exemplo(QStringLiteral("exemplo"),
                                     QStringLiteral("Cria uma instalação de demonstração: os bancos com as tabelas de referência das "
                                                    "amostras, um hospital, seus pacientes e um mês de atendimentos."));
    parser.addOption(pasta);
    parser.addOption(versao);
    parser.addOption(exemplo);
    parser.process(app);

    bool ok = false;
    const int numero = parser.value(versao).toInt(&ok);
    if (!ok || numero < 1000 || numero > db::CurrentSchemaVersion) {
        err << "Versão inválida: " << parser.value(versao) << Qt::endl;
        return 2;
    }
    const QString banco = QDir(parser.value(pasta)).absoluteFilePath(QStringLiteral("BANCO"));
    if (parser.isSet(exemplo)) {
        if (parser.isSet(versao)) {
            err << "A instalação de demonstração é sempre da versão atual: --exemplo não aceita --versao." << Qt::endl;
            return 2;
        }
        const ResultadoExemplo r = CriarInstalacaoExemplo(banco, QStringLiteral("SYSDBA"), QStringLiteral(QIRO_SENHA_PADRAO));
        if (!r.erro.isEmpty()) {
            err << r.erro << Qt::endl;
            return 1;
        }
        out << "Bancos criados em " << QDir::toNativeSeparators(banco) << Qt::endl;
        for (const QString& linha : r.resumo)
            out << linha << Qt::endl;
        return 0;
    }
    try {
        db::createDatabases(banco, QStringLiteral("SYSDBA"), QStringLiteral(QIRO_SENHA_PADRAO), numero);
    } catch (const db::Error& e) {
        err << e.text() << Qt::endl;
        return 1;
    }
    out << "Bancos criados em " << QDir::toNativeSeparators(banco) << Qt::endl;
    return 0;
}
