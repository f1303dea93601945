#include "consistency/ComandosConsistencia.h"

#include "app/FrmPrincipal.h"
#include "consistency/FrmConsistirProducao.h"
#include "consistency/FrmFiltroConsistencia.h"

void RegistrarComandosConsistencia(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando(QStringLiteral("VerificarPendencia"), [&principal, &dm] {
        TFrmConsistirProducao janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("RelatorioConsistencia"), [&principal, &dm] {
        TFrmFiltroConsistencia janela(dm, &principal);
        janela.exec();
    });
}
