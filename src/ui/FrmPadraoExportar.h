#pragma once

#include "ui/BaseWindow.h"

class QPushButton;

// Base of the export windows: "Exportar" runs the export, "&Fechar" and Esc close.
class TFrmPadraoExportar : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmPadraoExportar(QWidget* parent = nullptr);

    QPushButton* BtnExportar;
    QPushButton* BtnFechar;

public slots:
    virtual void exportar() {}
};
