#pragma once

#include "ui/FrmPadraoRelatorio.h"

// The previewer of the printed reports of a competence (care, patients, indicators, consistency
// errors): maximised, pages zoomed to the window's width.
class TQrPadraoRelatorio : public TFrmPadraoRelatorio
{
    Q_OBJECT

public:
    explicit TQrPadraoRelatorio(const rel::Relatorio& relatorio, QWidget* parent = nullptr);

    static void visualizar(const rel::Relatorio& relatorio, QWidget* parent = nullptr);
};
