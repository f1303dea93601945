/*
 * Hands the given Comandos and session object to each of the eight feature areas' registration
 * functions in turn, in a fixed order, so every area's commands end up on the same Comandos.
 */
#include "shell/ComandosPrograma.h"

#include "care/ComandosAtendimento.h"
#include "consistency/ComandosConsistencia.h"
#include "lookup/ComandosConsulta.h"
#include "reference/ComandosReferencia.h"
#include "registers/ComandosCadastro.h"
#include "reports/ComandosRelatorio.h"
#include "submission/ComandosRemessa.h"
#include "transfer/ComandosTransferencia.h"

void RegistrarComandosDasFuncionalidades(Comandos& comandos, TDMQIRO01& dm)
{
    RegistrarComandosCadastro(comandos, dm);
    RegistrarComandosConsulta(comandos, dm);
    RegistrarComandosAtendimento(comandos, dm);
    RegistrarComandosConsistencia(comandos, dm);
    RegistrarComandosReferencia(comandos, dm);
    RegistrarComandosRelatorio(comandos, dm);
    RegistrarComandosRemessa(comandos, dm);
    RegistrarComandosTransferencia(comandos, dm);
}
