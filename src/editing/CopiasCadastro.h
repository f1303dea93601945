#pragma once

#include "editing/EditCopy.h"

#include <memory>

// The editing copies of the registers, each with its table, the way it is written back and the
// rules that run before a row is posted. The statement given is the base one ("SELECT * FROM" the
// table); windows replace it with their own condition and order before opening.
namespace db {

// Establishment: written back by CO_VRAK only, so the last writer wins.
std::unique_ptr<EditCopy> CopiaEstabelecimento(Connection& conexao);

// Patients: written back with every value read in the condition, so a patient changed by someone
// else since it was read cannot be overwritten. TP_SEXO is shown and typed as MASCULINO/FEMININO.
std::unique_ptr<EditCopy> CopiaPaciente(Connection& conexao);

// Care records, written back by SQ_ATENDIMENTO; blank optional texts are posted as NULL. It owns
// the copy of the live-birth documents (detail "TB_REGISTRO_CIVIL", written back by SQ_ATENDIMENTO
// and SQ_REGISTRO), which shows the documents of the current care record in SQ_REGISTRO order.
std::unique_ptr<EditCopy> CopiaAtendimento(Connection& conexao);

} // namespace db
