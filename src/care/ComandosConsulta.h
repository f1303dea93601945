#pragma once

class TDMQIRO01;
class TFrmPrincipal;

// The main menu's CONSULTA items: each opens its lookup for browsing only (no "Selecionar"), with
// the print panel where the menu shows it. The CEP lookup asks first, since it is slow.
void RegistrarComandosConsulta(TFrmPrincipal& principal, TDMQIRO01& dm);
