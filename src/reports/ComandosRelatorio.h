#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// RELATÓRIOS → ATENDIMENTO, ATENDIMENTO COM PROCEDIMENTO GENÉRICO, PACIENTE and INDICADORES: each
// opens its filter window modally over the main window.
void RegistrarComandosRelatorio(Comandos& comandos, TDMQIRO01& dm);
