/*
 * Starts the program. It builds the Qt application, installs the widget presenter and creates
 * Aplicacao from the executable's folder and path, leaving with status 0 if Iniciar fails.
 * Otherwise each module registers its commands on the main window and the data module. Then the
 * window is shown maximized and the event loop runs.
 */
#include "app/Aplicacao.h"
#include "app/AplicacaoQt.h"
#include "app/FrmPrincipal.h"
#include "app/WidgetPresenter.h"
#include "care/ComandosAtendimento.h"
#include "care/ComandosConsulta.h"
#include "consistency/ComandosConsistencia.h"
#include "registers/ComandosCadastro.h"
#include "reference/ComandosReferencia.h"
#include "reports/ComandosRelatorio.h"
#include "submission/ComandosRemessa.h"
#include "transfer/ComandosTransferencia.h"

int main(int argc, char** argv)
{
    AplicacaoQt app(argc, argv);
    WidgetPresenter presenter;
    // Declared before aplicacao, so the presenter stays installed until after Aplicacao is
    // destroyed.
    ScopedPresenter instalado(presenter);

    Aplicacao aplicacao(QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath());
    if (!aplicacao.Iniciar())
        return 0;
    RegistrarComandosCadastro(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosConsulta(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosAtendimento(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosConsistencia(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosReferencia(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosRelatorio(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosRemessa(aplicacao.Principal(), aplicacao.DM());
    RegistrarComandosTransferencia(aplicacao.Principal(), aplicacao.DM());
    aplicacao.Principal().showMaximized();
    return app.exec();
}
