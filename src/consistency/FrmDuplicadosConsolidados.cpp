/*
 * Lists the duplicate groups in a read-only five-column grid, with a fixed box of reasons below
 * it. mostrar is the entry point. A file-scope QPointer remembers the window it has open, so a
 * call made while that window is up only brings it forward. The window lives on mostrar's stack
 * for the length of its modal loop, and the QPointer clears itself when the window is destroyed.
 */
#include "consistency/FrmDuplicadosConsolidados.h"

#include "ui/DataGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null when its object is destroyed, so this never points to a closed window.
QPointer<TFrmDuplicadosConsolidados> aberta;

// Cells cannot be edited, and each one is centred vertically whatever horizontal alignment it is
// given.
QStandardItem* celula(const QString& texto, Qt::Alignment alinhamento)
{
    auto* item = new QStandardItem(texto);
    item->setTextAlignment(alinhamento | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

} // namespace

TFrmDuplicadosConsolidados::TFrmDuplicadosConsolidados(const std::vector<GrupoDuplicado>& grupos, QWidget* parent)
    : TFrmPadraoProcessar(parent)
{
    setObjectName(QStringLiteral("FrmDuplicadosConsolidados"));
    setWindowFlags(kDialogWithoutTitleButtons);
    setWindowTitle(QStringLiteral("Os Registros devem ser corrigidos no Cadastro de Atendimento Consolidado"));
    setModal(true);
    // Nothing is confirmed here; the inherited close button is the way out.
    BtnConfirmar->hide();

    // Parented to the window, so the model is deleted with it. The five columns match the five
    // header labels.
    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Total"), QStringLiteral("Procedimento"),
                                        QStringLiteral("Competência"), QStringLiteral("Fonte de Remuneração"),
                                        QStringLiteral("Operadora")});
    // Rows keep the order of `grupos`. Header clicks are disabled, so the grid cannot re-sort
    // them.
    for (const GrupoDuplicado& g : grupos)
        modelo_->appendRow({celula(QString::number(g.total), Qt::AlignRight),
                            celula(g.procedimento, Qt::AlignHCenter),
                            celula(g.competencia, Qt::AlignHCenter),
                            celula(g.fonte, Qt::AlignHCenter),
                            celula(g.operadora, Qt::AlignRight)});

    GrdDuplicados = new DataGrid;
    GrdDuplicados->setObjectName(QStringLiteral("GrdDuplicados"));
    GrdDuplicados->setModel(modelo_);
    GrdDuplicados->horizontalHeader()->setSectionsClickable(false); // the list has no other order
    GrdDuplicados->setColumnWidth(0, 60);
    GrdDuplicados->setColumnWidth(1, 130);
    GrdDuplicados->setColumnWidth(2, 110);
    GrdDuplicados->setColumnWidth(3, 170);
    GrdDuplicados->setColumnWidth(4, 110);
    // Guarded because an empty list has no row 0 to select.
    if (modelo_->rowCount() > 0)
        GrdDuplicados->selectRow(0);

    GrpMotivos = new QGroupBox(QStringLiteral("Motivos"));
    GrpMotivos->setObjectName(QStringLiteral("GrpMotivos"));
    LblDuplicados = new QLabel(QStringLiteral("Os Registros podem estar duplicados."));
    LblDuplicados->setObjectName(QStringLiteral("LblDuplicados"));
    LblFonteOperadora = new QLabel(QStringLiteral(
        "Os Registros anteriores a competência 07/2012 não deverão ter a Fonte de Remuneração e Operadora preenchidos."));
    LblFonteOperadora->setObjectName(QStringLiteral("LblFonteOperadora"));
    LblFonteOperadora->setWordWrap(true);
    auto* motivos = new QVBoxLayout(GrpMotivos);
    motivos->addWidget(LblDuplicados);
    motivos->addWidget(LblFonteOperadora);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(GrdDuplicados, 1);
    layout->addWidget(GrpMotivos);

    resize(640, 420);
}

TFrmDuplicadosConsolidados::~TFrmDuplicadosConsolidados() = default;

// A second call made while a window is open raises that window instead of building another.
void TFrmDuplicadosConsolidados::mostrar(const std::vector<GrupoDuplicado>& grupos, QWidget* parent)
{
    if (aberta) {
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    // The window lives on this stack. exec blocks until it is closed, then the window is destroyed
    // on return and `aberta` turns null.
    TFrmDuplicadosConsolidados janela(grupos, parent);
    // Set before exec, so a call arriving during the modal loop finds it.
    aberta = &janela;
    janela.exec();
}
