/*
 * Builds one care record's line in the QIRO01 export layout: seven columns every record fills,
 * then, for non-consolidated records only, the individual columns, with eight zeros as the
 * missing-date filler.
 */
#include "submission/ExportacaoQiro01.h"

namespace ExportacaoQiro01 {

LinhaGerada Linha(const AtendimentoArquivo& a, const QString& vrak)
{
    const QString semData = QStringLiteral("00000000");
    // The second argument labels the line with the record's sequence number, such as "ATENDIMENTO
    // 17" for record 17.
    MontagemLinha m(Layouts::ExportacaoQiro01, QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.Texto("DT_CMPT", a.competencia)
        .Texto("CO_VRAK", vrak)
        .Texto("TP_ATENDIMENTO", a.tipo)
        .Texto("CO_PROCEDIMENTO", a.procedimento)
        .Numero("QT_ATENDIMENTO", a.quantidade)
        .Texto("CO_FONTE_REMUNERACAO", a.fonte)
        .Texto("CO_OPERADORA", a.operadora);
    if (!a.consolidado())
        m.Individual(a, semData);
    return m.Resultado();
}

} // namespace ExportacaoQiro01
