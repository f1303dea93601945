/*
 * Checks the report preview windows on relatorioDeExemplo(). TFrmPadraoRelatorio opens normal with
 * the whole page fitted, and TQrPadraoRelatorio opens maximized and fitted to the page width.
 * Navigation and saving go through QActions found by object name. Saving asks RecordingPresenter
 * for a path and reports failures through it as message boxes.
 */
#include "ui/FrmPadraoRelatorio.h"
#include "support/PdfTexto.h"
#include "ui/QrPadraoRelatorio.h"
#include "print/RelatorioExemplo.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fires a window action by its object name. The ASSERT ends only this helper and not the test, so
// a missing action is reported and the caller goes on.
void acionar(QWidget& janela, const char* acao)
{
    QAction* a = janela.findChild<QAction*>(acao);
    ASSERT_NE(a, nullptr) << acao;
    a->trigger();
}

} // namespace

TEST(FrmPadraoRelatorio, JanelaNormalComPaginaInteira)
{
    TFrmPadraoRelatorio janela(relatorioDeExemplo());
    EXPECT_FALSE(janela.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(janela.previa()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(janela.windowTitle(), "Relatório de Atendimentos por Fonte");
}

TEST(FrmPadraoRelatorio, QrAbreMaximizadaNaLarguraDaPagina)
{
    TQrPadraoRelatorio janela(relatorioDeExemplo());
    EXPECT_TRUE(janela.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(janela.previa()->zoomMode(), QPrintPreviewWidget::FitToWidth);

    // Fitted to a larger window, the view still starts at the top of the first page.
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // Lets the preview apply its fit to the larger window before the page and the scroll position
    // are read.
    QApplication::processEvents();
    EXPECT_EQ(janela.previa()->currentPage(), 1);
    EXPECT_LE(janela.previa()->findChild<QGraphicsView*>()->verticalScrollBar()->value(), 0);
}

TEST(FrmPadraoRelatorio, NavegaPelasPaginas)
{
    TFrmPadraoRelatorio janela(relatorioDeExemplo());
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // The sample report needs at least three pages for first, next and last to be distinct pages.
    const int total = janela.previa()->pageCount();
    ASSERT_GE(total, 3);
    auto* pagina = janela.findChild<QLabel*>("pagina");
    EXPECT_EQ(pagina->text().toStdString(), QStringLiteral("Página 1 de %1").arg(total).toStdString());
    EXPECT_FALSE(janela.findChild<QAction*>("acaoAnterior")->isEnabled());

    acionar(janela, "acaoProxima");
    QApplication::processEvents();
    EXPECT_EQ(janela.previa()->currentPage(), 2);
    acionar(janela, "acaoUltima");
    QApplication::processEvents();
    EXPECT_EQ(janela.previa()->currentPage(), total);
    EXPECT_EQ(pagina->text().toStdString(), QStringLiteral("Página %1 de %1").arg(total).toStdString());
    EXPECT_FALSE(janela.findChild<QAction*>("acaoProxima")->isEnabled());
    acionar(janela, "acaoPrimeira");
    QApplication::processEvents();
    EXPECT_EQ(janela.previa()->currentPage(), 1);
}

TEST(FrmPadraoRelatorio, SalvarPdfPeloDialogoDeArquivo)
{
    TempFolder pasta;
    RecordingPresenter presenter;
    TFrmPadraoRelatorio janela(relatorioDeExemplo());
    // The presenter answers the save dialog with a file inside the temporary folder.
    const QString arquivo = pasta.file("relatorio.pdf");
    presenter.answerFile(arquivo);

    acionar(janela, "acaoSalvarPdf");

    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(presenter.dialogs[0].filter, "Arquivo PDF (*.pdf)");
    EXPECT_EQ(presenter.dialogs[0].defaultSuffix, "pdf");
    EXPECT_TRUE(presenter.boxes.empty());
    const QStringList paginas = pdf::paginas(arquivo);
    ASSERT_GE(paginas.size(), 3);
    // Index 1 is the second page, whose text carries its own page number.
    EXPECT_TRUE(paginas[1].contains("PAG.: 2"));
}

TEST(FrmPadraoRelatorio, SalvarPdfCanceladoOuImpossivel)
{
    TempFolder pasta;
    RecordingPresenter presenter;
    TQrPadraoRelatorio janela(relatorioDeExemplo());

    // Without an answer the dialog is cancelled, so no file appears and no box is shown.
    acionar(janela, "acaoSalvarPdf"); // dialog cancelled: nothing written, nothing said
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());

    // The path lies under a regular file, so the PDF cannot be created. Exactly one error box with
    // only an Ok button reports it, with the path in native separators.
    const QString impossivel = pasta.write("arquivo-comum", "x") + "/relatorio.pdf";
    presenter.answerFile(impossivel);
    acionar(janela, "acaoSalvarPdf");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "ERRO");
    EXPECT_EQ(presenter.boxes[0].text.toStdString(),
              QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO %1!").arg(QDir::toNativeSeparators(impossivel)).toStdString());
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(presenter.boxes[0].buttons, std::vector<MessageButton>{MessageButton::Ok});
}
