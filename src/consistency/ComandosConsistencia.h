#pragma once

class TFrmPrincipal;
class TDMQIRO01;

// The verification and its error report on the main window's menu and toolbar.
void RegistrarComandosConsistencia(TFrmPrincipal& principal, TDMQIRO01& dm);
