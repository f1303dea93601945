/*
 * Declares the competence-listing window, which keeps the session's data module by reference and
 * fills its model on every showing.
 */
#pragma once

#include "ui/FrmPadraoProcessar.h"

class DataGrid;
class QStandardItemModel;
class TDMQIRO01;

// The procedure-table competences already loaded, newest first.
class TFrmConsultaTUPImportada : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmConsultaTUPImportada(TDMQIRO01& dm, QWidget* parent = nullptr);

    DataGrid* GrdCompetencias = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A reference: the data module must outlive the window.
    TDMQIRO01& dm_;
    QStandardItemModel* modelo_ = nullptr;
};
