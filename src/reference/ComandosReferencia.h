#pragma once

class TDMQIRO01;
class TFrmPrincipal;

// MANUTENÇÃO → ATUALIZAR: each single-file reference table opens its import window modally.
void RegistrarComandosReferencia(TFrmPrincipal& principal, TDMQIRO01& dm);
