/*
 * Checks that the delivered main and reference Firebird databases match the expected schema and
 * contents. It also checks that deleting a care record removes its detail rows, that older
 * versions lack what later steps added, and that creating over existing databases is refused. The
 * schema check reads the system tables through describe, which writes each user table in the same
 * one-line notation as expectedMain and expectedReference. A single string comparison then covers
 * table order, column order, types and NOT NULL flags. Each test builds its own TestDatabases
 * fixture and opens connections from it.
 */
#include "data/Query.h"
#include "support/TestDatabases.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Every table with its columns in table order: name, type as Firebird describes it, NOT NULL.
const char* const expectedMain = R"(
TB_CONTROLE: NU_VERSAO_SISTEMA CHAR(4) N; NU_VERSAO_BANCO CHAR(4) N; DT_CMPT_SISTEMA CHAR(6) N; DT_CMPT_TUP CHAR(6) N
TB_ESTABELECIMENTO: CO_VRAK CHAR(7) N; NU_CNPJ CHAR(14); NO_ESTABELECIMENTO VARCHAR(100) N; DS_LOGRADOURO VARCHAR(30); NU_LOGRADOURO VARCHAR(5); DS_BAIRRO VARCHAR(20); CO_CEP CHAR(8); CO_MUNICIPIO CHAR(6) N
TB_PACIENTE: NU_PRONTUARIO VARCHAR(15) N; NU_QEV CHAR(15); NO_PACIENTE VARCHAR(70); DT_NASCIMENTO DATE; TP_SEXO CHAR(1); CO_CEP CHAR(8); DS_LOGRADOURO VARCHAR(25); NU_LOGRADOURO VARCHAR(5); DS_COMPLEMENTO VARCHAR(15); CO_MUNICIPIO CHAR(6); SG_UF CHAR(2)
TB_ATENDIMENTO: SQ_ATENDIMENTO INTEGER N; DT_CMPT CHAR(6) N; TP_ATENDIMENTO CHAR(1) N; CO_PROCEDIMENTO CHAR(10) N; CO_FONTE_REMUNERACAO CHAR(2); CO_OPERADORA CHAR(6); NU_CNPJ VARCHAR(14); NU_CNPJ_FONTE_REMUNERACAO VARCHAR(14); CO_BENEFICIARIO VARCHAR(30); NU_PRONTUARIO VARCHAR(12); DT_ADMISSAO DATE; DT_SAIDA DATE; CO_CID_PRINCIPAL VARCHAR(4); CO_CID_SECUNDARIO VARCHAR(4); CO_MOTIVO_SAIDA CHAR(2); CO_MODALIDADE CHAR(2); NU_DOCUMENTO_OBITO VARCHAR(32); QT_REGISTRO_CIVIL INTEGER; NU_TISS VARCHAR(20); DS_PROCEDIMENTO_GENERICO VARCHAR(100); TP_INFORMACAO CHAR(1) N; TP_ZYV CHAR(1) N; QT_ATENDIMENTO INTEGER N; QT_DIAS INTEGER; ST_ATENDIMENTO CHAR(1) N
TB_REGISTRO_CIVIL: SQ_ATENDIMENTO INTEGER N; SQ_REGISTRO CHAR(1) N; NU_DNV VARCHAR(32) N
TB_CONSISTENCIA: SQ_ATENDIMENTO INTEGER N; SQ_CONSISTENCIA INTEGER N; CO_MENSAGEM INTEGER N; DS_COMPLEMENTO VARCHAR(70) N
TB_REMESSA: NU_REMESSA VARCHAR(13) N; DT_CMPT CHAR(6) N; TP_REMESSA CHAR(1) N; DT_REMESSA DATE N; HR_REMESSA TIME N; QT_ATENDIMENTO_AMBULATORIAL INTEGER N; QT_PROCEDIMENTO_AMBULATORIAL INTEGER N; QT_ATENDIMENTO_HOSPITAL INTEGER N; QT_REGISTRO_CONSOLIDADO INTEGER N; QT_ATENDIMENTO_CONSOLIDADO INTEGER N; QT_TOTAL_ATENDIMENTO INTEGER N; QT_REGISTRO_LIDO INTEGER N; QT_REGISTRO_INSERIDO INTEGER N; ST_REMESSA CHAR(1) N
TB_EXPORTA: DT_CMPT CHAR(6) N; NU_REMESSA VARCHAR(13) N; DT_EXPORTACAO DATE N; QT_ATENDIMENTO_AMBULATORIAL INTEGER N; QT_PROCEDIMENTO_AMBULATORIAL INTEGER N; QT_ATENDIMENTO_INTERNACAO INTEGER N; QT_REGISTRO_CONSOLIDADO INTEGER N; QT_ATENDIMENTO_CONSOLIDADO INTEGER N; QT_ATENDIMENTO_TOTAL INTEGER N
TB_ATENDIMENTOS_DUPLICADOS: SQ_DUPLICADO INTEGER N; DT_CMPT CHAR(6) N; CO_PROCEDIMENTO CHAR(10) N; CO_FONTE_REMUNERACAO CHAR(2); CO_OPERADORA CHAR(6); QT_ATENDIMENTO INTEGER N
TB_LOGRADOURO: CO_LOGRADOURO CHAR(3) N; DS_LOGRADOURO VARCHAR(40) N
TB_VRAK_REGRA: NU_VRAK CHAR(7) N; CO_REGRA CHAR(4) N; DT_CMPT_INICIAL CHAR(6) N; DT_CMPT_FINAL CHAR(6) N
)";

// Same notation for the reference database. The table order is the order describe emits, by
// relation id, so tables created in another order fail the comparison even with identical columns.
const char* const expectedReference = R"(
TB_PROCEDIMENTO: CO_PROCEDIMENTO CHAR(10) N; NO_PROCEDIMENTO VARCHAR(250); TP_COMPLEXIDADE CHAR(1); TP_SEXO CHAR(1); QT_MAXIMA SMALLINT; QT_DIAS SMALLINT; QT_PONTOS SMALLINT; IDADE_MINIMA SMALLINT; IDADE_MAXIMA SMALLINT; VL_SA NUMERIC(15,2); VL_SH NUMERIC(15,2); VL_SP NUMERIC(15,2); CMPT_INICIAL CHAR(6) N; CMPT_FINAL CHAR(6) N; CO_FINANCIAMENTO CHAR(2); CO_RUBRICA VARCHAR(6); TP_ZYV CHAR(1) N
TB_CID: CO_CID VARCHAR(4) N; DS_CID VARCHAR(100); TP_SEXO CHAR(1); CO_AGRAVO CHAR(1); CO_INDICACAO CHAR(1)
TB_REGISTRO: CO_REGISTRO CHAR(2) N; DS_REGISTRO VARCHAR(50) N
TB_MODALIDADE: CO_MODALIDADE CHAR(2) N; DS_MODALIDADE VARCHAR(100) N
TB_MOTIVO_SAIDA: CO_MOTIVO_SAIDA CHAR(2) N; DS_MOTIVO_SAIDA VARCHAR(100) N
TB_FONTE_REMUNERACAO: CO_FONTE_REMUNERACAO VARCHAR(2) N; DS_FONTE_REMUNERACAO VARCHAR(45)
TB_OPERADORA: CO_OPERADORA CHAR(6) N; NU_CNPJ VARCHAR(14) N; NO_OPERADORA VARCHAR(60) N; NO_FANTASIA VARCHAR(60); DT_OPERADORA DATE
TB_MUNICIPIO: CO_MUNICIPIO CHAR(6) N; NO_MUNICIPIO VARCHAR(60) N; SG_UF CHAR(2) N
TB_CEP: CO_CEP CHAR(8) N; CO_MUNICIPIO CHAR(6) N; SG_UF CHAR(2) N
RL_PROCEDIMENTO_CID: CO_PROCEDIMENTO CHAR(10) N; CO_CID VARCHAR(4) N; CMPT_INICIAL CHAR(6) N; CMPT_FINAL CHAR(6) N; ST_PRINCIPAL CHAR(1)
RL_PROCEDIMENTO_MODALIDADE: CO_PROCEDIMENTO CHAR(10) N; CO_MODALIDADE CHAR(2) N; CMPT_INICIAL CHAR(6) N; CMPT_FINAL CHAR(6) N
RL_PROCEDIMENTO_REGISTRO: CO_PROCEDIMENTO CHAR(10) N; CO_REGISTRO CHAR(2) N; CMPT_INICIAL CHAR(6) N; CMPT_FINAL CHAR(6) N
TB_MENSAGEM: CO_MENSAGEM INTEGER N; DS_MENSAGEM VARCHAR(70) N
RL_PROCEDIMENTO_DETALHE: CO_PROCEDIMENTO CHAR(10) N; CO_DETALHE CHAR(3) N; CMPT_INICIAL CHAR(6) N; CMPT_FINAL CHAR(6) N
)";

// Reads the user tables back from the system tables in the same notation.
QString describe(Connection& c)
{
    // SYSTEM_FLAG = 0 keeps only user tables. Ordering by relation id, then field position, gives
    // creation order and column order, which the expected strings rely on. Names are trimmed
    // because the system tables pad them with spaces.
    const auto rows = c.select(R"(
        SELECT TRIM(R.RDB$RELATION_NAME) TABELA, TRIM(RF.RDB$FIELD_NAME) COLUNA, F.RDB$FIELD_TYPE TIPO,
               F.RDB$FIELD_SUB_TYPE SUBTIPO, F.RDB$CHARACTER_LENGTH TAMANHO, F.RDB$FIELD_PRECISION PRECISAO,
               F.RDB$FIELD_SCALE ESCALA, RF.RDB$NULL_FLAG OBRIGATORIO
        FROM RDB$RELATIONS R
        JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME
        JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
        WHERE R.RDB$SYSTEM_FLAG = 0
        ORDER BY R.RDB$RELATION_ID, RF.RDB$FIELD_POSITION)");
    // The leading newline, with the one appended at return, matches the raw literals, which start
    // right after the opening delimiter and close on a line of their own.
    QString out = QStringLiteral("\n");
    QString table;
    for (const Row& r : rows) {
        // The ORDER BY keeps rows grouped by table, so a change of name starts a new line. The
        // first table gets no extra newline because out already begins with one.
        if (r["TABELA"].toString() != table) {
            if (!table.isEmpty())
                out += QLatin1Char('\n');
            table = r["TABELA"].toString();
            out += table + QStringLiteral(": ");
        } else {
            out += QStringLiteral("; ");
        }
        QString type;
        // Only the field types the expected schemas use are named. Any other code prints as TYPE
        // plus its number, so a new type shows up as a mismatch instead of vanishing.
        switch (r["TIPO"].toInt()) {
        // The size comes from the character length, not the byte length, so CHAR(4) prints as 4
        // whatever the character set.
        case 14: type = QStringLiteral("CHAR(%1)").arg(r["TAMANHO"].toInt()); break;
        case 37: type = QStringLiteral("VARCHAR(%1)").arg(r["TAMANHO"].toInt()); break;
        case 12: type = QStringLiteral("DATE"); break;
        case 13: type = QStringLiteral("TIME"); break;
        case 7: type = QStringLiteral("SMALLINT"); break;
        // A non-zero subtype is printed as NUMERIC and a zero subtype as INTEGER. The scale is
        // stored negative and is negated here: PRECISAO 9 with ESCALA -2 prints NUMERIC(9,2).
        case 8: type = r["SUBTIPO"].toInt() ? QStringLiteral("NUMERIC(%1,%2)").arg(r["PRECISAO"].toInt()).arg(-r["ESCALA"].toInt()) : "INTEGER"; break;
        // Unlike type 8, the subtype is not consulted here; type 16 always prints as NUMERIC.
        case 16: type = QStringLiteral("NUMERIC(%1,%2)").arg(r["PRECISAO"].toInt()).arg(-r["ESCALA"].toInt()); break;
        default: type = QStringLiteral("TYPE%1").arg(r["TIPO"].toInt());
        }
        // Only a NULL_FLAG of exactly 1 appends " N"; any other value adds nothing, so the column
        // reads as nullable.
        out += r["COLUNA"].toString() + QLatin1Char(' ') + type + (r["OBRIGATORIO"].toInt() == 1 ? QStringLiteral(" N") : QString());
    }
    // The closing newline pairs with the line break before the closing delimiter of the expected
    // literals.
    return out + QLatin1Char('\n');
}

} // namespace

// Comparing as std::string makes gtest print both full texts when the schemas differ.
TEST(Schema, DeliveredDatabasesHaveExactlyTheTablesAndColumns)
{
    TestDatabases dbs;
    EXPECT_EQ(describe(*dbs.openMain()).toStdString(), std::string(expectedMain));
    EXPECT_EQ(describe(*dbs.openReference()).toStdString(), std::string(expectedReference));
}

TEST(Schema, DeliveredContentsAndCharacterSet)
{
    TestDatabases dbs;
    auto main = dbs.openMain();
    auto ref = dbs.openReference();
    const auto controle = main->select("SELECT * FROM TB_CONTROLE");
    // ASSERT rather than EXPECT, because controle[0] below would index an empty result.
    ASSERT_EQ(controle.size(), 1u);
    EXPECT_EQ(controle[0]["NU_VERSAO_SISTEMA"].toString(), "2033");
    EXPECT_GT(main->selectValue("SELECT COUNT(*) FROM TB_LOGRADOURO").toInt(), 10);
    // LIST over an ordered subquery joins the codes with commas. One comparison therefore proves
    // the codes are exactly 1 to 23, with no gap, duplicate or extra.
    EXPECT_EQ(ref->selectValue("SELECT LIST(CO_MENSAGEM) FROM (SELECT CO_MENSAGEM FROM TB_MENSAGEM ORDER BY 1)").toString(),
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23");
    // The accented text checks that non-ASCII characters survive the round trip through the
    // WIN1252 database and the connection.
    EXPECT_EQ(ref->selectValue("SELECT DS_MENSAGEM FROM TB_MENSAGEM WHERE CO_MENSAGEM=14").toString(),
              QString::fromUtf8("PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE. VERIFIQUE A TABELA DA CMPT"));
    EXPECT_EQ(ref->selectValue("SELECT LIST(DS_MODALIDADE) FROM (SELECT DS_MODALIDADE FROM TB_MODALIDADE ORDER BY CO_MODALIDADE)").toString(),
              "AMBULATORIAL,HOSPITALAR");
    // Both databases must share the same character set and page size.
    for (Connection* c : {main.get(), ref.get()}) {
        EXPECT_EQ(c->selectValue("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), "WIN1252");
        EXPECT_EQ(c->selectValue("SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 4096);
    }
}

TEST(Schema, DeletingACareRecordTakesItsDetailRowsAlong)
{
    TestDatabases dbs;
    auto main = dbs.openMain();
    // Fills only the NOT NULL columns of a care record, then hangs one row of each detail table on
    // sequence 1. Empty detail tables after the delete show that the delete cascades to them.
    main->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, TP_INFORMACAO, "
                  "TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (1, '202401', 'I', '0310010039', 'D', 'S', 1, '0')");
    main->execute("INSERT INTO TB_REGISTRO_CIVIL VALUES (1, '1', '12345')");
    main->execute("INSERT INTO TB_CONSISTENCIA VALUES (1, 1, 2, 'X')");
    main->execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 1");
    EXPECT_EQ(main->selectValue("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL").toInt(), 0);
    EXPECT_EQ(main->selectValue("SELECT COUNT(*) FROM TB_CONSISTENCIA").toInt(), 0);
    // A detail row of a missing record is refused.
    EXPECT_THROW(main->execute("INSERT INTO TB_REGISTRO_CIVIL VALUES (99, '1', '1')"), Error);
}

TEST(Schema, OlderVersionsLackWhatLaterStepsAdded)
{
    struct Case
    {
        int version;
        bool detalhe;
        const char* mensagens;
        const char* tipoValor;
    };
    // Versions 1999 and 2001 lack the detail table and 2015 has it. The message count rises from
    // 21 to 22 and then 23. Only 2029 among these has VL_SA widened to precision 15.
    for (const Case& c : std::vector<Case>{{1999, false, "21", "NUMERIC(9,2)"},
                                           {2001, false, "22", "NUMERIC(9,2)"},
                                           {2015, true, "22", "NUMERIC(9,2)"},
                                           {2027, true, "23", "NUMERIC(9,2)"},
                                           {2029, true, "23", "NUMERIC(15,2)"}}) {
        TestDatabases dbs(c.version);
        auto ref = dbs.openReference();
        auto main = dbs.openMain();
        // The control row must record the version the fixture was built for.
        EXPECT_EQ(main->selectValue("SELECT NU_VERSAO_SISTEMA FROM TB_CONTROLE").toString(), QString::number(c.version));
        EXPECT_EQ(ref->tableExists("RL_PROCEDIMENTO_DETALHE"), c.detalhe) << c.version;
        EXPECT_EQ(ref->selectValue("SELECT COUNT(*) FROM TB_MENSAGEM").toString(), c.mensagens) << c.version;
        // Only the precision is read back, so tipoValor reduces to 15 or 9 by whether it contains
        // "15".
        EXPECT_EQ(ref->selectValue("SELECT F.RDB$FIELD_PRECISION FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                   "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'TB_PROCEDIMENTO' "
                                   "AND RF.RDB$FIELD_NAME = 'VL_SA'")
                      .toInt(),
                  QString(c.tipoValor).contains("15") ? 15 : 9)
            << c.version;
    }
}

TEST(Schema, NeverOverwritesAnExistingDatabase)
{
    TestDatabases dbs;
    // The modification time is taken before the attempt. An unchanged time after the expected
    // Error shows the refusal came before anything was written to the main file.
    const QDateTime before = QFileInfo(dbs.files().main).lastModified();
    EXPECT_THROW(createDatabases(dbs.folder(), TestDatabases::user, TestDatabases::password), Error);
    EXPECT_EQ(QFileInfo(dbs.files().main).lastModified(), before);
}
