/*
 * Tests the grid model over an editable copy of patients: clicking a column title orders the rows,
 * repeated clicks flip or resume an ordering, and clearing or reopening returns to the statement's
 * order. The current row follows its record through an ordering, and posted rows move to their
 * place in it. Coded columns show their texts, and a column may supply its own display. Each test
 * ends by asserting that the model tester collected no problems.
 */
#include "rules/Convencoes.h"
#include "editing/CopiasCadastro.h"
#include "editing/EditCopyModel.h"
#include "ModelCheck.h"
#include "support/TestDatabases.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

using namespace db;

namespace {

class EditCopyModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Inserted so that record-number order (CARLOS, ANA, BEATRIZ, DANIEL) differs from name
        // order, which tells the statement's order apart from an ordering by title.
        const char* patients[][3] = {{"1", "CARLOS", "M"}, {"2", "ANA", "F"}, {"3", "BEATRIZ", "F"}, {"4", "DANIEL", "M"}};
        for (const auto& p : patients)
            conn->execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE, TP_SEXO) VALUES (:P, :N, :S)",
                          {{"P", p[0]}, {"N", p[1]}, {"S", p[2]}});
        conn->transaction().commit();
        copy->setStatement("SELECT * FROM TB_PACIENTE ORDER BY NU_PRONTUARIO");
        copy->open();
    }

    QString names() const
    {
        QStringList all;
        for (int r = 0; r < model.rowCount(); ++r)
            all << model.index(r, 1).data().toString();
        return all.join(',');
    }

    QVariant title(int section, int role) const { return model.headerData(section, Qt::Horizontal, role); }

    TestDatabases dbs;
    std::unique_ptr<Connection> conn = dbs.openMain();
    std::unique_ptr<EditCopy> copy = CopiaPaciente(*conn);
    // Each column is a title, the copy's field, an optional display function and an optional
    // calculation from the whole row; the fourth has no field, so its title cannot order.
    EditCopyModel model{*copy,
                        {{"PRONTUÁRIO", "NU_PRONTUARIO", {}, {}},
                         {"NOME DO PACIENTE", "NO_PACIENTE", {}, {}},
                         {"SEXO", "TP_SEXO", {}, {}},
                         {"INICIAL", "", {}, [](const Row& r) { return r["NO_PACIENTE"].toString().left(1); }}}};
    // Declared after the model, so it is built after it and destroyed before it.
    ModelCheck check{&model};
};

} // namespace

TEST_F(EditCopyModelTest, TitleClicksOrderAscendingThenDescendingThenAscending)
{
    EXPECT_EQ(names(), "CARLOS,ANA,BEATRIZ,DANIEL");
    EXPECT_FALSE(title(1, Qt::ForegroundRole).isValid());

    ASSERT_TRUE(model.OrdenarPorTitulo(1));
    EXPECT_EQ(names(), "ANA,BEATRIZ,CARLOS,DANIEL");
    EXPECT_EQ(model.orderedSection(), 1);
    EXPECT_FALSE(model.orderedDescending());
    // The ordered title is blue and bold; another orderable title is dark red with no font set.
    EXPECT_EQ(title(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(title(1, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(title(0, Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    EXPECT_FALSE(title(0, Qt::FontRole).isValid());

    model.OrdenarPorTitulo(1);
    EXPECT_EQ(names(), "DANIEL,CARLOS,BEATRIZ,ANA");
    EXPECT_TRUE(model.orderedDescending());
    model.OrdenarPorTitulo(1);
    EXPECT_EQ(names(), "ANA,BEATRIZ,CARLOS,DANIEL");

    // An ordering that exists but is not in use is taken as it is.
    model.OrdenarPorTitulo(1);
    model.OrdenarPorTitulo(0);
    EXPECT_EQ(names(), "CARLOS,ANA,BEATRIZ,DANIEL");
    EXPECT_EQ(model.orderedSection(), 0);
    // Section 1 was last left descending, so coming back to it keeps DANIEL first instead of
    // flipping.
    model.OrdenarPorTitulo(1);
    EXPECT_EQ(names(), "DANIEL,CARLOS,BEATRIZ,ANA");

    // A calculated column is not ordered.
    EXPECT_FALSE(model.OrdenarPorTitulo(3));
    // The refused click keeps section 1's ordering.
    EXPECT_EQ(model.orderedSection(), 1);

    model.LimparOrdenacao();
    EXPECT_EQ(names(), "CARLOS,ANA,BEATRIZ,DANIEL");
    EXPECT_EQ(model.orderedSection(), -1);
    EXPECT_FALSE(title(1, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(title(1, Qt::FontRole).isValid());
    model.OrdenarPorTitulo(1); // a fresh start after clearing
    EXPECT_EQ(names(), "ANA,BEATRIZ,CARLOS,DANIEL");
    EXPECT_TRUE(check.problems().isEmpty()) << check.problems().join('\n').toStdString();
}

TEST_F(EditCopyModelTest, OrderingKeepsTheCurrentRowAndReloadingReturnsToTheStatementsOrder)
{
    // Row 2 is BEATRIZ in record order; ordered by name she is row 1, and the current row moves
    // with her.
    copy->setCurrentRow(2);
    model.OrdenarPorTitulo(1);
    EXPECT_EQ(copy->value("NO_PACIENTE").toString(), "BEATRIZ");
    EXPECT_EQ(copy->currentRow(), 1);

    // A posted row takes its place in the ordering.
    copy->setValue("NO_PACIENTE", "ZULEICA");
    copy->post();
    // BEATRIZ, renamed ZULEICA, moves from row 1 to the end of the name order.
    EXPECT_EQ(names(), "ANA,CARLOS,DANIEL,ZULEICA");
    copy->append();
    copy->setValue("NU_PRONTUARIO", "5");
    copy->setValue("NO_PACIENTE", "BRUNO");
    copy->post();
    EXPECT_EQ(names(), "ANA,BRUNO,CARLOS,DANIEL,ZULEICA");
    copy->remove();
    EXPECT_EQ(names(), "ANA,CARLOS,DANIEL,ZULEICA");

    copy->open();
    // Nothing was applied, so reading the statement again brings back the four original rows with
    // no ordering.
    EXPECT_EQ(names(), "CARLOS,ANA,BEATRIZ,DANIEL");
    EXPECT_EQ(model.orderedSection(), -1);
    EXPECT_FALSE(title(1, Qt::ForegroundRole).isValid());

    copy->setStatement("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO IS NULL");
    copy->open();
    // With no rows there is nothing to order, so the click is refused and no title is marked.
    EXPECT_FALSE(model.OrdenarPorTitulo(1));
    EXPECT_FALSE(title(1, Qt::ForegroundRole).isValid());
    EXPECT_TRUE(check.problems().isEmpty()) << check.problems().join('\n').toStdString();
}

TEST_F(EditCopyModelTest, CodedColumnsAreShownAndTypedAsTheirTexts)
{
    // Row 0 stores "M", shown as its text; column 3 is the first letter of the name, "A" for ANA.
    EXPECT_EQ(model.index(0, 2).data().toString(), "MASCULINO");
    EXPECT_EQ(model.index(1, 3).data().toString(), "A");

    copy->setText("TP_SEXO", "FEMININO");
    EXPECT_EQ(copy->value("TP_SEXO").toString(), "F");
    EXPECT_EQ(model.index(0, 2).data().toString(), "FEMININO");
    // A text with no code leaves the stored "F" as it was.
    copy->setText("TP_SEXO", "OUTRO");
    EXPECT_EQ(copy->value("TP_SEXO").toString(), "F");

    // A grid column may show the stored value its own way.
    EditCopyModel codes(*copy, {{"SEXO", "TP_SEXO", [](const Value& v) { return "[" + v.toString() + "]"; }, {}}});
    EXPECT_EQ(codes.index(0, 0).data().toString(), "[F]");
    EXPECT_TRUE(check.problems().isEmpty()) << check.problems().join('\n').toStdString();
}
