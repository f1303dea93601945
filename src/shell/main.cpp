/*
 * Reads the command line before creating any Qt object: help and version print to standard output
 * and end with 0, a usage error prints the error and the help to standard error and ends with 2.
 * Only the Abrir case goes on to process-level setup, the Qt application and the presenter, the
 * program folder and Aplicacao. When Iniciar fails the program ends quietly, or with the
 * interruption's exit code when one was asked for; otherwise the feature commands are registered,
 * the main window is maximised and the event loop runs.
 */
#include "shell/Aplicacao.h"
#include "shell/AplicacaoQt.h"
#include "shell/ComandosPrograma.h"
#include "shell/FrmPrincipal.h"
#include "session/Interrupcao.h"
#include "session/MotorEmbutido.h"
#include "session/LinhaDeComando.h"
#include "session/PastaPrograma.h"
#include "ui/WidgetPresenter.h"
#include "ui/Ativacao.h"
#include "data/Engine.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QStringList argumentos;
    // Starts at 1, so the program path in argv[0] is never treated as an option.
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const OpcoesJanela opcoes = LerOpcoesJanela(argumentos);
    switch (opcoes.acao) {
    case OpcoesJanela::Acao::Ajuda:
        std::puts(qPrintable(AjudaJanela()));
        return 0;
    case OpcoesJanela::Acao::Versao:
        std::puts(qPrintable(VersaoJanela()));
        return 0;
    case OpcoesJanela::Acao::ErroDeUso:
        std::fprintf(stderr, "%s\n\n%s\n", qPrintable(opcoes.erro), qPrintable(AjudaJanela()));
        return 2;
    case OpcoesJanela::Acao::Abrir:
        break;
    }
    // These three calls run before AplicacaoQt is constructed.
    PastaPrograma::PermitirAoGrupo();
    MotorEmbutido::PartilharBancos();
    EncerrarPorSinal();

    AplicacaoQt app(argc, argv);
    WidgetPresenter presenter;
    ScopedPresenter instalado(presenter);

    const QString pasta = PastaPrograma::Resolver(opcoes.pasta, QCoreApplication::applicationDirPath());
    Aplicacao aplicacao(pasta, QCoreApplication::applicationFilePath());
    if (!aplicacao.Iniciar())
        return Interrupcao::Pedida() ? Interrupcao::CodigoSaida() : 0;
    RegistrarComandosDasFuncionalidades(aplicacao.Principal(), aplicacao.DM());
    // The keyboard is the clerk's from the first key, with or without a window manager to give it.
    AtivarAoAparecer(aplicacao.Principal());
    aplicacao.Principal().showMaximized();
    const int status = app.exec();
    // _exit skips destructors and atexit handlers, so the application objects above are not torn
    // down on this path.
    if (db::serviceAbandoned())
        _exit(status); // the engine's shutdown would wait for the backup or restore it still runs
    return status;
}
