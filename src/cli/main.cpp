// qiro01-cli: the monthly steps of the program without windows, for scripts and schedules.

#include "cli/Comando.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qiro01-cli"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QTextStream saida(stdout);
    QTextStream erro(stderr);
    cli::Terminal terminal{saida, erro, isatty(fileno(stderr)) != 0};
    cli::ApresentadorTerminal apresentador(terminal);
    const ScopedPresenter instalado(apresentador);
    return cli::ExecutarLinhaDeComando(app.arguments().mid(1), QCoreApplication::applicationDirPath(), terminal);
}
