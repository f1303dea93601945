#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// MANUTENÇÃO → ATUALIZAR: each single-file reference table opens its import window modally; and
// CONSULTA → TABELA IMPORTADA.
void RegistrarComandosReferencia(Comandos& comandos, TDMQIRO01& dm);
