#pragma once

#include "ui/BaseWindow.h"

class QPushButton;

// Base of the filter and processing windows (consistency run, report filters): "Confirmar" runs
// the window's work, "&Fechar" closes; Esc does nothing.
class TFrmPadraoProcessar : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmPadraoProcessar(QWidget* parent = nullptr);

    QPushButton* BtnConfirmar;
    QPushButton* BtnFechar;

public slots:
    virtual void confirmar() {}
};
