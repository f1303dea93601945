// Generators and the questions asked of the reference tables.

#include "rules/UFuncoes.h"

#include "data/NamedParameters.h"

namespace UFuncoes {

namespace {

// Table and column names are spliced into the SQL text, where no parameter can stand. Each one is
// therefore checked with db::isPlainIdentifier, and anything else throws before a statement is
// prepared.
QString nome(const QString& identificador)
{
    if (!db::isPlainIdentifier(identificador))
        throw db::Error(QStringLiteral("nome de tabela ou coluna inválido: %1").arg(identificador));
    return identificador;
}

// The leading part of a text that upper and lower case leave alone (digits, for codes): it can be
// looked up through the index even when the comparison ignores case.
QString parteSemCaixa(const QString& t)
{
    // Stops at the first character that has case: for "0301ab" the part is "0301". A code starting
    // with a letter gives an empty part, which narrows nothing.
    qsizetype i = 0;
    while (i < t.size() && t[i].toUpper() == t[i].toLower())
        ++i;
    return t.left(i);
}

} // namespace

// Only db::Error is translated: the database's text travels on as motivo, while the box text is
// fixed. Other exceptions pass through unchanged.
qint64 ProximoId(db::Generator& gerador)
{
    try {
        return gerador.next();
    } catch (const db::Error& e) {
        throw ErroGerador(QStringLiteral("ERRO AO CAPTURAR O ID!"), e.text());
    }
}

void ZerarId(db::Generator& gerador)
{
    try {
        // Failures come back as ErroGerador with their own box text, as in ProximoId.
        gerador.set(0);
    } catch (const db::Error& e) {
        throw ErroGerador(QStringLiteral("ERRO AO ZERAR O ID!"), e.text());
    }
}

void MostrarErroGerador(const ErroGerador& erro)
{
    // Shows only the box text, without motivo. The Ok or Cancel answer is discarded.
    Presenter::current().message(
        {QStringLiteral("ERRO"), erro.text(), MessageIcon::Error, {MessageButton::Ok, MessageButton::Cancel}});
}

// tabs_ asks the reference database and principal_ the main one; each keeps its prepared
// statements for the life of this object.
Consultas::Consultas(db::Connection& tabs, db::Connection& principal)
    : tabs_(tabs)
    , principal_(principal)
{
}

bool Consultas::ExisteRegistro(const QString& tabela, const QString& coluna, const QString& valor)
{
    // Only the value is bound. The table and column pass through nome first, so a bad name throws
    // before any query runs.
    return tabs_.exists(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :VALOR").arg(nome(tabela), nome(coluna)),
                        {{QStringLiteral("VALOR"), valor}});
}

void Consultas::BuscarCampo(const QString& tabela, const QString& colunaChave, const QString& colunaResultado,
                            QString& resultado, const QString& chave)
{
    // The key column is trimmed before the name check, the other names are not. resultado becomes
    // empty when no row matches and stays untouched if anything throws.
    const std::optional<db::Row> linha =
        tabs_.first(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :CHAVE")
                        .arg(nome(colunaResultado), nome(tabela), nome(colunaChave.trimmed())),
                    {{QStringLiteral("CHAVE"), chave}});
    resultado = linha ? linha->at(0).toString() : QString();
}

bool Consultas::LocalizarProcedimento(const QString& codigo, QString& tpZyv)
{
    // The caseless prefix narrows the search through the key; the second condition ignores case.
    const std::optional<db::Row> linha =
        tabs_.first(QStringLiteral("SELECT FIRST 1 TP_ZYV FROM TB_PROCEDIMENTO"
                                   " WHERE CO_PROCEDIMENTO STARTING WITH :PREFIXO AND UPPER(CO_PROCEDIMENTO) STARTING WITH :CODIGO"
                                   " ORDER BY CO_PROCEDIMENTO, CMPT_INICIAL"),
                    {{QStringLiteral("PREFIXO"), parteSemCaixa(codigo)}, {QStringLiteral("CODIGO"), codigo.toUpper()}});
    // tpZyv is always overwritten, and is empty when nothing matches. With "0301ab", the bound
    // prefix is "0301" and the caseless test uses "0301AB". An empty code matches every procedure,
    // which gives the first one in code order. Among rows of one code, the earliest CMPT_INICIAL
    // comes first.
    tpZyv = linha ? linha->at(0).toString() : QString();
    return linha.has_value();
}

bool Consultas::ProcedimentoCompativelSexo(const QString& procedimento, const QString& competencia, const QString& sexo)
{
    // The single CMPT parameter serves both bounds, so the competence must lie within the
    // procedure's inclusive validity range.
    const std::optional<db::Row> linha =
        tabs_.first(QStringLiteral("SELECT FIRST 1 TP_SEXO FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = :PROC"
                                   " AND CMPT_INICIAL <= :CMPT AND CMPT_FINAL >= :CMPT"),
                    {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("CMPT"), competencia}});
    // A procedure not valid in the competence accepts no sex, not even a blank one.
    if (!linha)
        return false;
    const QString t = linha->at(0).toString();
    // 'I' and 'N' accept any sex; otherwise the stored type must equal the given text exactly,
    // without trimming.
    return t == u"I" || t == u"N" || t == sexo;
}

bool Consultas::ProcedimentoCompativelRegistro(const QString& procedimento, const QString& registro)
{
    // No competence enters this relation.
    return tabs_.exists(QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_REGISTRO"
                                       " WHERE CO_PROCEDIMENTO = :PROC AND CO_REGISTRO = :REGISTRO"),
                        {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("REGISTRO"), registro}});
}

bool Consultas::ProcedimentoCompativelModalidade(const QString& procedimento, const QString& modalidade,
                                                 const QString& competencia)
{
    // Only the competence in which the relation was imported counts.
    return tabs_.exists(QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_PROCEDIMENTO = :PROC"
                                       " AND CO_MODALIDADE = :MODALIDADE AND CMPT_INICIAL = :CMPT"),
                        {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("MODALIDADE"), modalidade},
                         {QStringLiteral("CMPT"), competencia}});
}

bool Consultas::ProcedimentoCompativelDetalhe(const QString& procedimento, const QString& competencia,
                                              const QString& detalhe)
{
    // Both competence bounds are inclusive, as in ProcedimentoCompativelSexo.
    return tabs_.exists(QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_DETALHE WHERE CO_PROCEDIMENTO = :PROC"
                                       " AND CO_DETALHE = :DETALHE AND CMPT_INICIAL <= :CMPT AND CMPT_FINAL >= :CMPT"),
                        {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("DETALHE"), detalhe},
                         {QStringLiteral("CMPT"), competencia}});
}

bool Consultas::ProcedimentoCompativelCid(const QString& procedimento, const QString& cid, const QString& principal,
                                          const QString& competencia)
{
    // relacao selects every CID listed for the procedure in the competence, narrowed to the
    // principal flag when one is given; comCid then adds the CID itself.
    QString relacao = QStringLiteral("SELECT 1 FROM RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = :PROC"
                                     " AND CMPT_INICIAL <= :CMPT AND CMPT_FINAL >= :CMPT");
    db::Params params{{QStringLiteral("PROC"), procedimento}, {QStringLiteral("CMPT"), competencia}};
    if (!principal.trimmed().isEmpty()) {
        relacao += QStringLiteral(" AND ST_PRINCIPAL = :PRINCIPAL");
        params.emplace_back(QStringLiteral("PRINCIPAL"), principal);
    }
    const QString comCid = relacao + QStringLiteral(" AND CO_CID = :CID");
    // The parameters are copied, so params stays without CID for the fallback query on relacao.
    db::Params paramsComCid = params;
    paramsComCid.emplace_back(QStringLiteral("CID"), cid);

    // No CID listed for the procedure in the competence means no restriction. The listed CID is
    // asked first: it is the usual answer, found by the whole key, and spares reading every CID of
    // the procedure.
    db::Query& juntas = tabs_(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (%1) OR NOT EXISTS (%2)").arg(comCid, relacao));
    // paramsComCid holds every name that both subqueries use. RDB$DATABASE has one row, so a row
    // comes back exactly when the combined condition holds.
    juntas.bind(paramsComCid);
    if (juntas.valuesFit())
        return juntas.fetchOne().has_value();
    // A value too long for its column matches no relation, which here can mean "no restriction":
    // the two halves are asked apart, each finding nothing on its own.
    return !tabs_.exists(relacao, params) || tabs_.exists(comCid, paramsComCid);
}

bool Consultas::ExisteProcedimentoGenerico(const QString& procedimento)
{
    // Only rows whose TP_ZYV is 'N' count; the same code with any other type gives false.
    return tabs_.exists(QStringLiteral("SELECT FIRST 1 1 FROM TB_PROCEDIMENTO WHERE TP_ZYV = 'N' AND CO_PROCEDIMENTO = :CODIGO"),
                        {{QStringLiteral("CODIGO"), procedimento}});
}

bool Consultas::ExisteMunicipio(const QString& municipio)
{
    return ExisteRegistro(QStringLiteral("TB_MUNICIPIO"), QStringLiteral("CO_MUNICIPIO"), municipio);
}

bool Consultas::ExisteFonteRemuneracao(const QString& fonte)
{
    return ExisteRegistro(QStringLiteral("TB_FONTE_REMUNERACAO"), QStringLiteral("CO_FONTE_REMUNERACAO"), fonte);
}

bool Consultas::OperadoraValida(const QString& operadora)
{
    // A blank text, "0" or any run of up to six zeros pads to "000000" and counts as no operator.
    // Otherwise the untrimmed text is looked up.
    if (CompletarEsquerda(operadora.trimmed(), 6, QStringLiteral("0")) == u"000000")
        return true;
    return ExisteRegistro(QStringLiteral("TB_OPERADORA"), QStringLiteral("CO_OPERADORA"), operadora);
}

bool Consultas::PacienteDuplicado(const QString& qev, const QString& nome, const QString& dataNascimento,
                                  QString& prontuarioEncontrado, const QString& prontuario, const QString& cep,
                                  const QString& sexo)
{
    // A birth date that is not a date goes in as NULL and so matches nobody.
    const QDate nascimento = QDate::fromString(dataNascimento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // sexo.left(1) turns "MASCULINO" into "M". Ordering by prontuário returns the lowest match,
    // and the <> test keeps the patient from matching itself. prontuarioEncontrado changes only
    // when true is returned.
    const std::optional<db::Row> linha = principal_.first(
        QStringLiteral("SELECT FIRST 1 NU_PRONTUARIO FROM TB_PACIENTE WHERE NU_QEV = :QEV AND NO_PACIENTE = :NOME"
                       " AND DT_NASCIMENTO = :DTNASC AND TP_SEXO = :SEXO AND CO_CEP = :CEP AND NU_PRONTUARIO <> :PRONT"
                       " ORDER BY NU_PRONTUARIO"),
        {{QStringLiteral("QEV"), qev},
         {QStringLiteral("NOME"), nome},
         {QStringLiteral("DTNASC"), nascimento.isValid() ? db::Value(nascimento) : db::Value()},
         {QStringLiteral("SEXO"), sexo.left(1)},
         {QStringLiteral("CEP"), cep},
         {QStringLiteral("PRONT"), prontuario}});
    if (!linha)
        return false;
    prontuarioEncontrado = linha->at(0).toString();
    return true;
}

// Asked of the main database, not the reference one; any adhesion row for the pair counts.
bool Consultas::EstabelecimentoAderiuRegra(const QString& regra, const QString& vrak)
{
    // The adhesion's competence range plays no part.
    return principal_.exists(QStringLiteral("SELECT FIRST 1 1 FROM TB_VRAK_REGRA WHERE NU_VRAK = :VRAK AND CO_REGRA = :REGRA"),
                             {{QStringLiteral("VRAK"), vrak}, {QStringLiteral("REGRA"), regra}});
}

void Consultas::UltimaCompetenciaTabela(QString& competencia)
{
    // An aggregate without grouping always yields one row, so competencia is overwritten in every
    // case that does not throw.
    const std::optional<db::Row> linha = tabs_.first(QStringLiteral("SELECT MAX(CMPT_INICIAL) FROM TB_PROCEDIMENTO"), {});
    competencia = linha ? linha->at(0).toString() : QString();
}

bool RegistroAnsIndevido(const QString& operadora, const QString& fonte, QString& mensagem)
{
    const QString codigo = operadora.trimmed();
    // Only a blank code or exactly "000000" counts as no operator here. Source "01" never gives
    // true, whatever the operator. mensagem is set only when true is returned.
    if (codigo.isEmpty() || codigo == u"000000" || fonte == u"01")
        return false;
    mensagem = QStringLiteral("REGISTRO ANS NÃO PODE SER PREENCHIDO");
    return true;
}

} // namespace UFuncoes
