#pragma once

class TFrmPrincipal;
class TDMQIRO01;

// The submission history windows on the main window's menu ("CONSULTA").
void RegistrarComandosRemessa(TFrmPrincipal& principal, TDMQIRO01& dm);
