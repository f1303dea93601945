/*
 * A window listing, in a one-column read-only grid, the procedure-table competences found in the
 * tables database. The list is rebuilt from the database each time the window is shown, so a load
 * finished in the meantime appears on the next opening. The confirm button is hidden because the
 * window only shows.
 */
#include "reference/FrmConsultaTUPImportada.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "data/DbError.h"
#include "reference/ImportarTabelaUnificada.h"
#include "rules/UFuncoes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

TFrmConsultaTUPImportada::TFrmConsultaTUPImportada(TDMQIRO01& dm, QWidget* parent)
    : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmConsultaTUPImportada"));
    setWindowTitle(QStringLiteral("Consultar Tabela de Procedimentos Importadas"));
    BtnConfirmar->hide();
    modelo_ = new QStandardItemModel(0, 1, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Competências")});
    GrdCompetencias = new DataGrid;
    GrdCompetencias->setObjectName(QStringLiteral("GrdCompetencias"));
    GrdCompetencias->setModel(modelo_);
    GrdCompetencias->horizontalHeader()->setStretchLastSection(true);
    GrdCompetencias->horizontalHeader()->setSectionsClickable(false);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(GrdCompetencias);
    resize(320, 420);
}

void TFrmConsultaTUPImportada::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    // Clearing first keeps a second showing from appending the same competences again.
    modelo_->removeRows(0, modelo_->rowCount());
    try {
        for (const QString& c : CompetenciasTabelaUnificada(dm_.QIRO01TABS())) {
            // A value stored year then month, e.g. 202403, becomes 03/2024: characters 4-5, a
            // slash, then the first four.
            auto* item = new QStandardItem(c.mid(4, 2) + u'/' + c.left(4));
            item->setTextAlignment(Qt::AlignCenter);
            item->setEditable(false);
            modelo_->appendRow(item);
        }
    } catch (const db::Error& e) {
        // A database failure shows an error box and keeps whatever rows were appended before it.
        UFuncoes::Erro(e.text());
    }
    // The first row is selected only when there is one; an empty table leaves nothing selected.
    if (modelo_->rowCount() > 0)
        GrdCompetencias->selectRow(0);
}
