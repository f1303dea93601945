/*
 * Turns database rows into display text for the lookup detail panels, and builds the queries those
 * panels run. DescreverProcedimento and DescreverPaciente read columns by name and map codes to
 * words, giving empty text for missing columns. RegistrosDoProcedimento and
 * ModalidadesDoProcedimento run statements from tabs inside the caller's transaction, bound to a
 * procedure and a competence. HistoricoPaciente and RelacaoDoMembro only return SQL with named
 * parameters and grid columns, for the caller to run.
 */
#include "lookup/DetalhesPesquisa.h"

#include "data/PreparedStatements.h"

#include <map>

namespace care {

namespace {

// A column missing from the row gives empty text instead of a lookup into a key the row lacks.
QString texto(const db::Row& linha, const QString& coluna)
{
    return linha.contains(coluna) ? linha[coluna].toString().trimmed() : QString();
}

// A missing column gives a default-built db::Value.
db::Value valor(const db::Row& linha, const QString& coluna)
{
    return linha.contains(coluna) ? linha[coluna] : db::Value();
}

// The SQL must select the code first and the description second, because only column 1 is read. No
// rows gives an empty list.
QStringList descricoes(db::PreparedStatements& tabs, db::Transaction& leitura, const QString& sql,
                       const QString& procedimento, const QString& competencia)
{
    db::Query& consulta = tabs(leitura, sql);
    // :CMPT appears twice in each query but is bound once, by name.
    consulta.bind({{QStringLiteral("PROCEDIMENTO"), procedimento}, {QStringLiteral("CMPT"), competencia}});
    consulta.open();
    QStringList lista;
    // The row and order are those of the open statement, so the list follows the query's ORDER BY.
    while (consulta.next())
        lista << consulta.row().at(1).toString().trimmed();
    return lista;
}

} // namespace

DetalheProcedimento DescreverProcedimento(const db::Row& procedimento)
{
    DetalheProcedimento d;
    const QString sexo = texto(procedimento, QStringLiteral("TP_SEXO"));
    d.sexo = sexo == QLatin1String("M")   ? QStringLiteral("MASCULINO")
             : sexo == QLatin1String("F") ? QStringLiteral("FEMININO")
                                          : QStringLiteral("TODOS");
    d.idadeMinima = rel::mesesEmAnos(valor(procedimento, QStringLiteral("IDADE_MINIMA")));
    d.idadeMaxima = rel::mesesEmAnos(valor(procedimento, QStringLiteral("IDADE_MAXIMA")));
    d.quantidadeMaxima = rel::quantidadeDaListagem(valor(procedimento, QStringLiteral("QT_MAXIMA")));
    d.mediaPermanencia = rel::quantidadeDaListagem(valor(procedimento, QStringLiteral("QT_DIAS")));
    const QString zyv = texto(procedimento, QStringLiteral("TP_ZYV"));
    // Unlike sex, a procedure kind that is neither "S" nor "N" shows as empty, not as a default
    // word.
    d.pelsor = zyv == QLatin1String("S") ? QStringLiteral("SIM") : zyv == QLatin1String("N") ? QStringLiteral("NÃO") : QString();
    return d;
}

QStringList RegistrosDoProcedimento(db::PreparedStatements& tabs, db::Transaction& leitura, const QString& procedimento,
                                    const QString& competencia)
{
    // A relation row counts when the competence lies within CMPT_INICIAL and CMPT_FINAL, both ends
    // included. The list is in description order.
    return descricoes(tabs, leitura,
                      QStringLiteral("SELECT DISTINCT R.CO_REGISTRO, R.DS_REGISTRO"
                                     " FROM RL_PROCEDIMENTO_REGISTRO L, TB_REGISTRO R"
                                     " WHERE L.CO_REGISTRO = R.CO_REGISTRO AND L.CO_PROCEDIMENTO = :PROCEDIMENTO"
                                     " AND L.CMPT_INICIAL <= :CMPT AND L.CMPT_FINAL >= :CMPT"
                                     " ORDER BY R.DS_REGISTRO"),
                      procedimento, competencia);
}

QStringList ModalidadesDoProcedimento(db::PreparedStatements& tabs, db::Transaction& leitura, const QString& procedimento,
                                      const QString& competencia)
{
    // Same validity rule as registrations, but in code order.
    return descricoes(tabs, leitura,
                      QStringLiteral("SELECT DISTINCT M.CO_MODALIDADE, M.DS_MODALIDADE"
                                     " FROM RL_PROCEDIMENTO_MODALIDADE L, TB_MODALIDADE M"
                                     " WHERE L.CO_MODALIDADE = M.CO_MODALIDADE AND L.CO_PROCEDIMENTO = :PROCEDIMENTO"
                                     " AND L.CMPT_INICIAL <= :CMPT AND L.CMPT_FINAL >= :CMPT"
                                     " ORDER BY M.CO_MODALIDADE"),
                      procedimento, competencia);
}

DetalhePaciente DescreverPaciente(const db::Row& paciente)
{
    DetalhePaciente d;
    // The parts are joined in the order street, number, complement, each trimmed by texto, with
    // single spaces between them.
    d.logradouro = QStringList{texto(paciente, QStringLiteral("DS_LOGRADOURO")),
                               texto(paciente, QStringLiteral("NU_LOGRADOURO")),
                               texto(paciente, QStringLiteral("DS_COMPLEMENTO"))}
                       .join(QLatin1Char(' '));
    const QDate nascimento = valor(paciente, QStringLiteral("DT_NASCIMENTO")).toDate();
    // A null or invalid date shows as empty text.
    d.nascimento = nascimento.isValid() ? nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QString sexo = texto(paciente, QStringLiteral("TP_SEXO"));
    d.sexo = sexo == QLatin1String("M")   ? QStringLiteral("Masculino")
             : sexo == QLatin1String("F") ? QStringLiteral("Feminino")
                                          : QString();
    d.municipio = texto(paciente, QStringLiteral("CO_MUNICIPIO"));
    d.uf = texto(paciente, QStringLiteral("SG_UF"));
    d.cep = texto(paciente, QStringLiteral("CO_CEP"));
    return d;
}

Consulta HistoricoPaciente(const QString& prontuario)
{
    // The patient's key is wider than the care record's column: a longer key simply finds nothing.
    return {QStringLiteral("SELECT NU_PRONTUARIO, DT_ADMISSAO, CO_PROCEDIMENTO FROM TB_ATENDIMENTO"
                           " WHERE NU_PRONTUARIO = :PRONTUARIO ORDER BY DT_ADMISSAO DESC"),
            {{QStringLiteral("PRONTUARIO"), prontuario}}};
}

std::vector<db::GridColumn> ColunasHistoricoPaciente()
{
    // Only the admission date column has a formatter. The other two show the stored value.
    return {{QStringLiteral("PRONTUÁRIO"), QStringLiteral("NU_PRONTUARIO"), {}, {}},
            {QStringLiteral("DATA DA ADMISSÃO"), QStringLiteral("DT_ADMISSAO"),
             [](const db::Value& v) {
                 // A null date stays empty; otherwise it uses spaced separators, day first.
                 return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd / MM / yyyy"));
             },
             {}},
            {QStringLiteral("PROCEDIMENTO"), QStringLiteral("CO_PROCEDIMENTO"), {}, {}}};
}

// Binds only the procedure. These relation queries have no competence filter, unlike
// RegistrosDoProcedimento.
Consulta RelacaoProcedimento::consulta(const QString& procedimento) const
{
    return {sql, {{QStringLiteral("PROCEDIMENTO"), procedimento}}};
}

const RelacaoProcedimento& RelacaoDoMembro(Membro membro)
{
    // Function-local static: built on the first call and shared by every later one.
    static const std::map<Membro, RelacaoProcedimento> relacoes = {
        {Membro::ProcedimentoCid,
         {QStringLiteral("CID COMPATÍVEL"),
          {{QStringLiteral("CID"), QStringLiteral("CO_CID"), {}, {}},
           {QStringLiteral("NOME DO CID"), QStringLiteral("DS_CID"), {}, {}}},
          QStringLiteral("SELECT DISTINCT C.CO_CID, C.DS_CID FROM RL_PROCEDIMENTO_CID R, TB_CID C"
                         " WHERE R.CO_CID = C.CO_CID AND R.CO_PROCEDIMENTO = :PROCEDIMENTO ORDER BY C.CO_CID")}},
        {Membro::ProcedimentoModalidade,
         {QStringLiteral("MODALIDADE COMPATÍVEL"),
          {{QStringLiteral("CÓDIGO"), QStringLiteral("CO_MODALIDADE"), {}, {}},
           {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DS_MODALIDADE"), {}, {}}},
          QStringLiteral("SELECT DISTINCT M.CO_MODALIDADE, M.DS_MODALIDADE FROM RL_PROCEDIMENTO_MODALIDADE R,"
                         " TB_MODALIDADE M WHERE R.CO_MODALIDADE = M.CO_MODALIDADE"
                         " AND R.CO_PROCEDIMENTO = :PROCEDIMENTO ORDER BY M.CO_MODALIDADE")}},
        {Membro::ProcedimentoRegistro,
         {QStringLiteral("REGISTRO COMPATÍVEL"),
          {{QStringLiteral("CÓDIGO"), QStringLiteral("CO_REGISTRO"), {}, {}},
           {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DS_REGISTRO"), {}, {}}},
          QStringLiteral("SELECT DISTINCT G.CO_REGISTRO, G.DS_REGISTRO FROM RL_PROCEDIMENTO_REGISTRO R,"
                         " TB_REGISTRO G WHERE R.CO_REGISTRO = G.CO_REGISTRO"
                         " AND R.CO_PROCEDIMENTO = :PROCEDIMENTO ORDER BY G.CO_REGISTRO")}},
    };
    // at throws std::out_of_range for any member other than the three procedure relations.
    return relacoes.at(membro);
}

} // namespace care
