#pragma once

class TDMQIRO01;
class TFrmPrincipal;

// CADASTRO → ESTABELECIMENTO DE SAÚDE, CADASTRO → PACIENTE and PRODUÇÃO → REMOVER COMPETÊNCIA:
// each opens its window modally over the main window. A saved establishment enables the main
// window's commands at once.
void RegistrarComandosCadastro(TFrmPrincipal& principal, TDMQIRO01& dm);
