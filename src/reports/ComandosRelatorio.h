#pragma once

class TDMQIRO01;
class TFrmPrincipal;

// RELATÓRIOS → ATENDIMENTO and RELATÓRIOS → ATENDIMENTO COM PROCEDIMENTO GENÉRICO: each opens its
// filter window modally over the main window.
void RegistrarComandosRelatorio(TFrmPrincipal& principal, TDMQIRO01& dm);
