#include "shell/ControleExecucao.h"

#include "session/DMQIRO01.h"
#include "rules/Presenter.h"

#include <QCoreApplication>

ExecucaoPrograma::ExecucaoPrograma(TDMQIRO01& dm, const QString& arquivoPrograma)
    : dm_(dm)
    , arquivoPrograma_(arquivoPrograma)
{
}

void ExecucaoPrograma::Encerrar()
{
    encerrando_ = true;
    QCoreApplication::exit(0);
}

void ExecucaoPrograma::Reiniciar()
{
    dm_.DesconectarBancos();
    // The new instance works on the same program folder, however this one found it.
    Presenter::current().startProgram(arquivoPrograma_, {QStringLiteral("--pasta"), dm_.PastaSistema});
    Encerrar();
}
