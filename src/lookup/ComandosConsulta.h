#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// The main menu's CONSULTA items: each opens its lookup for browsing only (no "Selecionar"), with
// the print panel where the menu shows it. The CEP lookup asks first, since it is slow.
void RegistrarComandosConsulta(Comandos& comandos, TDMQIRO01& dm);
