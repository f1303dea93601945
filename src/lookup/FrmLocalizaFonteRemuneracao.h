#pragma once

#include "lookup/FrmLocalizaBase.h"

// Payment sources. The callers decide whether the print panel shows.
class TFrmLocalizaFonteRemuneracao : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaFonteRemuneracao(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::FonteRemuneracao, parent)
    {
    }
};
