#pragma once

class TFrmPrincipal;
class TDMQIRO01;

// The care-record windows on the main window's menu and toolbar.
void RegistrarComandosAtendimento(TFrmPrincipal& principal, TDMQIRO01& dm);
