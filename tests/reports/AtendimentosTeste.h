#pragma once

#include "print/Relatorio.h"
#include "support/DataModuleTest.h"

#include <QStringList>

// A small set of care records, patients, live-birth declarations and reference names for the care
// reports, in competence 03/2024:
//   1  individual, MARIA (F), hospital, discharged, delivery, declarations 1 and 3, source 01, operator
//   2  individual, JOAO (M), ambulatory, source 10
//   3  individual, MARIA, hospital, not discharged, generic procedure
//   4  individual, JOAO, 02/2024 (another competence)
//   5  individual, JOAO, no competence, generic procedure with its description
//   6  individual, JOAO, hospital, generic procedure, not discharged
//   7  individual, MARIA, ambulatory, generic procedure
//   11 consolidated VACINA (0101010010), 50, source 01
//   12 consolidated ACIDO URICO (0202010015), 5, source 10, operator 123456
//   13 consolidated CONSULTA (0301010072), 20, source 01
//   14 consolidated CONSULTA, 7, 02/2024
//   15 consolidated VACINA, 1234, no competence
class AtendimentosTeste : public DataModuleTest
{
protected:
    void SetUp() override;

    // The page header of the reports in the tests.
    static rel::CabecalhoPagina cabecalho();
};

// The text of a report rendered to PDF (pages joined by form feeds), as pdftotext lays it out.
QString TextoDoRelatorio(const rel::Relatorio& relatorio);

// How many times `trecho` occurs in `texto`.
int Ocorrencias(const QString& texto, const QString& trecho);

// True when the text has a line matching the pattern.
bool TemLinha(const QString& texto, const QString& padrao);
