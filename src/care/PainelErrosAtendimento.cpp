/*
 * Builds a read-only panel that lists, in a bold title and a three-column grid, the consistency
 * errors stored for one care record. Mostrar empties the panel, reads that record's errors through
 * erros_, appends one model row per error and then shows the panel. Esconder hides it and empties
 * both the title and the rows. The constructor ends by hiding it, so the panel appears only once
 * Mostrar has run.
 */
#include "care/PainelErrosAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Colunas comes last, so it counts the columns and gives the model its width.
enum Coluna { Codigo, Mensagem, Complemento, Colunas };

// Rows the panel shows without scrolling: most records break one or two rules.
constexpr int kLinhasVisiveis = 4;

QStandardItem* celula(const QString& texto)
{
    auto* item = new QStandardItem(texto);
    item->setToolTip(texto); // a long message is cut by its column
    return item;
}

} // namespace

PainelErrosAtendimento::PainelErrosAtendimento(TDMQIRO01& dm, QWidget* parent)
    : QWidget(parent), erros_(dm.QIRO01(), dm.QIRO01TABS())
{
    setObjectName(QStringLiteral("PanErros"));
    LbTitulo = new QLabel;
    LbTitulo->setObjectName(QStringLiteral("LbTituloErros"));
    QFont negrito = LbTitulo->font();
    negrito.setBold(true);
    LbTitulo->setFont(negrito);
    LbTitulo->setStyleSheet(QStringLiteral("color: #800000"));

    linhas_ = new QStandardItemModel(0, Colunas, this);
    linhas_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Mensagem"), QStringLiteral("Complemento")});
    GrdErros = new DataGrid;
    GrdErros->setObjectName(QStringLiteral("GrdErros"));
    GrdErros->setModel(linhas_);
    GrdErros->setFocusPolicy(Qt::NoFocus);
    GrdErros->setSelectionMode(QAbstractItemView::NoSelection);
    GrdErros->horizontalHeader()->setSectionsClickable(false);
    GrdErros->setColumnWidth(Codigo, 60);
    GrdErros->setColumnWidth(Complemento, 260);
    GrdErros->horizontalHeader()->setSectionResizeMode(Mensagem, QHeaderView::Stretch);
    // The grid's height is fixed to the header, plus kLinhasVisiveis rows of the default row
    // height, plus the frame on both edges. With four rows visible, a fifth error scrolls instead
    // of growing the panel.
    GrdErros->setFixedHeight(GrdErros->horizontalHeader()->sizeHint().height()
                             + kLinhasVisiveis * GrdErros->verticalHeader()->defaultSectionSize()
                             + 2 * GrdErros->frameWidth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(LbTitulo);
    layout->addWidget(GrdErros);

    QSizePolicy politica = sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    setSizePolicy(politica);
    Esconder();
}

void PainelErrosAtendimento::Mostrar(qint64 atendimento)
{
    // Emptying first keeps errors of the previous record from mixing in. If Ler throws, the panel
    // is left hidden and empty.
    Esconder();
    const std::vector<ErroRelatorioConsistencia> erros = erros_.Ler(atendimento);
    for (const ErroRelatorioConsistencia& e : erros)
        linhas_->appendRow({celula(QString::number(e.codigo)), celula(e.mensagem), celula(e.complemento)});
    LbTitulo->setText(QStringLiteral("ERROS DO ATENDIMENTO Nº %1").arg(atendimento));
    show();
}

void PainelErrosAtendimento::Esconder()
{
    hide();
    LbTitulo->clear();
    linhas_->removeRows(0, linhas_->rowCount());
}
