/*
 * Binds each transfer command to a function, built by AbrirJanela, that opens its window, with the
 * same comandos and data module dm passed to every binding. Seven commands are registered: three
 * exports (patients, individual records and consolidated records) and four imports, one of them
 * TFrmImportarAtendimentoAntigo.
 */
#include "transfer/ComandosTransferencia.h"

#include "transfer/FrmExportarAtendimentoConsolidado.h"
#include "transfer/FrmExportarAtendimentoIndividualizado.h"
#include "transfer/FrmExportarPaciente.h"
#include "transfer/FrmImportarAtendimentoAntigo.h"
#include "transfer/FrmImportarAtendimentoConsolidado.h"
#include "transfer/FrmImportarAtendimentoIndividualizado.h"
#include "transfer/FrmImportarPaciente.h"

void RegistrarComandosTransferencia(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::ExportarPaciente, AbrirJanela<TFrmExportarPaciente>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarPaciente, AbrirJanela<TFrmImportarPaciente>(comandos, dm));
    comandos.DefinirComando(Comando::ExportarAtendimentoIndividualizado,
                            AbrirJanela<TFrmExportarAtendimentoIndividualizado>(comandos, dm));
    comandos.DefinirComando(Comando::ExportarAtendimentoConsolidado,
                            AbrirJanela<TFrmExportarAtendimentoConsolidado>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarAtendimentoIndividualizado,
                            AbrirJanela<TFrmImportarAtendimentoIndividualizado>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarAtendimentoAntigo, AbrirJanela<TFrmImportarAtendimentoAntigo>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarAtendimentoConsolidado,
                            AbrirJanela<TFrmImportarAtendimentoConsolidado>(comandos, dm));
}
