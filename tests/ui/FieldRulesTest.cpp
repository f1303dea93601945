/*
 * Checks the leave rules that TFrmPadraoCadastro runs through onLeaving. A rule runs once when the
 * focus moves from its field to another control of the window, and a false result keeps the focus
 * in the field. Moving to Cancelar, Fechar or Localizar runs no rule, nor does hiding or disabling
 * the field or switching to another window. Each test builds a fresh RegisterWithRule and shows it
 * active so that key and mouse events reach the fields.
 */
#include "ui/FrmPadraoCadastro.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "WindowTesting.h"

namespace {

// A register with three fields; the first one has a rule that counts its runs and, when told to,
// refuses the value so that the focus returns to it.
struct RegisterWithRule
{
    TFrmPadraoCadastro window;
    QLineEdit* vrak = new QLineEdit;
    QLineEdit* nome = new QLineEdit;
    QLineEdit* cnpj = new QLineEdit;
    int runs = 0;
    bool refuse = false;

    // The layout on contentArea() reparents the three fields, so they are deleted with window. The
    // rule captures this, so the object must not be copied or moved while the window lives.
    RegisterWithRule()
    {
        auto* layout = new QVBoxLayout(window.contentArea());
        layout->addWidget(vrak);
        layout->addWidget(nome);
        layout->addWidget(cnpj);
        window.onLeaving(vrak, [this] {
            ++runs;
            return !refuse;
        });
    }
};

} // namespace

TEST(FieldRules, RunWhenTheFocusMovesToAnotherField)
{
    struct Case
    {
        const char* how;
        std::function<void(RegisterWithRule&)> leave;
    };
    // Each way of leaving must run the rule exactly once and, because the rule accepts, take the
    // focus off vrak.
    const std::vector<Case> cases{
        {"Tab", [](RegisterWithRule& r) { QTest::keyClick(r.vrak, Qt::Key_Tab); }},
        {"Enter", [](RegisterWithRule& r) { QTest::keyClick(r.vrak, Qt::Key_Return); }},
        {"click", [](RegisterWithRule& r) { QTest::mouseClick(r.cnpj, Qt::LeftButton); }},
        {"button", [](RegisterWithRule& r) { QTest::mouseClick(r.window.BtnNovo, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RegisterWithRule r;
        ASSERT_TRUE(showActive(r.window));
        r.vrak->setFocus();
        c.leave(r);
        EXPECT_EQ(r.runs, 1);
        EXPECT_FALSE(r.vrak->hasFocus());
    }
}

TEST(FieldRules, SkippedWhenGoingToCancelarFecharOrLocalizar)
{
    for (const char* name : {"BtnCancelar", "BtnFechar", "BtnLocalizar"}) {
        SCOPED_TRACE(name);
        RegisterWithRule r;
        ASSERT_TRUE(showActive(r.window));
        r.vrak->setFocus();
        auto* button = r.window.findChild<QPushButton*>(QString::fromLatin1(name));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(r.runs, 0);
    }
    // Focus that only passes over a skipping button does not make the next leave silent.
    RegisterWithRule r;
    ASSERT_TRUE(showActive(r.window));
    r.vrak->setFocus();
    // The focus reaches Cancelar by Tab rather than by a click and then comes back. The later Tab
    // to the next field must still count as a leave.
    r.window.BtnCancelar->setFocus(Qt::TabFocusReason);
    r.vrak->setFocus();
    QTest::keyClick(r.vrak, Qt::Key_Tab);
    EXPECT_EQ(r.runs, 1);
}

TEST(FieldRules, RefusedValueKeepsTheFocusWithoutJudgingTheNextField)
{
    RegisterWithRule r;
    int nomeRuns = 0;
    r.window.onLeaving(r.nome, [&] {
        ++nomeRuns;
        return true;
    });
    r.refuse = true;
    ASSERT_TRUE(showActive(r.window));
    r.vrak->setFocus();
    // With a refusing rule, Enter leaves the focus in vrak, so nome is never entered and its rule
    // does not run.
    QTest::keyClick(r.vrak, Qt::Key_Return);
    EXPECT_EQ(r.runs, 1);
    EXPECT_TRUE(r.vrak->hasFocus());
    EXPECT_EQ(nomeRuns, 0);

    r.refuse = false;
    QTest::keyClick(r.vrak, Qt::Key_Tab);
    EXPECT_EQ(r.runs, 2);
    EXPECT_TRUE(r.nome->hasFocus());
    QTest::keyClick(r.nome, Qt::Key_Tab);
    EXPECT_EQ(nomeRuns, 1);
}

TEST(FieldRules, FieldHiddenOrDisabledByTheWindowIsNotJudged)
{
    for (const bool hide : {true, false}) {
        RegisterWithRule r;
        ASSERT_TRUE(showActive(r.window));
        r.vrak->setFocus();
        // Hiding or disabling the focused field makes Qt move the focus away, and that must not
        // count as leaving.
        if (hide)
            r.vrak->hide();
        else
            r.vrak->setEnabled(false);
        EXPECT_FALSE(r.vrak->hasFocus());
        EXPECT_EQ(r.runs, 0) << (hide ? "hidden" : "disabled");
    }
}

TEST(FieldRules, AnotherWindowTakingTheFocusDoesNotLeaveTheField)
{
    RegisterWithRule r;
    ASSERT_TRUE(showActive(r.window));
    r.vrak->setFocus();
    QWidget other;
    // Activating another window takes the keyboard from vrak without a leave. When the register is
    // activated again, the focus is back in vrak.
    ASSERT_TRUE(showActive(other));
    EXPECT_EQ(r.runs, 0);
    ASSERT_TRUE(showActive(r.window));
    EXPECT_TRUE(r.vrak->hasFocus());
    QTest::keyClick(r.vrak, Qt::Key_Tab);
    EXPECT_EQ(r.runs, 1);
}
