#pragma once

#include "submission/ArquivoRemessa.h"

// The QIRO01 export layout: one line per care record, no header. Its fills differ from the
// submission file's. Consolidated lines end after position 35, individual ones after 604.
namespace ExportacaoQiro01 {

inline constexpr int LarguraConsolidado = 35;
inline constexpr int LarguraIndividual = 604;

// The record's line; `vrak` is the establishment's CO_VRAK. A record without its patient row gets
// blanks and zeros in the patient's columns, so every column after them stays in place.
LinhaGerada Linha(const AtendimentoArquivo& atendimento, const QString& vrak);

} // namespace ExportacaoQiro01
