#include "transfer/ComandosTransferencia.h"

#include "app/FrmPrincipal.h"
#include "transfer/FrmExportarAtendimentoConsolidado.h"
#include "transfer/FrmExportarAtendimentoIndividualizado.h"
#include "transfer/FrmExportarPaciente.h"
#include "transfer/FrmImportarAtendimentoAntigo.h"
#include "transfer/FrmImportarAtendimentoConsolidado.h"
#include "transfer/FrmImportarAtendimentoIndividualizado.h"
#include "transfer/FrmImportarPaciente.h"

namespace {

template <typename Janela>
void definir(TFrmPrincipal& principal, TDMQIRO01& dm, const char* chave)
{
    principal.DefinirComando(QString::fromLatin1(chave), [&principal, &dm] {
        Janela janela(dm, &principal);
        janela.exec();
    });
}

} // namespace

void RegistrarComandosTransferencia(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    definir<TFrmExportarPaciente>(principal, dm, "ExportarPaciente");
    definir<TFrmImportarPaciente>(principal, dm, "ImportarPaciente");
    definir<TFrmExportarAtendimentoIndividualizado>(principal, dm, "ExportarAtendimentoIndividualizado");
    definir<TFrmExportarAtendimentoConsolidado>(principal, dm, "ExportarAtendimentoConsolidado");
    definir<TFrmImportarAtendimentoIndividualizado>(principal, dm, "ImportarAtendimentoIndividualizado");
    definir<TFrmImportarAtendimentoAntigo>(principal, dm, "ImportarAtendimentoAntigo");
    definir<TFrmImportarAtendimentoConsolidado>(principal, dm, "ImportarAtendimentoConsolidado");
}
