#pragma once

#include "ui/BaseWindow.h"

class DataGrid;
class QComboBox;
class QLabel;
class QStandardItemModel;
struct LayoutArquivo;

// AJUDA → LAYOUT: the line layouts of the files the program reads and writes, one file at a time,
// shown from the tables its readers and writers use; the shown layout can be saved as a CSV file.
class TFrmLayout : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmLayout(QWidget* parent = nullptr);

    QComboBox* CmbArquivo;
    QLabel* LbResumo;
    DataGrid* GrdCampos;
    QPushButton* BtnSalvar;
    QPushButton* BtnFechar;

    const LayoutArquivo& LayoutMostrado() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mostrar();
    void salvar();

    QStandardItemModel* campos_;
};
