#include "submission/ExportacaoQiro01.h"

namespace ExportacaoQiro01 {

LinhaGerada Linha(const AtendimentoArquivo& a, const QString& vrak)
{
    const QString semData = QStringLiteral("00000000");
    MontagemLinha m(Layouts::ExportacaoQiro01, QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.Texto("DT_CMPT", a.competencia)
        .Texto("CO_VRAK", vrak)
        .Texto("TP_ATENDIMENTO", a.tipo)
        .Texto("CO_PROCEDIMENTO", a.procedimento)
        .Numero("QT_ATENDIMENTO", a.quantidade)
        .Texto("CO_FONTE_REMUNERACAO", a.fonte)
        .Texto("CO_OPERADORA", a.operadora);
    if (a.consolidado())
        return m.Resultado();

    const PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    m.Data("DT_ADMISSAO", a.admissao, semData)
        .Data("DT_SAIDA", a.saida, semData)
        .Texto("CO_MODALIDADE", a.modalidade)
        .Texto("CO_MOTIVO_SAIDA", a.motivoSaida)
        .Numero("QT_DIAS", a.diasUti)
        .Texto("CO_CID_PRINCIPAL", a.cidPrincipal)
        .Texto("CO_CID_SECUNDARIO", a.cidSecundario)
        .Texto("NU_CNPJ", a.cnpj)
        .Texto("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte)
        .Texto("CO_BENEFICIARIO", a.beneficiario)
        .Texto("NU_DOCUMENTO_OBITO", a.documentoObito)
        .Texto("NU_TISS", a.tiss)
        .Texto("NU_PRONTUARIO", a.prontuario)
        .Paciente(p, semData)
        .Numero("QT_REGISTRO_CIVIL", a.registrosCivis.value_or(0))
        .Dnvs(a.dnvs)
        .Texto("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico);
    return m.Resultado();
}

} // namespace ExportacaoQiro01
