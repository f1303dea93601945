#pragma once

// What the benchmarks of a long run measure with: wall time, the resident size of the process
// (Linux /proc) and the numbers read from the environment.

#include "BaseRealista.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}

// The variable as a number of zero or more; `padrao` when it is unset or not one.
int doAmbiente(const char* nome, int padrao);

double ms(const QElapsedTimer& t);

// The resident size now and its peak since the start or the last zerarPico(), in MB; -1 when
// /proc cannot be read.
double rssMb();
double picoMb();
// Sets the peak back to the present size.
bool zerarPico();

// "12.3 MB", or "?" for a size that could not be read.
QString mb(double v);

// The growth of the peak over the size when the measure started, at the half and at the end of a
// run over `total` records.
struct Memoria
{
    double inicio = 0, metade = -1, fim = -1;
    void comecar();
    void marcar(qint64 feitos, qint64 total);
};

// The base of the benchmarks of a competence's run: one procedure-table competence, 100,000 records
// and 100,000 patients unless the environment says otherwise (QIRO_BENCH_ATENDIMENTOS,
// QIRO_BENCH_PACIENTES, QIRO_BENCH_CONSOLIDADOS).
OpcoesBase OpcoesUmaCompetencia();

// Prints each statement with the plan the engine chose for it, under `titulo`.
void ImprimirPlanos(db::Connection& principal, const char* titulo, const QStringList& consultas);
