/*
 * Builds the search window base: Selecionar and a result grid's Enter or double-click accept,
 * Fechar rejects, Esc closes. A print panel with a flat printer button and two choices, whole
 * query or selected item, is added to the button panel hidden, and its button calls the virtual
 * imprimir. A notice label floats over the centre while printing, placed again on each resize, and
 * each show fixes the window at its size.
 */
#include "ui/FrmPadraoPesquisa.h"

#include "ui/DataGrid.h"
#include "ui/Glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TFrmPadraoPesquisa::TFrmPadraoPesquisa(QWidget* parent) : BaseWindow(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    setEscCloses(true);

    BtnSelecionar = addButton(QStringLiteral("BtnSelecionar"), QStringLiteral("Selecionar"), {});
    connect(BtnSelecionar, &QPushButton::clicked, this, &QDialog::accept);

    PanCons = new QFrame;
    PanCons->setObjectName(QStringLiteral("PanCons"));
    PanCons->setFrameShape(QFrame::StyledPanel);
    PanCons->setFrameShadow(QFrame::Sunken);
    BtnImpCons = new QToolButton(PanCons);
    BtnImpCons->setObjectName(QStringLiteral("BtnImpCons"));
    BtnImpCons->setAutoRaise(true); // a flat button
    BtnImpCons->setIcon(printerGlyph());
    BtnImpCons->setIconSize(QSize(28, 28));
    BtnImpCons->setToolTip(QStringLiteral("Imprimir"));
    RbTodasCons = new QRadioButton(QStringLiteral("Imprimir - Toda Consulta"), PanCons);
    RbTodasCons->setObjectName(QStringLiteral("RbTodasCons"));
    // Both radios share PanCons as parent, so checking one clears the other; the whole query is
    // the default.
    RbTodasCons->setChecked(true);
    RbIemSel = new QRadioButton(QStringLiteral("Imprimir - Ítem Selecionado"), PanCons);
    RbIemSel->setObjectName(QStringLiteral("RbIemSel"));
    auto* choices = new QVBoxLayout;
    choices->setSpacing(0);
    choices->addWidget(RbTodasCons);
    choices->addWidget(RbIemSel);
    auto* printLayout = new QHBoxLayout(PanCons);
    printLayout->setContentsMargins(4, 0, 6, 0);
    printLayout->addWidget(BtnImpCons);
    printLayout->addLayout(choices);
    addToPanel(PanCons);
    // Hidden after being added to the panel, until a derived window shows it.
    PanCons->hide();
    connect(BtnImpCons, &QToolButton::clicked, this, [this] { imprimir(); });

    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), {}, Side::Right);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // A child of the window outside any layout, so placeNotice alone decides where it sits.
    PanMsg = new QLabel(QStringLiteral("Imprimindo Relatório, Aguarde..."), this);
    PanMsg->setObjectName(QStringLiteral("PanMsg"));
    PanMsg->setAlignment(Qt::AlignCenter);
    PanMsg->setFrameShape(QFrame::Panel);
    PanMsg->setFrameShadow(QFrame::Raised);
    PanMsg->setLineWidth(2);
    PanMsg->setAutoFillBackground(true);
    QFont bold = PanMsg->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    PanMsg->setFont(bold);
    PanMsg->hide();

    resize(640, 460);
}

void TFrmPadraoPesquisa::setResultGrid(DataGrid* grid)
{
    connect(grid, &DataGrid::enterPressed, this, &QDialog::accept);
    connect(grid, &DataGrid::doubleClicked, this, &QDialog::accept);
}

void TFrmPadraoPesquisa::setPrintingNoticeVisible(bool visible)
{
    // Placed again before it shows; repaint paints at once instead of queuing, so the notice
    // appears before the printing holds the thread.
    placeNotice();
    PanMsg->setVisible(visible);
    PanMsg->raise();
    repaint();
}

void TFrmPadraoPesquisa::showEvent(QShowEvent* event)
{
    BaseWindow::showEvent(event);
    // The size reached by the constructor or a derived window becomes fixed, so the user cannot
    // resize it.
    setFixedSize(size());
}

void TFrmPadraoPesquisa::resizeEvent(QResizeEvent* event)
{
    BaseWindow::resizeEvent(event);
    placeNotice();
}

void TFrmPadraoPesquisa::placeNotice()
{
    // At 640 by 460 the notice is 360 by 60 at (140, 200); a window 300 wide gives a notice 260
    // wide at x 20.
    const QSize size(qMin(width() - 40, 360), 60);
    PanMsg->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
