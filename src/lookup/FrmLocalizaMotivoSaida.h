#pragma once

#include "lookup/FrmLocalizaBase.h"

// Discharge reasons, with the print panel.
class TFrmLocalizaMotivoSaida : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaMotivoSaida(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::MotivoSaida, parent)
    {
    }
};
