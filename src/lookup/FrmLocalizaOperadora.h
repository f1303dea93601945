#pragma once

#include "lookup/FrmLocalizaBase.h"

// Health-plan operators: opens ordered by name, typing searches by code until the criterion
// changes. The callers decide whether the print panel shows.
class TFrmLocalizaOperadora : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaOperadora(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::Operadora, parent)
    {
    }
};
