/*
 * Tests the window that lists groups of duplicated consolidated records: the grid shows each
 * GrupoDuplicado as one read-only row, and mostrar opens the window modally over a parent, one
 * window at a time.
 */
#include "ui/DataGrid.h"
#include "consistency/FrmDuplicadosConsolidados.h"
#include "support/JanelasModais.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Two groups in field order total, procedure, competence, source, operator; the second group's
// empty source and operator show as blank cells.
const std::vector<GrupoDuplicado> grupos = {
    {3, "0301010030", "202403", "01", "326305"},
    {2, "0301010072", "202403", "", ""},
};

QStringList linha(const QAbstractItemModel& m, int r)
{
    QStringList textos;
    for (int c = 0; c < m.columnCount(); ++c)
        textos << m.index(r, c).data().toString();
    return textos;
}

} // namespace

TEST(DuplicadosJanelaTest, ListaOsGruposSoParaLeituraComOsMotivos)
{
    TFrmDuplicadosConsolidados janela(grupos);
    EXPECT_EQ(janela.windowTitle(), "Os Registros devem ser corrigidos no Cadastro de Atendimento Consolidado");
    // None of these hints is set, so the frame offers no close, minimise, maximise or system menu;
    // Fechar is the only way out.
    EXPECT_FALSE(janela.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    janela.show();
    EXPECT_FALSE(janela.BtnConfirmar->isVisible());
    EXPECT_TRUE(janela.BtnFechar->isVisible());
    EXPECT_TRUE(janela.BtnFechar->isEnabled());
    EXPECT_EQ(janela.BtnFechar->text(), "&Fechar");

    const QAbstractItemModel& m = *janela.GrdDuplicados->model();
    QStringList titulos;
    for (int c = 0; c < m.columnCount(); ++c)
        titulos << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Total", "Procedimento", QString::fromUtf8("Competência"),
                                    QString::fromUtf8("Fonte de Remuneração"), "Operadora"}));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(linha(m, 0), QStringList({"3", "0301010030", "202403", "01", "326305"}));
    EXPECT_EQ(linha(m, 1), QStringList({"2", "0301010072", "202403", "", ""}));
    // Counts and operator right-aligned, the codes between them centred; only the horizontal part
    // of each alignment on the first row is compared.
    const Qt::Alignment alinhamentos[] = {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                          Qt::AlignRight};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Qt::Alignment(m.index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                  alinhamentos[c])
            << c;

    EXPECT_EQ(janela.GrdDuplicados->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Editing is off both in the view and in the model's item flags.
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(janela.GrdDuplicados->selectionBehavior(), QAbstractItemView::SelectRows);

    EXPECT_EQ(janela.GrpMotivos->title(), "Motivos");
    EXPECT_EQ(janela.LblDuplicados->text(), "Os Registros podem estar duplicados.");
    EXPECT_EQ(janela.LblFonteOperadora->text(),
              QString::fromUtf8("Os Registros anteriores a competência 07/2012 não deverão ter a Fonte de Remuneração e "
                                "Operadora preenchidos."));
    EXPECT_TRUE(janela.LblFonteOperadora->isVisible());
}

TEST(DuplicadosJanelaTest, FicaModalAteSerFechada)
{
    QWidget principal;
    int vistas = 0;
    // The handler gets the modal window while it is open; the count returned is expected to be
    // one, so only one window came up.
    const int respondidas = ComJanelasModais<TFrmDuplicadosConsolidados>(
        [&] { TFrmDuplicadosConsolidados::mostrar(grupos, &principal); },
        [&](TFrmDuplicadosConsolidados& janela) {
            vistas = janela.GrdDuplicados->model()->rowCount();
            EXPECT_TRUE(janela.isModal());
            // A second request while it is open brings no second window.
            TFrmDuplicadosConsolidados::mostrar(grupos, &principal);
            EXPECT_EQ(principal.findChildren<TFrmDuplicadosConsolidados*>().size(), 1);
            janela.BtnFechar->click();
        });
    EXPECT_EQ(respondidas, 1);
    EXPECT_EQ(vistas, 2);
    // After Fechar, no window of this type is left under principal.
    EXPECT_TRUE(principal.findChildren<TFrmDuplicadosConsolidados*>().isEmpty());
}
