#pragma once

#include <QString>

namespace db {
class Connection;
}

// The month of a demonstration hospital: its patients, entered in the patient register, and its
// care records, typed field by field through the rules of the care windows and saved as they save
// them (status "0", typed). Most records are valid; a few carry the slips of a real month, each
// against another rule of the verification. The same records on every run.

struct ResumoMovimento
{
    int pacientes = 0;
    int individuais = 0;
    int consolidados = 0;
    int comFalha = 0; // records typed with a slip the verification reports
};

// Registers the month `competencia` (YYYYMM, whose procedure table is loaded) of the establishment
// `vrak`. A record or patient that the program refuses is a fault of this code: it throws
// std::runtime_error naming it.
ResumoMovimento RegistrarMovimentoExemplo(db::Connection& principal, db::Connection& tabs, const QString& vrak,
                                          const QString& competencia);
