#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// The care-record windows on the main window's menu and toolbar.
void RegistrarComandosAtendimento(Comandos& comandos, TDMQIRO01& dm);
