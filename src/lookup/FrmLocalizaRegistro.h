#pragma once

#include "lookup/FrmLocalizaBase.h"

// Registration instruments, with the print panel.
class TFrmLocalizaRegistro : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaRegistro(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::Registro, parent)
    {
    }
};
