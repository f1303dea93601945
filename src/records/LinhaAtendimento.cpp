/*
 * Holds the SELECT text for care records and their patients, and turns each resulting row into an
 * AtendimentoArquivo. ColunasAtendimento and ColunasPaciente give the two column lists, and
 * SelecaoComPaciente joins them with a LEFT JOIN. AtendimentoDaLinha reads those columns by name
 * and hands the patient columns to PacienteDaLinha when the join matched.
 */
#include "records/LinhaAtendimento.h"

namespace {

QString texto(const db::Row& l, const char* coluna)
{
    return l[QLatin1String(coluna)].toString();
}

// A null column becomes none rather than 0, so QT_DIAS and QT_REGISTRO_CIVIL keep an unset value
// apart from a stored zero.
std::optional<int> inteiroOuNada(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(int(v.toInt()));
}

// The aliased patient prontuário. It is null where the LEFT JOIN found no patient, and missing
// from rows not selected with ColunasPaciente.
const QString ProntuarioPaciente = QStringLiteral("PRONTUARIO_PACIENTE");

} // namespace

namespace linha_atendimento {

const QString& ColunasAtendimento()
{
    // Built on the first call and returned by reference; these names must match the ones
    // AtendimentoDaLinha reads.
    static const QString colunas = QStringLiteral(
        "A.SQ_ATENDIMENTO, A.DT_CMPT, A.TP_ATENDIMENTO, A.CO_PROCEDIMENTO, A.CO_FONTE_REMUNERACAO, A.CO_OPERADORA,"
        " A.NU_CNPJ, A.NU_CNPJ_FONTE_REMUNERACAO, A.CO_BENEFICIARIO, A.NU_PRONTUARIO, A.DT_ADMISSAO, A.DT_SAIDA,"
        " A.CO_CID_PRINCIPAL, A.CO_CID_SECUNDARIO, A.CO_MOTIVO_SAIDA, A.CO_MODALIDADE, A.NU_DOCUMENTO_OBITO, A.NU_TISS,"
        " A.DS_PROCEDIMENTO_GENERICO, A.TP_ZYV, A.QT_ATENDIMENTO, A.QT_DIAS, A.QT_REGISTRO_CIVIL");
    return colunas;
}

const QString& ColunasPaciente()
{
    // The prontuário and the municipality are aliased so they do not collide with the record's own
    // columns of the same name; AtendimentoDaLinha looks for these aliases.
    static const QString colunas = QStringLiteral(
        "P.NU_PRONTUARIO AS PRONTUARIO_PACIENTE, P.NU_QEV, P.NO_PACIENTE, P.DT_NASCIMENTO, P.TP_SEXO, P.DS_LOGRADOURO,"
        " P.NU_LOGRADOURO, P.DS_COMPLEMENTO, P.CO_CEP, P.CO_MUNICIPIO AS MUNICIPIO_PACIENTE, P.SG_UF");
    return colunas;
}

QString SelecaoComPaciente(const QString& maisColunas)
{
    // With maisColunas "X AS Y" the text reads "SELECT <record columns>, <patient columns>, X AS Y
    // FROM ..."; an empty argument adds no comma.
    QString sql = QStringLiteral("SELECT ") + ColunasAtendimento() + QStringLiteral(", ") + ColunasPaciente();
    if (!maisColunas.isEmpty())
        sql += QStringLiteral(", ") + maisColunas;
    return sql + QStringLiteral(" FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO");
}

} // namespace linha_atendimento

PacienteArquivo PacienteDaLinha(const db::Row& l, const char* colunaMunicipio)
{
    PacienteArquivo p;
    p.qev = texto(l, "NU_QEV");
    p.nome = texto(l, "NO_PACIENTE");
    p.nascimento = l[QStringLiteral("DT_NASCIMENTO")].toDate();
    p.sexo = texto(l, "TP_SEXO");
    p.logradouro = texto(l, "DS_LOGRADOURO");
    p.numero = texto(l, "NU_LOGRADOURO");
    p.complemento = texto(l, "DS_COMPLEMENTO");
    p.cep = texto(l, "CO_CEP");
    // The municipality comes from whichever column the caller names: CO_MUNICIPIO by default, or
    // MUNICIPIO_PACIENTE for rows selected with ColunasPaciente.
    p.municipio = texto(l, colunaMunicipio);
    p.uf = texto(l, "SG_UF");
    return p;
}

AtendimentoArquivo AtendimentoDaLinha(const db::Row& l)
{
    AtendimentoArquivo a;
    // Each field is read by column name, so the order of the SELECT list does not matter; every
    // name only has to be present.
    a.sequencial = l[QStringLiteral("SQ_ATENDIMENTO")].toInt();
    a.competencia = texto(l, "DT_CMPT");
    a.tipo = texto(l, "TP_ATENDIMENTO");
    a.procedimento = texto(l, "CO_PROCEDIMENTO");
    a.quantidade = l[QStringLiteral("QT_ATENDIMENTO")].toInt();
    a.fonte = texto(l, "CO_FONTE_REMUNERACAO");
    a.operadora = texto(l, "CO_OPERADORA");
    a.admissao = l[QStringLiteral("DT_ADMISSAO")].toDate();
    a.saida = l[QStringLiteral("DT_SAIDA")].toDate();
    a.modalidade = texto(l, "CO_MODALIDADE");
    a.motivoSaida = texto(l, "CO_MOTIVO_SAIDA");
    a.diasUti = inteiroOuNada(l[QStringLiteral("QT_DIAS")]);
    a.cidPrincipal = texto(l, "CO_CID_PRINCIPAL");
    a.cidSecundario = texto(l, "CO_CID_SECUNDARIO");
    a.cnpj = texto(l, "NU_CNPJ");
    a.cnpjFonte = texto(l, "NU_CNPJ_FONTE_REMUNERACAO");
    a.beneficiario = texto(l, "CO_BENEFICIARIO");
    a.documentoObito = texto(l, "NU_DOCUMENTO_OBITO");
    a.tiss = texto(l, "NU_TISS");
    a.prontuario = texto(l, "NU_PRONTUARIO");
    a.registrosCivis = inteiroOuNada(l[QStringLiteral("QT_REGISTRO_CIVIL")]);
    a.descricaoGenerico = texto(l, "DS_PROCEDIMENTO_GENERICO");
    // A listing that names the record's columns unqualified joins no patient.
    if (l.contains(ProntuarioPaciente) && !l[ProntuarioPaciente].isNull())
        a.paciente = PacienteDaLinha(l, "MUNICIPIO_PACIENTE");
    // dnvs stays empty here; LeituraAtendimentos fills it from TB_REGISTRO_CIVIL.
    return a;
}
