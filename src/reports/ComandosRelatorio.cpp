#include "reports/ComandosRelatorio.h"

#include "app/FrmPrincipal.h"
#include "reports/FrmFiltroAtendimento.h"
#include "reports/FrmFiltroAtendimentoProcedimentoGenerico.h"
#include "reports/FrmFiltroPaciente.h"
#include "reports/FrmFiltroPacienteDia.h"

void RegistrarComandosRelatorio(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando(QStringLiteral("RelatorioAtendimento"), [&principal, &dm] {
        TFrmFiltroAtendimento janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("RelatorioAtendimentoGenerico"), [&principal, &dm] {
        TFrmFiltroAtendimentoProcedimentoGenerico janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("RelatorioPaciente"), [&principal, &dm] {
        TFrmFiltroPaciente janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("RelatorioIndicadores"), [&principal, &dm] {
        TFrmFiltroPacienteDia janela(dm, &principal);
        janela.exec();
    });
}
