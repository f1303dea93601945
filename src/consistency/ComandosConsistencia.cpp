/*
 * Binds the two consistency commands to their windows through AbrirJanela: VerificarPendencia
 * opens TFrmConsistirProducao and RelatorioConsistencia opens TFrmFiltroConsistencia.
 */
#include "consistency/ComandosConsistencia.h"

#include "consistency/FrmConsistirProducao.h"
#include "consistency/FrmFiltroConsistencia.h"

void RegistrarComandosConsistencia(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::VerificarPendencia, AbrirJanela<TFrmConsistirProducao>(comandos, dm));
    comandos.DefinirComando(Comando::RelatorioConsistencia, AbrirJanela<TFrmFiltroConsistencia>(comandos, dm));
}
