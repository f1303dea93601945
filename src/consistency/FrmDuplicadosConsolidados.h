#pragma once

#include "ui/FrmPadraoProcessar.h"
#include "consistency/DuplicadosConsolidados.h"

#include <vector>

class DataGrid;
class QGroupBox;
class QLabel;
class QStandardItemModel;

// The consolidated records that share procedure, payment source and operator in a competence,
// listed so the user knows what to correct in the consolidated register. Nothing here is
// processed: the confirm button is hidden and "&Fechar" is the only action.
class TFrmDuplicadosConsolidados : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmDuplicadosConsolidados(const std::vector<GrupoDuplicado>& grupos, QWidget* parent = nullptr);
    ~TFrmDuplicadosConsolidados() override;

    // Shows the groups modally and returns when the window is closed. One window at a time: while
    // one is open a second call only brings it forward.
    static void mostrar(const std::vector<GrupoDuplicado>& grupos, QWidget* parent);

    DataGrid* GrdDuplicados = nullptr;
    QGroupBox* GrpMotivos = nullptr;
    QLabel* LblDuplicados = nullptr;
    QLabel* LblFonteOperadora = nullptr;

private:
    QStandardItemModel* modelo_ = nullptr;
};
