#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// The exchange of patients and care records between installations, and the import of the old
// program's files, on the main window's menu ("MANUTENÇÃO", "EXPORTAR" and "IMPORTAR").
void RegistrarComandosTransferencia(Comandos& comandos, TDMQIRO01& dm);
