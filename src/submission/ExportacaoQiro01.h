#pragma once

#include "submission/ArquivoRemessa.h"

// The QIRO01 export layout: one line per care record, no header. Its fills differ from the
// submission file's. Consolidated lines end after position 35, individual ones after 604.
namespace ExportacaoQiro01 {

inline constexpr int LarguraConsolidado = Layouts::ExportacaoQiro01.larguraConsolidado();
inline constexpr int LarguraIndividual = Layouts::ExportacaoQiro01.largura();

// The record's line; `vrak` is the establishment's CO_VRAK. A record without its patient row gets
// blanks and zeros in the patient's columns, so every column after them stays in place.
LinhaGerada Linha(const AtendimentoArquivo& atendimento, const QString& vrak);

} // namespace ExportacaoQiro01
