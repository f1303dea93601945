/*
 * Writes imported records into the database inside the caller's transaction. Patients are upserted
 * by chart number, and each care record is inserted under a fresh id from the GEN_ATENDIMENTO_SEQ
 * generator. Individual care records also get up to five birth-declaration rows keyed by that id.
 * The helpers at the top turn blanks, all-zero codes and invalid dates into nulls before binding,
 * so an absent value in the file reaches the tables as null.
 */
#include "submission/GravacaoImportacao.h"

#include "rules/UFuncoes.h"

#include <algorithm>

namespace {

db::Value texto(const QString& valor)
{
    // Whitespace is trimmed first, so a padded field such as "  SP " binds as "SP".
    return db::Value::textOrNull(valor.trimmed());
}

// Null when the value is empty or only zeros, as the files write an absent code.
db::Value codigo(const QString& valor)
{
    const QString v = valor.trimmed();
    return UFuncoes::SoZeros(v) ? db::Value() : db::Value(v);
}

// A default-constructed or otherwise invalid QDate binds null rather than a bogus date.
db::Value data(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}

// Every imported record is stored with ST_ATENDIMENTO '0' and TP_INFORMACAO 'I'. Note that the
// :NASC parameter fills QT_REGISTRO_CIVIL, not a birth date.
const QString kInserirAtendimento = QStringLiteral(
    "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, QT_ATENDIMENTO,"
    " CO_FONTE_REMUNERACAO, CO_OPERADORA, DT_ADMISSAO, DT_SAIDA, CO_MODALIDADE, CO_MOTIVO_SAIDA, QT_DIAS,"
    " CO_CID_PRINCIPAL, CO_CID_SECUNDARIO, NU_CNPJ, NU_CNPJ_FONTE_REMUNERACAO, CO_BENEFICIARIO, NU_DOCUMENTO_OBITO,"
    " NU_TISS, NU_PRONTUARIO, QT_REGISTRO_CIVIL, DS_PROCEDIMENTO_GENERICO, TP_ZYV, ST_ATENDIMENTO, TP_INFORMACAO)"
    " VALUES (:SQ, :CMPT, :TIPO, :PROC, :QTD, :FONTE, :OPER, :ADM, :SAIDA, :MOD, :MOTIVO, :DIAS, :CID1, :CID2, :CNPJ,"
    " :CNPJFONTE, :BENEF, :OBITO, :TISS, :PRONT, :NASC, :GENERICO, :ZYV, '0', 'I')");

} // namespace

GravacaoImportacao::GravacaoImportacao(db::Connection& principal, db::Transaction& transacao)
    : transacao_(transacao), escrita_(principal), gerador_(principal, QStringLiteral("GEN_ATENDIMENTO_SEQ"))
{
}

void GravacaoImportacao::GravarPaciente(const QString& prontuario, const PacienteArquivo& p)
{
    // With UPDATE OR INSERT … MATCHING (NU_PRONTUARIO), importing the same chart twice leaves one
    // row, and the later file's values overwrite the earlier ones.
    db::Query& q = escrita_(transacao_, QStringLiteral(
        "UPDATE OR INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP,"
        " DS_LOGRADOURO, NU_LOGRADOURO, DS_COMPLEMENTO, CO_MUNICIPIO, SG_UF)"
        " VALUES (:PRONT, :QEV, :NOME, :NASC, :SEXO, :CEP, :LOGR, :NUM, :COMPL, :MUN, :UF) MATCHING (NU_PRONTUARIO)"));
    q.bind({{QStringLiteral("PRONT"), texto(prontuario)},
            {QStringLiteral("QEV"), codigo(p.qev)},
            {QStringLiteral("NOME"), texto(p.nome)},
            {QStringLiteral("NASC"), data(p.nascimento)},
            {QStringLiteral("SEXO"), texto(p.sexo)},
            {QStringLiteral("CEP"), texto(p.cep)},
            {QStringLiteral("LOGR"), texto(p.logradouro)},
            {QStringLiteral("NUM"), codigo(p.numero)},
            {QStringLiteral("COMPL"), codigo(p.complemento)},
            {QStringLiteral("MUN"), texto(p.municipio)},
            {QStringLiteral("UF"), texto(p.uf)}});
    q.execute();
}

qint64 GravacaoImportacao::GravarAtendimento(const AtendimentoArquivo& a, const QString& tipoZyv)
{
    // The id is taken before the insert because it is both the return value and the SQ_ATENDIMENTO
    // of the birth-declaration rows below.
    const qint64 sq = UFuncoes::ProximoId(gerador_);
    db::Query& q = escrita_(transacao_, kInserirAtendimento);
    const bool consolidado = a.consolidado();
    // For a consolidated record, every per-patient field binds null through this wrapper, and
    // TP_ATENDIMENTO becomes 'C' instead of 'I'.
    const auto individual = [consolidado](const db::Value& v) { return consolidado ? db::Value() : v; };
    // An individual record without diasUti stores 0 days rather than null, and QT_REGISTRO_CIVIL
    // is filled only when the file gave a count.
    q.bind({{QStringLiteral("SQ"), sq},
            {QStringLiteral("CMPT"), texto(a.competencia)},
            {QStringLiteral("TIPO"), consolidado ? QStringLiteral("C") : QStringLiteral("I")},
            {QStringLiteral("PROC"), texto(a.procedimento)},
            {QStringLiteral("QTD"), a.quantidade},
            {QStringLiteral("FONTE"), texto(a.fonte)},
            {QStringLiteral("OPER"), codigo(a.operadora)},
            {QStringLiteral("ADM"), individual(data(a.admissao))},
            {QStringLiteral("SAIDA"), individual(data(a.saida))},
            {QStringLiteral("MOD"), individual(texto(a.modalidade))},
            {QStringLiteral("MOTIVO"), individual(texto(a.motivoSaida))},
            {QStringLiteral("DIAS"), individual(a.diasUti.value_or(0))},
            {QStringLiteral("CID1"), individual(codigo(a.cidPrincipal))},
            {QStringLiteral("CID2"), individual(codigo(a.cidSecundario))},
            {QStringLiteral("CNPJ"), individual(codigo(a.cnpj))},
            {QStringLiteral("CNPJFONTE"), individual(codigo(a.cnpjFonte))},
            {QStringLiteral("BENEF"), individual(codigo(a.beneficiario))},
            {QStringLiteral("OBITO"), individual(codigo(a.documentoObito))},
            {QStringLiteral("TISS"), individual(codigo(a.tiss))},
            {QStringLiteral("PRONT"), individual(texto(a.prontuario))},
            {QStringLiteral("NASC"), a.registrosCivis && !consolidado ? db::Value(*a.registrosCivis) : db::Value()},
            {QStringLiteral("GENERICO"), individual(texto(a.descricaoGenerico))},
            // A procedure the reference tables do not know stays blank; the verification names it.
            {QStringLiteral("ZYV"), tipoZyv.trimmed()}});
    q.execute();
    // Consolidated records never get birth-declaration rows.
    if (consolidado)
        return sq;
    db::Query& dnv = escrita_(transacao_, QStringLiteral(
        "INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (:SEQ, :REG, :DNV)"));
    // The count is capped at five. A file claiming 7 births writes at most 5 rows, and a count of
    // zero or less writes none.
    const int nascimentos = std::min(a.registrosCivis.value_or(0), 5);
    for (int i = 0; i < nascimentos; ++i) {
        // A declaration left as zeros is no declaration: the table holds numbers only.
        const db::Value numero = codigo(a.dnvs.value(i));
        if (numero.isNull())
            continue;
        // SQ_REGISTRO is the declaration's position, not a running count. If the second of three
        // declarations is all zeros, the rows stored are 1 and 3.
        dnv.bind({{QStringLiteral("SEQ"), sq}, {QStringLiteral("REG"), QString::number(i + 1)},
                  {QStringLiteral("DNV"), numero}});
        dnv.execute();
    }
    return sq;
}
