#pragma once

class TDMQIRO01;
class TFrmPrincipal;

// RELATÓRIOS → ATENDIMENTO, ATENDIMENTO COM PROCEDIMENTO GENÉRICO, PACIENTE and INDICADORES: each
// opens its filter window modally over the main window.
void RegistrarComandosRelatorio(TFrmPrincipal& principal, TDMQIRO01& dm);
