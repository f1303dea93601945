/*
 * Tests the Firebird data layer: typed parameters and values, prepared and cached statements,
 * transactions with and without retained context, generators, lock conflicts, batched inserts, and
 * backup and restore. Before each test, the fixture creates a new database in a temporary folder.
 * It holds table T, with one column per tested type, and generator GEN_T, and conn stays open on
 * it. Most checks that need a committed view open a second Connection on the same parameters.
 */
#include "data/BatchInsert.h"
#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "data/Query.h"
#include "data/ServiceManager.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace db;

namespace {

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        params = {folder.file("T.FDB"), "SYSDBA", "pluvianes"};
        // Uses the WIN1252 character set, in which the accented names below must round-trip
        // unchanged.
        Connection::createDatabase(params, 4096, "WIN1252");
        conn.open(params);
        conn.executeDefinition("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), CODIGO CHAR(6), "
                               "VALOR NUMERIC(15,2), DIA DATE, HORA TIME, PEQUENO SMALLINT)");
        conn.executeDefinition("CREATE GENERATOR GEN_T");
    }

    // Declared before conn, so it is destroyed after conn.
    TempFolder folder;
    ConnectionParams params;
    Connection conn;
};

} // namespace

TEST_F(ConnectionTest, TypedValuesGoInAsParametersAndComeBackExactly)
{
    // An apostrophe plus accented letters: the value must survive as a bound parameter.
    const QString name = QString::fromUtf8("D'ÁVILA ÇÃO");
    // Decimal{15050, 2} is 15050 with two decimal places, read back below as "150.50".
    conn.execute("INSERT INTO T VALUES (:ID, :NOME, :COD, :VALOR, :DIA, :HORA, :P)",
                 {{"ID", 1}, {"NOME", name}, {"COD", "01"}, {"VALOR", Decimal{15050, 2}}, {"DIA", QDate(2024, 2, 29)},
                  {"HORA", QTime(17, 42, 5)}, {"P", 9999}});
    // A default Value binds SQL NULL.
    conn.execute("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)", {{"ID", 2}, {"NOME", Value()}});

    const auto rows = conn.select("SELECT * FROM T ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["NOME"].toString(), name);
    // The column name is looked up in lower case, and the CHAR(6) value comes back as "01", not
    // padded to six.
    EXPECT_EQ(rows[0]["codigo"].toString(), "01"); // CHAR padding removed
    EXPECT_EQ(rows[0]["VALOR"].toDecimal(), (Decimal{15050, 2}));
    EXPECT_EQ(rows[0]["VALOR"].toString(), "150.50");
    EXPECT_EQ(rows[0]["DIA"].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rows[0]["HORA"].toTime(), QTime(17, 42, 5));
    EXPECT_EQ(rows[0]["PEQUENO"].toInt(), 9999);
    EXPECT_TRUE(rows[1]["NOME"].isNull());
    EXPECT_TRUE(rows[1]["DIA"].isNull());

    // An apostrophe is data, never part of the statement.
    EXPECT_EQ(conn.selectValue("SELECT COUNT(*) FROM T WHERE NOME = :N", {{"N", name}}).toInt(), 1);
    // Reading an absent column throws instead of returning a null value.
    EXPECT_THROW(rows[0]["NAO_EXISTE"], Error);
}

TEST_F(ConnectionTest, PreparedQueryRunsAgainWithNewValues)
{
    // Prepared once and rebound on each pass.
    Query insert(conn, "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
    for (int i = 1; i <= 50; ++i) {
        insert.bind("ID", i);
        // Odd i stores a run of i X's cut to the VARCHAR(20) limit, and even i stores null, so 25
        // of the 50 names are set.
        insert.bind("NOME", i % 2 ? Value(QString(i, QLatin1Char('X')).left(20)) : Value());
        EXPECT_EQ(insert.execute(), 1);
    }
    EXPECT_EQ(conn.selectValue("SELECT COUNT(NOME) FROM T").toInt(), 25);
    // execute returns the affected row count: IDs 41 to 50 are 10 rows.
    EXPECT_EQ(conn.execute("DELETE FROM T WHERE ID > :N", {{"N", 40}}), 10);
    // A name that is not a parameter of the statement is refused.
    EXPECT_THROW(insert.bind("OUTRO", 1), Error);
}

TEST_F(ConnectionTest, ErrorsCarryFirebirdsWholeText)
{
    conn.execute("INSERT INTO T (ID) VALUES (1)");
    try {
        conn.execute("INSERT INTO T (ID) VALUES (1)");
        FAIL() << "duplicate key accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("violation of PRIMARY or UNIQUE KEY")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("\"T\"")) << e.text().toStdString();
    }
    try {
        conn.execute("INSERT INTO T (ID) VALUES (NULL)");
        FAIL() << "null key accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("validation error")) << e.text().toStdString();
    }
    // A value longer than its column is refused, not cut.
    EXPECT_THROW(conn.execute("INSERT INTO T (ID, CODIGO) VALUES (3, :C)", {{"C", "1234567"}}), Error);
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBackWithOrWithoutContext)
{
    // Row 1 is rolled back with context retained, row 2 is committed the same way, and row 3 is
    // rolled back in full. Only row 2 survives.
    Transaction& tr = conn.transaction();
    conn.execute("INSERT INTO T (ID) VALUES (1)");
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.isActive());
    conn.execute("INSERT INTO T (ID) VALUES (2)");
    tr.commitRetaining();
    conn.execute("INSERT INTO T (ID) VALUES (3)");
    tr.rollback();
    EXPECT_FALSE(tr.isActive());

    Connection other;
    other.open(params);
    EXPECT_EQ(other.selectValue("SELECT LIST(ID) FROM T").toString(), "2");
}

TEST_F(ConnectionTest, LockConflictFailsAtOnce)
{
    conn.execute("INSERT INTO T (ID) VALUES (1)");
    conn.transaction().commit();
    Connection other;
    other.open(params);
    // conn's uncommitted update holds row 1, so the second connection's update on it must raise an
    // error.
    conn.execute("UPDATE T SET NOME='A' WHERE ID=1");
    try {
        other.execute("UPDATE T SET NOME='B' WHERE ID=1");
        FAIL() << "no conflict";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("deadlock") || e.text().contains("lock conflict")) << e.text().toStdString();
    }
}

TEST_F(ConnectionTest, GeneratorsAndTableExistence)
{
    Generator gen(conn, "GEN_T");
    EXPECT_EQ(gen.next(), 1);
    EXPECT_EQ(gen.next(), 2);
    // Steps by 10 from 2 to 12. set(0) then restarts the sequence, so the next value is 1.
    EXPECT_EQ(gen.next(10), 12);
    gen.set(0);
    EXPECT_EQ(gen.next(), 1);
    // A name carrying statement text is refused when the Generator is built. An unknown name is
    // refused only when next runs.
    EXPECT_THROW(Generator(conn, "GEN_T; DROP TABLE T"), Error);
    EXPECT_THROW(Generator(conn, "GEN_NAO_EXISTE").next(), Error);
    EXPECT_TRUE(conn.tableExists("T"));
    EXPECT_FALSE(conn.tableExists("RL_PROCEDIMENTO_DETALHE"));
}

// The fault this guards against: a save that failed half-way for a reason other than the database
// (a bad value in the program, a full disk while logging) left its first rows in the transaction,
// and the next successful save committed them.
TEST_F(ConnectionTest, AFailureOfAnyKindInsideARetainedSaveKeepsNothing)
{
    Transaction& tr = conn.transaction();
    const std::vector<std::function<void()>> failures{
        [] { throw Error("database"); },
        [] { throw std::runtime_error("program"); },
        [] { throw 42; },
    };
    // Each attempt inserts a new key, so any row left behind would show up in the list below.
    int id = 0;
    for (const auto& fail : failures) {
        EXPECT_ANY_THROW(tr.runRetaining([&] {
            conn.execute("INSERT INTO T (ID, NOME) VALUES (:ID, 'METADE')", {{"ID", ++id}});
            fail();
        }));
        // Each failure kind, whether a database error, a standard exception or a plain int, leaves
        // the transaction active.
        EXPECT_TRUE(tr.isActive()); // the context stays for the window's open copies
    }
    tr.runRetaining([&] { conn.execute("INSERT INTO T (ID, NOME) VALUES (100, 'INTEIRO')"); });

    Connection other;
    other.open(params);
    // Only the successful save's row is stored, so none of the half-done rows reached the commit.
    EXPECT_EQ(other.selectValue("SELECT LIST(NOME) FROM T").toString(), "INTEIRO");
}

// A text longer than the column it is compared with cannot equal any stored value: the question
// finds nothing instead of failing with Firebird's truncation error. Writes still refuse it.
TEST_F(ConnectionTest, ATextTooLongForItsColumnFindsNothing)
{
    conn.execute("INSERT INTO T (ID, NOME, CODIGO) VALUES (1, 'ANA', 'AB')");
    // Caches statements by SQL text. The same text returns the same Query object, as checked in
    // the next test.
    PreparedStatements statements(conn);
    const struct
    {
        const char* sql;
        QString value;
        bool found;
    } cases[] = {
        {"SELECT ID FROM T WHERE CODIGO = :V", "AB", true},
        {"SELECT ID FROM T WHERE CODIGO = :V", "ABCDEFG", false},
        {"SELECT ID FROM T WHERE CODIGO = :V", "AB          ", true}, // trailing blanks are not content
        {"SELECT ID FROM T WHERE NOME CONTAINING :V", "AN", true},
        {"SELECT ID FROM T WHERE NOME CONTAINING :V", QString(21, u'A'), false},
        {"SELECT ID FROM T WHERE NOME STARTING WITH :V", QString::fromUtf8("ÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃÃ"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.value.toStdString());
        // The cached query's own fetchAll must agree with exists for each value.
        EXPECT_EQ(statements.exists(c.sql, {{"V", c.value}}), c.found);
        Query& q = statements(c.sql);
        EXPECT_EQ(q.fetchAll().size(), c.found ? 1u : 0u);
    }
    EXPECT_THROW(conn.execute("UPDATE T SET CODIGO = :V WHERE ID = 1", {{"V", "ABCDEFG"}}), Error);
}

TEST_F(ConnectionTest, APreparedStatementRunsInWhicheverTransactionItIsGiven)
{
    PreparedStatements statements(conn);
    Transaction own(conn);
    // The statement is bound to its own transaction here, and then rebound to the connection's
    // transaction below.
    Query& insert = statements(own, "INSERT INTO T (ID) VALUES (:ID)");
    insert.bind("ID", 1);
    insert.execute();
    // The same statement, now on the connection's transaction, does not see the other's work...
    EXPECT_FALSE(statements.exists("SELECT 1 FROM T WHERE ID = :ID", {{"ID", 1}}));
    Query& again = statements(conn.transaction(), "INSERT INTO T (ID) VALUES (:ID)");
    EXPECT_EQ(&again, &insert);
    again.bind("ID", 2);
    again.execute();
    own.commit();
    conn.transaction().rollback();
    // ...and each transaction kept or dropped its own row.
    EXPECT_EQ(conn.selectValue("SELECT LIST(ID) FROM T").toString(), "1");
}

TEST_F(ConnectionTest, BackupAndRestoreReportTheirLines)
{
    conn.execute("INSERT INTO T (ID, NOME) VALUES (7, 'SETE')");
    conn.transaction().commit();
    const QString backup = folder.file("T.FBK");
    QStringList lines;
    // The server parameters leave the database empty. Each output line from the service reaches
    // the callback, and more than five lines come back.
    ServiceManager::backup({{}, "SYSDBA", "pluvianes"}, params.database, backup, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_GT(lines.size(), 5);

    const QString restored = folder.file("R.FDB");
    lines.clear();
    ServiceManager::restore({{}, "SYSDBA", "pluvianes"}, backup, restored, {}, [&](const QString& l) { lines << l; });
    EXPECT_GT(lines.size(), 5);
    Connection r;
    r.open({restored, "SYSDBA", "pluvianes"});
    EXPECT_EQ(r.selectValue("SELECT NOME FROM T WHERE ID=7").toString(), "SETE");

    // Restoring from a backup file that does not exist throws.
    EXPECT_THROW(ServiceManager::restore({{}, "SYSDBA", "pluvianes"}, folder.file("NADA.FBK"), folder.file("X.FDB"), {}, {}),
                 Error);
}

// Rows sent many to a round trip are the rows of the single INSERT, and a row the database refuses
// is still named, whichever block it travelled in.
TEST_F(ConnectionTest, BatchedInsertsStoreEveryRowAndNameTheOneRefused)
{
    Transaction tr(conn);
    // Rows go into transaction tr, separate from the connection's own transaction.
    BatchInsert lote(conn, tr, "INSERT INTO T (ID, NOME, VALOR, DIA) VALUES (:ID, :NOME, :VALOR, :DIA)");
    ASSERT_GT(lote.rowsPerBlock(), 1);
    // If a block holds 100 rows, this gives 207 rows: two full blocks and a block of 7.
    const int linhas = lote.rowsPerBlock() * 2 + 7; // two full blocks and a short one
    for (int i = 1; i <= linhas; ++i)
        lote.add(1000 + i, {{"ID", i},
                            {"NOME", i % 3 ? Value(QString::fromUtf8("JOSÉ D'ÁVILA %1").arg(i)) : Value()},
                            {"VALOR", Decimal{i * 101, 2}},
                            {"DIA", QDate(2024, 1, 1).addDays(i)}});
    // Sends the last, short block.
    lote.flush();
    const auto rows = conn.select("SELECT ID, NOME, VALOR, DIA FROM T ORDER BY ID", {});
    // conn.select uses the connection's transaction, which does not see tr's rows until tr
    // commits.
    ASSERT_EQ(int(rows.size()), 0); // another transaction's rows are not seen yet
    tr.commit();
    const auto stored = conn.select("SELECT ID, NOME, VALOR, DIA FROM T ORDER BY ID", {});
    ASSERT_EQ(int(stored.size()), linhas);
    // stored[3] is ID 4, and 4 % 3 is not 0, so the name is set. stored[2] is ID 3, so its name is
    // null.
    EXPECT_EQ(stored[3]["NOME"].toString(), QString::fromUtf8("JOSÉ D'ÁVILA 4"));
    EXPECT_TRUE(stored[2]["NOME"].isNull());
    EXPECT_EQ(stored[linhas - 1]["VALOR"].toDecimal(), (Decimal{linhas * 101, 2}));
    EXPECT_EQ(stored[linhas - 1]["DIA"].toDate(), QDate(2024, 1, 1).addDays(linhas));
    conn.transaction().commit();

    // A duplicate key in the middle of the second block: that row is the one named.
    Transaction outra(conn);
    BatchInsert falha(conn, outra, "INSERT INTO T (ID) VALUES (:ID)");
    // Falls in the second block and reuses ID 5001, already taken by row 1 of the first block.
    const int repetida = falha.rowsPerBlock() + 5;
    EXPECT_THROW(
        {
            for (int i = 1; i <= falha.rowsPerBlock() * 3; ++i)
                falha.add(i, {{"ID", i == repetida ? 5000 + 1 : 5000 + i}});
            falha.flush();
        },
        Error);
    // The tag given to add for the refused row comes back, and here the tag equals i.
    EXPECT_EQ(falha.failedTag(), repetida);
    // A statement with no named parameters, such as INSERT ... SELECT, is refused when the batch
    // is built.
    EXPECT_THROW(BatchInsert(conn, outra, "INSERT INTO T SELECT * FROM T"), Error);
}
