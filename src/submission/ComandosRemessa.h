#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// The submission windows on the main window's menu: the generation ("PRODUÇÃO") and the history
// ("CONSULTA").
void RegistrarComandosRemessa(Comandos& comandos, TDMQIRO01& dm);
