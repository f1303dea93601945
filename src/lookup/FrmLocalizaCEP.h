#pragma once

#include "lookup/FrmLocalizaBase.h"

// Postal codes with their municipality, always ordered by the municipality's name: the criterion
// only chooses the search column. Reads 300 rows at a time; never prints.
class TFrmLocalizaCEP : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaCEP(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaBase(dm, care::Membro::Cep, parent)
    {
    }

protected:
    care::BaseConsulta baseAbertura() override { return care::BaseCep(conexao()); }
};
