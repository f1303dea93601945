#pragma once

#include "ui/BaseWindow.h"

class DataGrid;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// Base of the lookup windows and of the configuration window. "Selecionar" closes with OK,
// "&Fechar" and Esc with Cancel; the caller reads the chosen row only after OK. The print panel
// (PanCons) is hidden until a member or its caller shows it; the notice PanMsg is shown while a
// listing is being prepared. The window keeps the size it opens with.
class TFrmPadraoPesquisa : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmPadraoPesquisa(QWidget* parent = nullptr);

    // Enter and a double click on a row of the result grid select it, also when "Selecionar" is
    // hidden (browse mode).
    void setResultGrid(DataGrid* grid);

    QPushButton* BtnSelecionar;
    QPushButton* BtnFechar;
    QFrame* PanCons;
    QToolButton* BtnImpCons;
    QRadioButton* RbTodasCons;
    QRadioButton* RbIemSel;
    QLabel* PanMsg;

public slots:
    virtual void imprimir() {}

protected:
    // Shows or hides "Imprimindo Relatório, Aguarde..." and repaints at once, since the listing is
    // prepared in the window's own thread.
    void setPrintingNoticeVisible(bool visible);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeNotice();
};
