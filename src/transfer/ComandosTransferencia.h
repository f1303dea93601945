#pragma once

class TFrmPrincipal;
class TDMQIRO01;

// The exchange of patients and care records between installations, and the import of the old
// program's files, on the main window's menu ("MANUTENÇÃO", "EXPORTAR" and "IMPORTAR").
void RegistrarComandosTransferencia(TFrmPrincipal& principal, TDMQIRO01& dm);
