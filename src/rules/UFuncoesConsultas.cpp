// Generators and the questions asked of the reference tables.

#include "rules/UFuncoes.h"

#include "data/Connection.h"
#include "data/NamedParameters.h"

namespace UFuncoes {

namespace {

// A text compared with a column goes in as a wide VARCHAR: a value longer than the column then
// matches no row, as a quoted literal would, instead of failing with a truncation error.
QString texto(const char* parametro)
{
    return QStringLiteral("CAST(:%1 AS VARCHAR(8191) CHARACTER SET UTF8)").arg(QLatin1String(parametro));
}

bool existe(db::Connection& c, const QString& sql, const db::Params& params)
{
    return c.selectOne(sql, params).has_value();
}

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
    qsizetype i = 0;
    while (i < t.size() && t[i].toUpper() == t[i].toLower())
        ++i;
    return t.left(i);
}

} // namespace

qint64 ProximoId(db::Connection& principal, const QString& gerador)
{
    try {
        return principal.nextValue(gerador);
    } catch (const db::Error&) {
        Presenter::current().message({QStringLiteral("ERRO"), QStringLiteral("ERRO AO CAPTURAR O ID!"),
                                      MessageIcon::Error, {MessageButton::Ok, MessageButton::Cancel}});
        return 0;
    }
}

void ZerarId(db::Connection& principal, const QString& gerador)
{
    try {
        principal.setGenerator(gerador, 0);
    } catch (const db::Error&) {
        Presenter::current().message({QStringLiteral("ERRO"), QStringLiteral("ERRO AO ZERAR O ID!"),
                                      MessageIcon::Error, {MessageButton::Ok, MessageButton::Cancel}});
    }
}

bool ExisteRegistro(db::Connection& tabs, const QString& tabela, const QString& coluna, const QString& valor)
{
    const QString sql = QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = %3").arg(nome(tabela), nome(coluna), texto("VALOR"));
    return existe(tabs, sql, {{QStringLiteral("VALOR"), valor}});
}

void BuscarCampo(db::Connection& tabs, const QString& tabela, const QString& colunaChave,
                 const QString& colunaResultado, QString& resultado, const QString& chave)
{
    const QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = %4")
                            .arg(nome(colunaResultado), nome(tabela), nome(colunaChave.trimmed()), texto("CHAVE"));
    const std::optional<db::Row> linha = tabs.selectOne(sql, {{QStringLiteral("CHAVE"), chave}});
    resultado = linha ? linha->at(0).toString() : QString();
}

bool LocalizarProcedimento(db::Connection& tabs, const QString& codigo, QString& tpZyv)
{
    // The caseless prefix narrows the search through the key; the second condition ignores case.
    static const QString sql = QStringLiteral(
                                   "SELECT FIRST 1 TP_ZYV FROM TB_PROCEDIMENTO"
                                   " WHERE CO_PROCEDIMENTO STARTING WITH %1 AND UPPER(CO_PROCEDIMENTO) STARTING WITH %2"
                                   " ORDER BY CO_PROCEDIMENTO, CMPT_INICIAL")
                                   .arg(texto("PREFIXO"), texto("CODIGO"));
    try {
        const std::optional<db::Row> linha =
            tabs.selectOne(sql, {{QStringLiteral("PREFIXO"), parteSemCaixa(codigo)}, {QStringLiteral("CODIGO"), codigo.toUpper()}});
        tpZyv = linha ? linha->at(0).toString() : QString();
        return linha.has_value();
    } catch (const db::Error& e) {
        Mensagem(e.text() + u' ' + codigo, QStringLiteral("QIRO-01"), -1);
        tpZyv.clear();
        return false;
    }
}

bool ProcedimentoCompativelSexo(db::Connection& tabs, const QString& procedimento, const QString& competencia,
                                const QString& sexo)
{
    static const QString sql = QStringLiteral("SELECT FIRST 1 TP_SEXO FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = %1"
                                              " AND CMPT_INICIAL <= %2 AND CMPT_FINAL >= %2")
                                   .arg(texto("PROC"), texto("CMPT"));
    const std::optional<db::Row> linha =
        tabs.selectOne(sql, {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("CMPT"), competencia}});
    // A procedure not valid in the competence accepts no sex, not even a blank one.
    if (!linha)
        return false;
    const QString t = linha->at(0).toString();
    return t == u"I" || t == u"N" || t == sexo;
}

bool ProcedimentoCompativelRegistro(db::Connection& tabs, const QString& procedimento, const QString& registro)
{
    static const QString sql =
        QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_REGISTRO WHERE CO_PROCEDIMENTO = %1 AND CO_REGISTRO = %2")
            .arg(texto("PROC"), texto("REGISTRO"));
    return existe(tabs, sql, {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("REGISTRO"), registro}});
}

bool ProcedimentoCompativelModalidade(db::Connection& tabs, const QString& procedimento, const QString& modalidade,
                                      const QString& competencia)
{
    // Only the competence in which the relation was imported counts.
    static const QString sql = QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_PROCEDIMENTO = %1"
                                              " AND CO_MODALIDADE = %2 AND CMPT_INICIAL = %3")
                                   .arg(texto("PROC"), texto("MODALIDADE"), texto("CMPT"));
    return existe(tabs, sql, {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("MODALIDADE"), modalidade},
                              {QStringLiteral("CMPT"), competencia}});
}

bool ProcedimentoCompativelDetalhe(db::Connection& tabs, const QString& procedimento, const QString& competencia,
                                   const QString& detalhe)
{
    static const QString sql = QStringLiteral("SELECT FIRST 1 1 FROM RL_PROCEDIMENTO_DETALHE WHERE CO_PROCEDIMENTO = %1"
                                              " AND CO_DETALHE = %2 AND CMPT_INICIAL <= %3 AND CMPT_FINAL >= %3")
                                   .arg(texto("PROC"), texto("DETALHE"), texto("CMPT"));
    return existe(tabs, sql, {{QStringLiteral("PROC"), procedimento}, {QStringLiteral("DETALHE"), detalhe},
                              {QStringLiteral("CMPT"), competencia}});
}

bool ProcedimentoCompativelCid(db::Connection& tabs, const QString& procedimento, const QString& cid,
                               const QString& principal, const QString& competencia)
{
    QString relacao = QStringLiteral("SELECT 1 FROM RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = %1"
                                     " AND CMPT_INICIAL <= %2 AND CMPT_FINAL >= %2")
                          .arg(texto("PROC"), texto("CMPT"));
    db::Params params{{QStringLiteral("PROC"), procedimento}, {QStringLiteral("CMPT"), competencia}};
    if (!principal.trimmed().isEmpty()) {
        relacao += QStringLiteral(" AND ST_PRINCIPAL = %1").arg(texto("PRINCIPAL"));
        params.emplace_back(QStringLiteral("PRINCIPAL"), principal);
    }
    params.emplace_back(QStringLiteral("CID"), cid);
    // No CID listed for the procedure in the competence means no restriction.
    const QString sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS (%1) OR EXISTS (%1 AND CO_CID = %2)")
                            .arg(relacao, texto("CID"));
    return existe(tabs, sql, params);
}

bool ExisteProcedimentoGenerico(db::Connection& tabs, const QString& procedimento)
{
    static const QString sql =
        QStringLiteral("SELECT FIRST 1 1 FROM TB_PROCEDIMENTO WHERE TP_ZYV = 'N' AND CO_PROCEDIMENTO = %1").arg(texto("CODIGO"));
    return existe(tabs, sql, {{QStringLiteral("CODIGO"), procedimento}});
}

bool ExisteMunicipio(db::Connection& tabs, const QString& municipio)
{
    return ExisteRegistro(tabs, QStringLiteral("TB_MUNICIPIO"), QStringLiteral("CO_MUNICIPIO"), municipio);
}

bool ExisteFonteRemuneracao(db::Connection& tabs, const QString& fonte)
{
    return ExisteRegistro(tabs, QStringLiteral("TB_FONTE_REMUNERACAO"), QStringLiteral("CO_FONTE_REMUNERACAO"), fonte);
}

bool OperadoraValida(db::Connection& tabs, const QString& operadora)
{
    if (CompletarEsquerda(operadora.trimmed(), 6, QStringLiteral("0")) == u"000000")
        return true;
    return ExisteRegistro(tabs, QStringLiteral("TB_OPERADORA"), QStringLiteral("CO_OPERADORA"), operadora);
}

bool RegistroAnsIndevido(const QString& operadora, const QString& fonte, QString& mensagem)
{
    const QString codigo = operadora.trimmed();
    if (codigo.isEmpty() || codigo == u"000000" || fonte == u"01")
        return false;
    mensagem = QStringLiteral("REGISTRO ANS NÃO PODE SER PREENCHIDO");
    return true;
}

bool PacienteDuplicado(db::Connection& principal, const QString& qev, const QString& nome,
                       const QString& dataNascimento, QString& prontuarioEncontrado, const QString& prontuario,
                       const QString& cep, const QString& sexo)
{
    static const QString sql = QStringLiteral("SELECT FIRST 1 NU_PRONTUARIO FROM TB_PACIENTE WHERE NU_QEV = %1"
                                              " AND NO_PACIENTE = %2 AND DT_NASCIMENTO = :DTNASC AND TP_SEXO = %3"
                                              " AND CO_CEP = %4 AND NU_PRONTUARIO <> %5 ORDER BY NU_PRONTUARIO")
                                   .arg(texto("QEV"), texto("NOME"), texto("SEXO"), texto("CEP"), texto("PRONT"));
    // A birth date that is not a date goes in as NULL and so matches nobody.
    const QDate nascimento = QDate::fromString(dataNascimento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const std::optional<db::Row> linha =
        principal.selectOne(sql, {{QStringLiteral("QEV"), qev},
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

bool EstabelecimentoAderiuRegra(db::Connection& principal, const QString& regra, const QString& vrak)
{
    // The adhesion's competence range plays no part.
    static const QString sql = QStringLiteral("SELECT FIRST 1 1 FROM TB_VRAK_REGRA WHERE NU_VRAK = %1 AND CO_REGRA = %2")
                                   .arg(texto("VRAK"), texto("REGRA"));
    return existe(principal, sql, {{QStringLiteral("VRAK"), vrak}, {QStringLiteral("REGRA"), regra}});
}

void UltimaCompetenciaTabela(db::Connection& tabs, QString& competencia)
{
    competencia = tabs.selectValue(QStringLiteral("SELECT MAX(CMPT_INICIAL) FROM TB_PROCEDIMENTO")).toString();
}

} // namespace UFuncoes
