/*
 * Drives the unified-table import window and the window that lists imported competences through
 * their widgets, with `dm` as the database module both windows share. `presenter` records every
 * message box a click raises, so each step checks its box and then clears the list. The path is
 * walked in order: no file, the 202505 sample, the damaged 202507 sample and then 202506. The
 * competences listed at the end are the result of the loads that succeeded before it.
 */
#include "ui/DataGrid.h"
#include "ui/WindowTesting.h"
#include "reference/FrmConsultaTUPImportada.h"
#include "reference/FrmImportarTUP.h"
#include "support/DataModuleTest.h"
#include "support/JanelasModais.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Joins the compile-time source folder with the sample's file name, which is taken as Latin-1, to
// give the path of an archive under samples/tabela_unificada.
QString amostra(const char* nome)
{
    return QStringLiteral(QIRO_SOURCE_DIR "/samples/tabela_unificada/") + QLatin1String(nome);
}

using JanelaTupTest = DataModuleTest;

} // namespace

TEST_F(JanelaTupTest, LoadsThroughTheWindowAndListsTheCompetences)
{
    TFrmImportarTUP janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Importar Tabelas PELSOR ");
    EXPECT_TRUE(janela.LbInformacao->text().startsWith(
        "O arquivo TabelaUnificada_AAAAMM_vAAMMDDHHMM.ZIP pode ser encontrado no site do PELSOR"));

    janela.BtnImportar->click();
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("ARQUIVO NÃO INFORMADO!")});
    // Cleared so that the size check after the next click counts only the boxes that click raised.
    presenter.boxes.clear();

    janela.EdtArquivo->setText(amostra("TabelaUnificada_202505_v2505101200.zip"));
    janela.BtnImportar->click();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "ARQUIVO IMPORTADO COM SUCESSO!");
    EXPECT_EQ(presenter.boxes[0].title, "SUCESSO");
    EXPECT_TRUE(janela.MemoHist->toPlainText().endsWith(">> FIM: Importado com Sucesso!"));
    // A finished load leaves the overall progress bar full rather than at the position of its last
    // step.
    EXPECT_EQ(janela.ProgressoGeral->value(), janela.ProgressoGeral->maximum());
    EXPECT_EQ(janela.Importando_Label->text(), "Importando ");
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.EdtArquivo->isEnabled());
    presenter.boxes.clear();

    // A bad archive: its box, the memo says where, and the window can try another file.
    janela.EdtArquivo->setText(amostra("TabelaUnificada_202507_v2507101200.zip"));
    janela.BtnImportar->click();
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("ERRO AO FINALIZAR PROCESSO DE IMPORTAÇÃO!")});
    EXPECT_TRUE(janela.MemoHist->toPlainText().contains("ERRO: LINHA 4"));
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    janela.EdtArquivo->setText(amostra("TabelaUnificada_202506_v2506101200.zip"));
    // This second good load gives the listing two competences. The 202507 archive that failed
    // before must add none of its own.
    janela.BtnImportar->click();

    TFrmConsultaTUPImportada consulta(dm);
    ASSERT_TRUE(showActive(consulta));
    EXPECT_EQ(consulta.windowTitle(), "Consultar Tabela de Procedimentos Importadas");
    QStringList mostradas;
    for (int i = 0; i < consulta.GrdCompetencias->model()->rowCount(); ++i)
        mostradas << consulta.GrdCompetencias->model()->index(i, 0).data().toString();
    // 06/2025 is listed before 05/2025 although 202505 was loaded first, so the grid is ordered by
    // competence and not by load order.
    EXPECT_EQ(mostradas, (QStringList{"06/2025", "05/2025"}));
    EXPECT_EQ(consulta.GrdCompetencias->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Competências"));
}

