/*
 * Binds each reference-table command to an action that opens its window. There is one
 * DefinirComando call per command, and every call shares the same Comandos and data module.
 */
#include "reference/ComandosReferencia.h"

#include "reference/FrmConsultaTUPImportada.h"
#include "reference/FrmImportarReferencia.h"
#include "reference/FrmImportarTUP.h"

// Each AbrirJanela call takes the form type as its template argument and receives the same
// comandos and dm.
void RegistrarComandosReferencia(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::AtualizarCep, AbrirJanela<TFrmImportarCEP>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarVrakAdesao, AbrirJanela<TFrmImportarVRAKAdesao>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarFonteRemuneracao, AbrirJanela<TFrmImportarFonteRemuneracao>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarMotivoEncerramento,
                            AbrirJanela<TFrmImportarMotivoEncerramento>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarMunicipios, AbrirJanela<TFrmImportarMunicipio>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarOperadoras, AbrirJanela<TFrmImportarOperadora>(comandos, dm));
    comandos.DefinirComando(Comando::AtualizarProcedimentosGenericos,
                            AbrirJanela<TFrmImportarProcedimentoGenerico>(comandos, dm));
    // Command names and form names do not always match: AtualizarProcedimentosZyv opens
    // TFrmImportarTUP.
    comandos.DefinirComando(Comando::AtualizarProcedimentosZyv, AbrirJanela<TFrmImportarTUP>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaTabelaImportada, AbrirJanela<TFrmConsultaTUPImportada>(comandos, dm));
}
