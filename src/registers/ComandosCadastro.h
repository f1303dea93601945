#pragma once

#include "ui/Comandos.h"

class TDMQIRO01;

// CADASTRO → ESTABELECIMENTO DE SAÚDE, CADASTRO → PACIENTE and PRODUÇÃO → REMOVER COMPETÊNCIA:
// each opens its window modally over the main window. A saved establishment enables the main
// window's commands at once.
void RegistrarComandosCadastro(Comandos& comandos, TDMQIRO01& dm);
