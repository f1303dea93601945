#pragma once

#include "data/Row.h"
#include "records/AtendimentoArquivo.h"

#include <QString>

// The one place where a care-record row becomes an AtendimentoArquivo: the verification, the
// generation, the exports and the care reports select these columns and hand the rows here, so a
// column the care record gains is read in this file only.
namespace linha_atendimento {

// The TB_ATENDIMENTO columns of the record, qualified with the alias A.
const QString& ColunasAtendimento();

// The TB_PACIENTE columns of its patient, qualified with the alias P; the two names the record
// shares with its patient come aliased (PRONTUARIO_PACIENTE, MUNICIPIO_PACIENTE).
const QString& ColunasPaciente();

// "SELECT <both lists>[, maisColunas] FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ...": the
// records with their patients, when they have one; the caller adds its WHERE and ORDER BY.
QString SelecaoComPaciente(const QString& maisColunas = {});

} // namespace linha_atendimento

// The patient of a row holding TB_PACIENTE's columns; `colunaMunicipio` names the municipality's
// column where a join gives it another name.
PacienteArquivo PacienteDaLinha(const db::Row& linha, const char* colunaMunicipio = "CO_MUNICIPIO");

// The record of a row holding linha_atendimento::ColunasAtendimento() and, where the statement
// joined them, ColunasPaciente(): the patient is there when the join found one. The live-birth
// declarations are rows of their own table; `dnvs` stays empty here.
AtendimentoArquivo AtendimentoDaLinha(const db::Row& linha);
