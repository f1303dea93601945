/*
 * Declares the modality lookup, which only passes care::Membro::Modalidade to the shared lookup
 * base.
 */
#pragma once

#include "lookup/FrmLocalizaBase.h"

// Modalities, with the print panel.
class TFrmLocalizaModalidade : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaModalidade(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::Modalidade, parent)
    {
    }
};
