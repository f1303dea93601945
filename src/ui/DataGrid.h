#pragma once

#include <QTableView>

// The grid of the lookups, registers and histories: read-only, one whole row selected at a time
// (and still shown when the grid has no focus), rows painted alternately white and light grey.
// A click on a column title is reported for ordering; Enter is reported instead of moving down.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

signals:
    void titleClicked(int column);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
