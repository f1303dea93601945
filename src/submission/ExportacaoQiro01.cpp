#include "submission/ExportacaoQiro01.h"

namespace ExportacaoQiro01 {

LinhaGerada Linha(const AtendimentoArquivo& a, const QString& vrak)
{
    const QString semData = QStringLiteral("00000000");
    MontagemLinha m(QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.ZeroDireita("DT_CMPT", a.competencia, 6)
        .ComoEsta("CO_VRAK", vrak, 7)
        .ZeroDireita("TP_ATENDIMENTO", a.tipo, 1)
        .ZeroDireita("CO_PROCEDIMENTO", a.procedimento, 10)
        .Numero("QT_ATENDIMENTO", a.quantidade, 3)
        .ZeroDireita("CO_FONTE_REMUNERACAO", a.fonte, 2)
        .ZeroDireita("CO_OPERADORA", a.operadora, 6);
    if (a.consolidado())
        return m.Resultado();

    const PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    m.Data("DT_ADMISSAO", a.admissao, semData)
        .Data("DT_SAIDA", a.saida, semData)
        .ZeroEsquerda("CO_MODALIDADE", a.modalidade, 2)
        .ZeroDireita("CO_MOTIVO_SAIDA", a.motivoSaida, 2)
        .Numero("QT_DIAS", a.diasUti, 3)
        .EspacoDireita("CO_CID_PRINCIPAL", a.cidPrincipal, 4)
        .EspacoDireita("CO_CID_SECUNDARIO", a.cidSecundario, 4)
        .ZeroDireita("NU_CNPJ", a.cnpj, 14)
        .ZeroDireita("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte, 14)
        .EspacoDireita("CO_BENEFICIARIO", a.beneficiario, 30)
        .EspacoDireita("NU_DOCUMENTO_OBITO", a.documentoObito, 32)
        .EspacoDireita("NU_TISS", a.tiss, 20)
        .ZeroEsquerda("NU_PRONTUARIO", a.prontuario, 12)
        .Paciente(p, MontagemLinha::Data(p.nascimento, semData))
        .ZeroDireita("QT_REGISTRO_CIVIL", QString::number(a.registrosCivis.value_or(0)), 1)
        .Dnvs(a.dnvs)
        .EspacoDireita("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico, 100);
    return m.Resultado();
}

} // namespace ExportacaoQiro01
