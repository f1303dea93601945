#pragma once

#include "print/Relatorio.h"

// A small report of the kind the program prints: procedures grouped by payment source, a
// subtotal per group, a summary, the competence in the page header. About three pages.
rel::Relatorio relatorioDeExemplo(rel::Orientacao orientacao = rel::Orientacao::Retrato);

// Code printed in the first column of the n-th detail (1-based), unique in the whole report.
QString codigoDoDetalhe(int n);
