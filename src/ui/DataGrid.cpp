/*
 * Configures a QTableView as a read-only grid selecting one whole row. It intercepts Enter so the
 * owner can act on the current row through enterPressed.
 */
#include "ui/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false); // Tab leaves the grid like any other field
    setWordWrap(false);
    setSortingEnabled(false); // ordering is the model's (the statement's), asked for by titleClicked

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(0xE3, 0xE3, 0xE3));
    // Copying the active highlight colours into the inactive group keeps the selected row just as
    // visible when focus is elsewhere.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    verticalHeader()->hide();
    // Each row is one text line plus 6 pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sorting stays off, so a clicked column only goes out as the titleClicked signal.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        // The key is accepted and not passed to QTableView, so the current row does not move.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
