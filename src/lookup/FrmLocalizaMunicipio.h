#pragma once

#include "lookup/FrmLocalizaBase.h"

// Municipalities (IBGE code, name, state). The callers decide whether the print panel shows.
class TFrmLocalizaMunicipio : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaMunicipio(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::Municipio, parent)
    {
    }
};
