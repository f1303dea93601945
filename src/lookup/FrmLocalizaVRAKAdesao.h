#pragma once

#include "lookup/FrmLocalizaBase.h"

// Programme adhesion of establishments (main database). The caller decides whether the print
// panel shows.
class TFrmLocalizaVRAKAdesao : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaVRAKAdesao(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::VrakAdesao, parent)
    {
    }
};
