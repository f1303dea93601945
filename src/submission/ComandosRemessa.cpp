#include "submission/ComandosRemessa.h"

#include "submission/FrmExportarQIRO01.h"
#include "submission/FrmGerarArquivo.h"
#include "submission/FrmImportarArquivoVYX.h"
#include "submission/FrmImportarRemessa.h"
#include "submission/FrmRemessaGerada.h"
#include "submission/FrmRemessaRecebida.h"

// Binds each submission menu command to opening its window, every window built with the same
// command set and data module.
void RegistrarComandosRemessa(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::GerarRemessa, AbrirJanela<TFrmGerarArquivo>(comandos, dm));
    comandos.DefinirComando(Comando::ExportarQiro01, AbrirJanela<TFrmExportarQIRO01>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarRemessa, AbrirJanela<TFrmImportarRemessa>(comandos, dm));
    comandos.DefinirComando(Comando::ImportarArquivoVyx, AbrirJanela<TFrmImportarArquivoVYX>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaRemessasGeradas, AbrirJanela<TFrmRemessaGerada>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaRemessasRecebidas, AbrirJanela<TFrmRemessaRecebida>(comandos, dm));
}
