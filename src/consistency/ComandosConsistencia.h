#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// The verification and its error report on the main window's menu and toolbar.
void RegistrarComandosConsistencia(Comandos& comandos, TDMQIRO01& dm);
