/*
 * Tests a read-only grid model that reads a statement's rows in batches of a given size as the
 * view asks for more, reruns the statement on each run, and empties itself when a statement fails.
 * With the model tester asking for more on every change, as a scrolling view does, a million-row
 * result opens with only its first batches read.
 */
#include "ModelCheck.h"
#include "rules/Convencoes.h"
#include "data/Query.h"
#include "editing/QueryModel.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class QueryModelTest : public ::testing::Test
{
protected:
    TestDatabases dbs;
    std::unique_ptr<Connection> conn = dbs.openMain();
};

} // namespace

TEST_F(QueryModelTest, ReadsInBatchesAsTheViewAsksForMore)
{
    Query insert(*conn, "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE, TP_SEXO) VALUES (:P, :N, :S)");
    // Creates PACIENTE 0000 to PACIENTE 2499; even numbers are "M" and odd ones "F".
    for (int i = 0; i < 2500; ++i) {
        insert.bind("P", QString::number(i).rightJustified(12, '0'));
        insert.bind("N", QString("PACIENTE %1").arg(i, 4, 10, QChar('0')));
        insert.bind("S", i % 2 ? "F" : "M");
        insert.execute();
    }
    conn->transaction().commit();

    QueryModel model(*conn, 100);
    ModelCheck check(&model, false); // the test itself asks for each batch
    model.setColumns({{"PRONTUÁRIO", "NU_PRONTUARIO", {}, {}}, {"NOME", "NO_PACIENTE", {}, {}}, {"SEXO", "TP_SEXO", ExibirSexo, {}}});
    // Descending order puts PACIENTE 2499 first; 2499 is odd, so column 2 shows FEMININO.
    model.run("SELECT * FROM TB_PACIENTE WHERE NO_PACIENTE CONTAINING :T ORDER BY NO_PACIENTE DESC", {{"T", "paciente"}});
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "PRONTUÁRIO");
    EXPECT_EQ(model.index(0, 1).data().toString(), "PACIENTE 2499");
    EXPECT_EQ(model.index(0, 2).data().toString(), "FEMININO");
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 200);

    int batches = 2;
    while (model.canFetchMore({})) {
        model.fetchMore({});
        ++batches;
    }
    EXPECT_EQ(model.rowCount(), 2500);
    // 2500 rows in batches of 100 take 25 batches; the bound allows for one more call that finds
    // nothing.
    EXPECT_LE(batches, 26);
    EXPECT_EQ(model.index(2499, 1).data().toString(), "PACIENTE 0000");
    // In descending order PACIENTE 0007 is at row 2499 - 7 = 2492.
    EXPECT_EQ(model.find("NO_PACIENTE", "PACIENTE 0007"), 2492);

    // Filtering is a new statement; rows committed elsewhere in the meantime are seen.
    auto other = dbs.openMain();
    other->execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('X', 'OUTRO 0001')");
    other->transaction().commit();
    model.run("SELECT * FROM TB_PACIENTE WHERE NO_PACIENTE CONTAINING :T ORDER BY NO_PACIENTE", {{"T", "0001"}});
    // "0001" matches only PACIENTE 0001 and OUTRO 0001; in ascending order "OUTRO" comes first, so
    // PACIENTE 0001 is row 1.
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.index(1, 1).data().toString(), "PACIENTE 0001");

    // A failing statement leaves an empty grid and says why.
    EXPECT_THROW(model.run("SELECT * FROM TB_NAO_EXISTE"), Error);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_TRUE(check.problems().isEmpty()) << check.problems().join('\n').toStdString();
}

TEST_F(QueryModelTest, AMillionRowsOpenWithOnlyTheFirstBatchesRead)
{
    QueryModel model(*conn, 300);
    ModelCheck check(&model); // asks for more rows on every change, as a scrolling view does
    model.run("WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 999) "
              "SELECT A.I * 1000 + B.I AS NUMERO FROM N A CROSS JOIN N B");
    // Each fetch adds a whole 300-row batch, so the count is a multiple of 300, far below the
    // million rows of the cross join.
    const int read = model.rowCount();
    EXPECT_GE(read, 300);
    EXPECT_LE(read, 3000);
    EXPECT_EQ(read % 300, 0);
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "NUMERO");
    EXPECT_EQ(model.index(read - 1, 0).data().toString(), QString::number(read - 1));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(check.problems().isEmpty()) << check.problems().join('\n').toStdString();
}
