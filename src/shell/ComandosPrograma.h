#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// What every feature's commands do, hung on the main window (or a test's stand-in). The program's
// own commands (settings, backup, help) are the shell's and are defined with the main window.
void RegistrarComandosDasFuncionalidades(Comandos& comandos, TDMQIRO01& dm);
