#pragma once

class TFrmPrincipal;
class TDMQIRO01;

// The submission windows on the main window's menu: the generation ("PRODUÇÃO") and the history
// ("CONSULTA").
void RegistrarComandosRemessa(TFrmPrincipal& principal, TDMQIRO01& dm);
