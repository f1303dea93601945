// qiro01-cli: the monthly steps of the program without windows, for scripts and schedules.

#include "session/Interrupcao.h"
#include "session/MotorEmbutido.h"
#include "session/PastaPrograma.h"
#include "cli/Comando.h"
#include "data/Engine.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace {

// The start-up notes of the display plugin (a missing runtime folder and the like) would mix with
// the program's own messages on stderr, which scripts read; failures still come through.
void SemAvisosDeInicio(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        qt_message_output(tipo, contexto, texto);
}

} // namespace

int main(int argc, char** argv)
{
#ifndef Q_OS_WIN
    // Reports are painted into PDF files, which takes the fonts of a GUI application; the command
    // line shows no window, so it needs no display either (it runs from schedules and over SSH).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    Interrupcao::Assumir();
    PastaPrograma::PermitirAoGrupo();
    MotorEmbutido::PartilharBancos();
    const QtMessageHandler anterior = qInstallMessageHandler(SemAvisosDeInicio);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(anterior);
    QCoreApplication::setApplicationName(QStringLiteral("qiro01-cli"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QTextStream saida(stdout);
    QTextStream erro(stderr);
    cli::Terminal terminal{saida, erro, isatty(fileno(stderr)) != 0};
    cli::ApresentadorTerminal apresentador(terminal);
    const ScopedPresenter instalado(apresentador);
    const int status = cli::ExecutarLinhaDeComando(app.arguments().mid(1), QCoreApplication::applicationDirPath(), terminal);
    if (db::serviceAbandoned()) {
        // The engine's shutdown would wait for the backup or restore it still runs.
        saida.flush();
        erro.flush();
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}
