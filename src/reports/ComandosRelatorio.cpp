/*
 * Binds each of the four report commands to its filter window type through AbrirJanela, passing
 * along the command set and the session data module that every filter window's constructor takes.
 */
#include "reports/ComandosRelatorio.h"

#include "reports/FrmFiltroAtendimento.h"
#include "reports/FrmFiltroAtendimentoProcedimentoGenerico.h"
#include "reports/FrmFiltroPaciente.h"
#include "reports/FrmFiltroPacienteDia.h"

void RegistrarComandosRelatorio(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::RelatorioAtendimento, AbrirJanela<TFrmFiltroAtendimento>(comandos, dm));
    comandos.DefinirComando(Comando::RelatorioAtendimentoGenerico,
                            AbrirJanela<TFrmFiltroAtendimentoProcedimentoGenerico>(comandos, dm));
    comandos.DefinirComando(Comando::RelatorioPaciente, AbrirJanela<TFrmFiltroPaciente>(comandos, dm));
    comandos.DefinirComando(Comando::RelatorioIndicadores, AbrirJanela<TFrmFiltroPacienteDia>(comandos, dm));
}
