/*
 * Tests for the standard windows and their grid. Each test builds its own windows, fills the
 * content area with the same derived content where needed, shows the window with showActive and
 * stops on ASSERT if that fails. It then drives the window with simulated keys and clicks and
 * checks focus, visibility, dialog results, button states and texts. The four window kinds come
 * from one factory table, so the Enter and Esc rules are checked against every kind in one loop,
 * with SCOPED_TRACE naming the kind on failure.
 */
#include "ui/DataGrid.h"
#include "ui/FrmPadraoCadastro.h"
#include "ui/FrmPadraoExportar.h"
#include "ui/FrmPadraoPesquisa.h"
#include "ui/FrmPadraoProcessar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QHeaderView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "WindowTesting.h"

namespace {

// A derived window's content: two edits with a memo between them and a button of its own.
struct Fields
{
    QLineEdit* first;
    QPlainTextEdit* memo;
    QLineEdit* last;
    QPushButton* own;
};

// The widgets are created without parents and become children of the content area as the layout
// takes them, in the order first, memo, last, own; the Enter test expects focus to follow that
// same order.
Fields addFields(BaseWindow& window)
{
    auto* layout = new QVBoxLayout(window.contentArea());
    Fields f{new QLineEdit, new QPlainTextEdit, new QLineEdit, new QPushButton(QStringLiteral("Outro"))};
    layout->addWidget(f.first);
    layout->addWidget(f.memo);
    layout->addWidget(f.last);
    layout->addWidget(f.own);
    return f;
}

// One row of the window table: the name used in failure traces, a factory giving a fresh window
// per use, and whether Esc on an ordinary field closes that kind.
struct Base
{
    const char* name;
    std::function<std::unique_ptr<BaseWindow>()> make;
    bool escCloses;
};

const std::vector<Base>& bases()
{
    // Built once on first call; of the four kinds only Pesquisa and Exportar close on a plain Esc.
    static const std::vector<Base> all{
        {"Cadastro", [] { return std::make_unique<TFrmPadraoCadastro>(); }, false},
        {"Pesquisa", [] { return std::make_unique<TFrmPadraoPesquisa>(); }, true},
        {"Processar", [] { return std::make_unique<TFrmPadraoProcessar>(); }, false},
        {"Exportar", [] { return std::make_unique<TFrmPadraoExportar>(); }, true},
    };
    return all;
}

} // namespace

TEST(BaseWindows, EnterMovesToTheNextFieldWithoutALineBreak)
{
    for (const Base& base : bases()) {
        SCOPED_TRACE(base.name);
        auto window = base.make();
        const Fields f = addFields(*window);
        int ownClicks = 0;
        QObject::connect(f.own, &QPushButton::clicked, [&] { ++ownClicks; });
        ASSERT_TRUE(showActive(*window));

        f.first->setFocus();
        // Return in a line edit moves focus on instead of being handed to a default button.
        QTest::keyClick(f.first, Qt::Key_Return);
        EXPECT_TRUE(f.memo->hasFocus());
        QTest::keyClicks(f.memo, QStringLiteral("ABC"));
        // The keypad Enter is the second Enter key; in the memo it still moves focus and inserts
        // no line break, so the text stays exactly "ABC".
        QTest::keyClick(f.memo, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("ABC"));
        EXPECT_TRUE(f.last->hasFocus());
        QTest::keyClick(f.last, Qt::Key_Return);
        EXPECT_TRUE(f.own->hasFocus());
        // Reaching the button by Enter only focuses it; the click count must still be zero here.
        EXPECT_EQ(ownClicks, 0);
        // Enter on a focused button presses it.
        QTest::keyClick(f.own, Qt::Key_Return);
        EXPECT_EQ(ownClicks, 1);
        // Neither Enter key closes the window, whatever the kind.
        EXPECT_TRUE(window->isVisible());
    }
}

TEST(BaseWindows, EscClosesOnlyWhereTheWindowAllowsIt)
{
    for (const Base& base : bases()) {
        SCOPED_TRACE(base.name);
        auto window = base.make();
        const Fields f = addFields(*window);
        ASSERT_TRUE(showActive(*window));
        f.first->setFocus();
        QTest::keyClick(f.first, Qt::Key_Escape);
        // A kind that ignores Esc must stay visible; one that honours it hides, and as a dialog it
        // ends with the Rejected result.
        EXPECT_EQ(window->isVisible(), !base.escCloses);
        if (base.escCloses) {
            EXPECT_EQ(window->result(), QDialog::Rejected);
        }
    }
}

TEST(BaseWindows, FieldKeysCloseOnEscAndGoBackOnUp)
{
    TFrmPadraoCadastro window;
    const Fields f = addFields(window);
    // Marks only the last field, on a kind whose plain Esc does nothing, so any close must come
    // from the mark.
    BaseWindow::setFieldKeys(f.last, BaseWindow::EscCloses | BaseWindow::UpGoesBack);
    ASSERT_TRUE(showActive(window));
    f.last->setFocus();
    // Up on the marked field goes back one step in the focus order, to the memo.
    QTest::keyClick(f.last, Qt::Key_Up);
    EXPECT_TRUE(f.memo->hasFocus());
    QTest::keyClick(f.memo, Qt::Key_Escape); // not one of the marked fields
    EXPECT_TRUE(window.isVisible());
    f.last->setFocus();
    QTest::keyClick(f.last, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

namespace {

// The enabled flags of the six buttons in toolbar order plus the new-row flag; the defaulted ==
// compares them member by member.
struct States
{
    bool novo, gravar, cancelar, excluir, localizar, fechar, enteringNewRow;
    bool operator==(const States&) const = default;
};

States statesOf(const TFrmPadraoCadastro& w)
{
    return {w.BtnNovo->isEnabled(),      w.BtnGravar->isEnabled(),    w.BtnCancelar->isEnabled(),
            w.BtnExcluir->isEnabled(),   w.BtnLocalizar->isEnabled(), w.BtnFechar->isEnabled(),
            w.isEnteringNewRow()};
}

// Found by Google Test through argument lookup to print a failing States: six 0/1 digits in field
// order, then the new-row flag.
void PrintTo(const States& s, std::ostream* os)
{
    *os << s.novo << s.gravar << s.cancelar << s.excluir << s.localizar << s.fechar << " new row "
        << s.enteringNewRow;
}

// A register that counts what the base asks of it.
class Register : public TFrmPadraoCadastro
{
public:
    int novos = 0;
    // Calls the base first, then counts, so the count shows each time the base reaches novo
    // through the virtual call, even from inside Gravar.
    void novo() override
    {
        TFrmPadraoCadastro::novo();
        ++novos;
    }
};

} // namespace

TEST(TFrmPadraoCadastro, ButtonsTextsHintsAndStates)
{
    Register window;
    const std::vector<std::tuple<QPushButton*, QString, QString>> buttons{
        {window.BtnNovo, "Novo", "Novo Registro"},
        {window.BtnGravar, "Gravar", "Gravar Inclusão ou Alteração"},
        {window.BtnCancelar, "Cancelar", "Cancelar Operação"},
        {window.BtnExcluir, "Excluir", "Excluir Registro"},
        {window.BtnLocalizar, "Localizar", "Localizar Registro"},
        {window.BtnFechar, "&Fechar", "Fechar Formulário"},
    };
    for (const auto& [button, text, hint] : buttons) {
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(button->toolTip(), hint);
    }
    // The size keeps the whole frame on the small test screen, so the frame's centre can match the
    // centre of the available area.
    window.setCentredOnScreen(true);
    window.resize(700, 500); // the test screen is small
    ASSERT_TRUE(showActive(window));
    EXPECT_EQ(window.frameGeometry().center(), window.screen()->availableGeometry().center());
    // At start every button is enabled except Excluir, and no new row is being entered.
    EXPECT_EQ(statesOf(window), (States{true, true, true, false, true, true, false}));

    // Each step is a button to click, the states expected after the click and the running count of
    // novo calls. Example: Novo gives 1; Gravar leaves the Novo states and raises it to 2;
    // Cancelar restores the browsing states without a call.
    const std::vector<std::tuple<QPushButton*, States, int>> steps{
        {window.BtnNovo, {false, true, true, false, true, true, true}, 1},
        // A save ends in Novo, performed through the derived window.
        {window.BtnGravar, {false, true, true, false, true, true, true}, 2},
        {window.BtnCancelar, {true, false, true, false, true, true, false}, 2},
        {window.BtnNovo, {false, true, true, false, true, true, true}, 3},
        {window.BtnLocalizar, {true, false, true, false, true, true, false}, 3},
        // Excluir, enabled by a derived window, changes no state of its own.
        {window.BtnExcluir, {true, false, true, true, true, true, false}, 3},
    };
    for (const auto& [button, expected, novos] : steps) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The base leaves Excluir disabled in every earlier state, so the test enables it the way
        // a derived window would before clicking.
        if (button == window.BtnExcluir)
            button->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(statesOf(window), expected);
        EXPECT_EQ(window.novos, novos);
    }
    // Fechar is enabled in every state above and hides the window.
    QTest::mouseClick(window.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(TFrmPadraoPesquisa, LayoutAndResults)
{
    QWidget main;
    // The window is centred on this parent, so the parent's size sets the expected centre.
    main.resize(760, 560);
    TFrmPadraoPesquisa window(&main);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pesquisa"));
    EXPECT_EQ(window.BtnSelecionar->text(), QStringLiteral("Selecionar"));
    EXPECT_EQ(window.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(window.RbTodasCons->text(), QStringLiteral("Imprimir - Toda Consulta"));
    EXPECT_EQ(window.RbIemSel->text(), QStringLiteral("Imprimir - Ítem Selecionado"));
    EXPECT_TRUE(window.RbTodasCons->isChecked());
    EXPECT_TRUE(window.BtnImpCons->autoRaise());
    EXPECT_EQ(window.PanMsg->text(), QStringLiteral("Imprimindo Relatório, Aguarde..."));

    ASSERT_TRUE(showActive(main));
    ASSERT_TRUE(showActive(window));
    // The query and message panels start hidden even though their texts are already set.
    EXPECT_FALSE(window.PanCons->isVisible());
    EXPECT_FALSE(window.PanMsg->isVisible());
    EXPECT_EQ(window.frameGeometry().center(), main.frameGeometry().center());
    QTest::mouseClick(window.BtnSelecionar, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Selecionar closed the window, so it is shown again before Fechar is tried.
    ASSERT_TRUE(showActive(window));
    QTest::mouseClick(window.BtnFechar, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(TFrmPadraoPesquisa, EnterOrDoubleClickOnTheGridSelectsEvenInBrowseMode)
{
    // Only column 0 holds items; the rows are told apart by index alone.
    QStandardItemModel model(3, 2);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(QString::number(row)));
    // The second pass hides Selecionar, as in browse mode; Enter and double click on the grid must
    // still accept the window.
    for (const bool browse : {false, true}) {
        TFrmPadraoPesquisa window;
        auto* grid = new DataGrid;
        grid->setModel(&model);
        (new QVBoxLayout(window.contentArea()))->addWidget(grid);
        window.setResultGrid(grid);
        window.BtnSelecionar->setVisible(!browse);
        ASSERT_TRUE(showActive(window));
        grid->setFocus();
        // Row 1 is made current before Return, so the accepted window can be checked to keep that
        // row.
        grid->selectRow(1);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(grid->currentIndex().row(), 1);

        ASSERT_TRUE(showActive(window));
        // Resetting the result means the later Accepted can only come from the double click.
        window.setResult(QDialog::Rejected);
        const QRect cell = grid->visualRect(model.index(2, 0));
        // A double click as the platform delivers it: a press, then the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(grid->currentIndex().row(), 2);
    }
}

TEST(DataGrid, ReadOnlyWholeRowsAndTitleClicks)
{
    QStandardItemModel model(4, 3);
    DataGrid grid;
    grid.setModel(&model);
    // A fresh grid is read-only and selects one whole row at a time, with no extra setup beyond
    // the model.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(grid.alternatingRowColors());
    // First row (an odd row number) white, the next light grey; the selection stays visible.
    EXPECT_EQ(grid.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_NE(grid.palette().color(QPalette::AlternateBase), QColor(Qt::white));
    // The inactive highlight equals the active one, so the selected row keeps its colour when the
    // grid loses focus.
    EXPECT_EQ(grid.palette().color(QPalette::Inactive, QPalette::Highlight),
              grid.palette().color(QPalette::Active, QPalette::Highlight));

    QSignalSpy titles(&grid, &DataGrid::titleClicked);
    ASSERT_TRUE(showActive(grid));
    QHeaderView* header = grid.horizontalHeader();
    // The click lands 5 pixels inside the third title, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // One click gives exactly one titleClicked, whose first argument is the column index, 2.
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toInt(), 2);
}

TEST(TFrmPadraoProcessarExportar, Buttons)
{
    TFrmPadraoProcessar processar;
    EXPECT_EQ(processar.BtnConfirmar->text(), QStringLiteral("Confirmar"));
    EXPECT_EQ(processar.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(processar.BtnFechar->toolTip(), QStringLiteral("Fechar Formulário"));
    TFrmPadraoExportar exportar;
    EXPECT_EQ(exportar.BtnExportar->text(), QStringLiteral("Exportar"));
    EXPECT_EQ(exportar.BtnFechar->text(), QStringLiteral("&Fechar"));
}
