/*
 * Checks TFrmPadraoImportar through Importacao, a subclass that adds a field of its own and counts
 * calls to importar(). The window shows one tab page at a time. MostrarPagina switches the page
 * and, with it, which buttons are enabled, visible and focused. The browse button asks
 * RecordingPresenter for a file instead of opening a real dialog. Progress and log output go
 * through IniciarProgresso, AvancarProgresso and AdicionarLinha.
 */
#include "ui/FrmPadraoImportar.h"
#include "support/RecordingPresenter.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "WindowTesting.h"

namespace {

// Collects the titles of the visible tabs in tab order. Hidden pages are left out, so a one-page
// state yields a single title.
QStringList abasVisiveis(const TFrmPadraoImportar& janela)
{
    QStringList abas;
    for (int i = 0; i < janela.PagCentral->count(); ++i)
        if (janela.PagCentral->isTabVisible(i))
            abas << janela.PagCentral->tabText(i);
    return abas;
}

// An import window with a field of its own under the progress bar, counting its imports.
class Importacao : public TFrmPadraoImportar
{
public:
    Importacao()
    {
        AdicionarAbaixo(outro);
    }
    void importar() override { ++importacoes; }
    QLineEdit* outro = new QLineEdit;
    int importacoes = 0;
};

} // namespace

TEST(TFrmPadraoImportar, OpensOnTheImportPageWithItsButtons)
{
    Importacao janela;
    const std::vector<std::tuple<QPushButton*, QString, QString>> botoes{
        {janela.BtnImportar, "Importar", ""},
        {janela.BtnSalvar, "Salvar", "Salvar no arquivo"},
        {janela.BtnProtocolo, "Protocolo", ""},
        {janela.BtnFechar, "&Fechar", ""},
    };
    for (const auto& [botao, texto, dica] : botoes) {
        EXPECT_EQ(botao->text(), texto);
        EXPECT_EQ(botao->toolTip(), dica);
    }
    EXPECT_EQ(janela.LbNomeArquivo->text(), "Indique o caminho do arquivo");
    // The title bar has no close button, so Esc and Fechar are the ways out.
    EXPECT_FALSE(janela.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_TRUE(showActive(janela));

    EXPECT_EQ(abasVisiveis(janela), QStringList{"[ Importar ]"});
    EXPECT_EQ(janela.PagCentral->currentWidget(), janela.TabImportar);
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
    EXPECT_TRUE(janela.BtnImportar->isVisible() && janela.BtnImportar->isEnabled());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    EXPECT_EQ(janela.importacoes, 1);
}

TEST(TFrmPadraoImportar, ShowsOnePageAtATime)
{
    Importacao janela;
    ASSERT_TRUE(showActive(janela));

    // On the error page, Salvar is shown and takes the focus while Importar is disabled. Going
    // back to TabImportar undoes each of these.
    janela.MostrarPagina(janela.TabErro);
    EXPECT_EQ(abasVisiveis(janela), QStringList{"[ Erro ]"});
    EXPECT_EQ(janela.PagCentral->currentWidget(), janela.TabErro);
    EXPECT_FALSE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.BtnSalvar->isVisible());
    EXPECT_TRUE(janela.BtnSalvar->hasFocus());
    EXPECT_TRUE(janela.MemoErro->isReadOnly());

    janela.MostrarPagina(janela.TabImportar);
    EXPECT_EQ(abasVisiveis(janela), QStringList{"[ Importar ]"});
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
}

TEST(TFrmPadraoImportar, TheBrowseButtonAsksThePresenterForAZipOrTextFile)
{
    RecordingPresenter presenter;
    Importacao janela;
    ASSERT_TRUE(showActive(janela));
    janela.EdtArquivo->setText("/dados/antigo.zip");

    // The presenter answers the next file dialog with this path. The dialog opens at the field's
    // current text, and the answer is written back with native separators.
    presenter.answerFile("/dados/CEP_Brasil.zip");
    QTest::mouseClick(janela.btnPesqArq, Qt::LeftButton);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0].mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(presenter.dialogs[0].filter, "Documentos Zip (.zip) (*.zip);;Documentos Txt (.txt) (*.txt)");
    EXPECT_EQ(presenter.dialogs[0].initialPath, "/dados/antigo.zip");
    EXPECT_EQ(janela.EdtArquivo->text(), QDir::toNativeSeparators("/dados/CEP_Brasil.zip"));

    // The dialog this time has no answer and counts as cancelled, so the field keeps its path and
    // no message box is shown.
    QTest::mouseClick(janela.btnPesqArq, Qt::LeftButton); // cancelled
    EXPECT_EQ(janela.EdtArquivo->text(), QDir::toNativeSeparators("/dados/CEP_Brasil.zip"));
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST(TFrmPadraoImportar, EnterMovesOnAndEscOrFecharClose)
{
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "Fechar");
        Importacao janela;
        ASSERT_TRUE(showActive(janela));
        QTest::keyClicks(janela.EdtArquivo, "a.zip");
        // Return in the path field moves on to the browse button without touching the text. Keypad
        // Enter in outro also moves the focus on and does not start an import.
        QTest::keyClick(janela.EdtArquivo, Qt::Key_Return);
        EXPECT_EQ(janela.EdtArquivo->text(), "a.zip");
        EXPECT_TRUE(janela.btnPesqArq->hasFocus());
        janela.outro->setFocus();
        QTest::keyClick(janela.outro, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(janela.outro->hasFocus());
        EXPECT_EQ(janela.importacoes, 0);
        EXPECT_TRUE(janela.isVisible());

        if (esc)
            QTest::keyClick(janela.EdtArquivo, Qt::Key_Escape);
        else
            QTest::mouseClick(janela.BtnFechar, Qt::LeftButton);
        EXPECT_FALSE(janela.isVisible());
    }
}

TEST(TFrmPadraoImportar, ProgressEndsFullHoweverOftenItIsPainted)
{
    Importacao janela;
    ASSERT_TRUE(showActive(janela));
    // Each of the 100000 steps is reported. The bar must still end at its maximum, whatever the
    // window paints in between.
    janela.IniciarProgresso(100000);
    EXPECT_EQ(janela.Progresso->maximum(), 100000);
    EXPECT_EQ(janela.Progresso->value(), 0);
    for (qint64 i = 1; i <= 100000; ++i)
        janela.AvancarProgresso(i);
    EXPECT_EQ(janela.Progresso->value(), 100000);

    auto* memo = new QPlainTextEdit;
    janela.AdicionarAbaixo(memo, 1);
    janela.AdicionarLinha(memo, "-> Início");
    // An empty line adds only a line break, so the memo holds the first line followed by one
    // newline.
    janela.AdicionarLinha(memo, "");
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("-> Início\n"));
}
