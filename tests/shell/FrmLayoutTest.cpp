/*
 * Tests the window that lists every file layout of the program and shows the chosen one's fields
 * in a grid, and the button that saves the shown layout as a CSV file. Choosing an entry in
 * CmbArquivo drives everything else: LayoutMostrado, the grid's rows and the LbResumo summary all
 * follow it. Grid rows are compared with TabelaLayout::Linha, so the window and that table
 * function must agree cell for cell. Saving goes through RecordingPresenter, which answers the
 * save dialog with queued paths and records each message box, while TempFolder holds the written
 * file.
 */
#include "ui/DataGrid.h"
#include "shell/FrmLayout.h"
#include "shell/TabelaLayout.h"
#include "files/LayoutsArquivos.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include "ui/WindowTesting.h"

namespace {

// Reads one grid row as display text, column by column, through the model's default role; the
// column count comes from the model, so new columns are picked up without changing this helper.
QStringList linhaDaGrade(const DataGrid& grade, int linha)
{
    QStringList celulas;
    for (int coluna = 0; coluna < grade.model()->columnCount(); ++coluna)
        celulas << grade.model()->index(linha, coluna).data().toString();
    return celulas;
}

} // namespace

// Every file the program reads or writes is listed, and the grid shows its table field by field:
// the positions the readers and writers take.
TEST(TFrmLayout, ShowsTheTableOfEachFile)
{
    TFrmLayout janela;
    EXPECT_EQ(janela.windowTitle(), "Layout dos Arquivos");
    ASSERT_EQ(janela.CmbArquivo->count(), int(Layouts::Todos.size()));
    for (int i = 0; i < janela.CmbArquivo->count(); ++i) {
        janela.CmbArquivo->setCurrentIndex(i);
        const LayoutArquivo& layout = *Layouts::Todos[i];
        EXPECT_EQ(&janela.LayoutMostrado(), &layout);
        EXPECT_EQ(janela.CmbArquivo->currentText(), TextoLayout(layout.titulo));
        // Stops the test before the row loop indexes campos out of range, and streams the layout's
        // title so a failure says which layout it was.
        ASSERT_EQ(janela.GrdCampos->model()->rowCount(), int(layout.campos.size())) << layout.titulo;
        for (int linha = 0; linha < int(layout.campos.size()); ++linha)
            EXPECT_EQ(linhaDaGrade(*janela.GrdCampos, linha), TabelaLayout::Linha(layout.campos[linha]));
        // The summary must state the layout's total width, for example "609 posições" for the
        // production import line.
        EXPECT_TRUE(janela.LbResumo->text().contains(QStringLiteral("%1 posições").arg(layout.largura())));
    }
    QStringList titulos;
    for (int coluna = 0; coluna < janela.GrdCampos->model()->columnCount(); ++coluna)
        titulos << janela.GrdCampos->model()->headerData(coluna, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Campo", "Início", "Tamanho", "Preenchimento", "Descrição"}));

    // The production import line: the patient's name where the import reads it.
    janela.CmbArquivo->setCurrentIndex(2);
    // The 22nd field starts at position 206 and is 70 long, so it covers positions 206 to 275.
    EXPECT_EQ(linhaDaGrade(*janela.GrdCampos, 21),
              (QStringList{"Nome do paciente", "206", "70", "brancos à direita", "Lido em maiúsculas sem acentos"}));
    EXPECT_EQ(janela.LbResumo->text(), QString::fromUtf8("Arquivo texto, uma linha por atendimento, sem cabeçalho — "
                                                         "609 posições por linha; atendimento consolidado: posições 1 a 38"));
}

TEST(TFrmLayout, KeyboardChoosesTheFileMovesThroughTheWindowAndEscCloses)
{
    TFrmLayout janela;
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.CmbArquivo->hasFocus());
    // Down moves from the first entry to the next, which must be Remessa.
    QTest::keyClick(janela.CmbArquivo, Qt::Key_Down);
    EXPECT_EQ(&janela.LayoutMostrado(), &Layouts::Remessa);
    EXPECT_EQ(janela.GrdCampos->model()->rowCount(), int(Layouts::Remessa.campos.size()));

    QStringList ordem;
    // Three Tabs from the combo record the focus chain, one widget name per step.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordem << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(ordem, (QStringList{"GrdCampos", "BtnSalvar", "BtnFechar"}));
    // The grid only shows the layout and never edits it.
    EXPECT_EQ(janela.GrdCampos->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Escape reaches the window even when it is sent to the grid, and closes it.
    QTest::keyClick(janela.GrdCampos, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST(TFrmLayout, SavesTheShownLayoutAsCsvInWindows1252)
{
    RecordingPresenter presenter;
    TempFolder pasta;
    TFrmLayout janela;
    janela.CmbArquivo->setCurrentIndex(7); // consolidated exchange file

    // Queues one path; the first click's save dialog consumes it.
    presenter.answerFile(pasta.file("consolidado.csv"));
    janela.BtnSalvar->click();
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_TRUE(presenter.dialogs[0].initialPath.endsWith(
        QString::fromUtf8("Layout - Atendimento Consolidado (exportação e importação).csv")));
    // A successful save shows the success message and nothing else.
    EXPECT_EQ(presenter.texts(), QStringList{"LAYOUT SALVO COM SUCESSO!"});
    QFile salvo(pasta.file("consolidado.csv"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    const QByteArray bytes = salvo.readAll();
    const QString texto = QStringDecoder("windows-1252").decode(bytes);
    // Every line, the last one included, ends in CRLF, so splitting leaves one empty string after
    // the final field: 1 title line plus 7 fields plus 1 empty string gives 9.
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 1 + 7 + 1); // titles, the fields, and the end of the last line
    // Checked on the raw bytes, before decoding, so the accented titles must be written in the
    // single-byte encoding and not as UTF-8.
    EXPECT_TRUE(bytes.startsWith("Campo;In\xed" "cio;Tamanho;Preenchimento;Descri\xe7\xe3o\r\n"));
    // A description that holds quotes is quoted in CSV form: the value "C" with its quotes becomes
    // """C""".
    EXPECT_EQ(linhas[1], "Tipo de atendimento;1;1;largura exata;\"\"\"C\"\"\"");
    // The sixth field, Fonte de remuneração, starts at position 28 and takes 2 positions.
    EXPECT_EQ(linhas[6], QString::fromUtf8("Fonte de remuneração;28;2;zeros à esquerda;Código da fonte de remuneração"));
    EXPECT_EQ(linhas[8], "");

    // Cancelled: nothing written, nothing said; a folder that is not there: the reason.
    presenter.boxes.clear();
    janela.BtnSalvar->click();
    EXPECT_TRUE(presenter.boxes.empty());
    // The folder of this path does not exist, so the write fails and a single ERRO box starts with
    // the fixed sentence, followed by the reason after a CRLF.
    presenter.answerFile(pasta.file("nao-existe/layout.csv"));
    janela.BtnSalvar->click();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "ERRO");
    EXPECT_TRUE(presenter.boxes[0].text.startsWith(QString::fromUtf8("NÃO FOI POSSÍVEL SALVAR O LAYOUT!\r\n")));
}
