/*
 * Lookup over procedures and the registration instruments related to each, built on the shared
 * procedure-relation form with the ProcedimentoRegistro member.
 */
#pragma once

#include "lookup/FrmLocalizaProcedimentoRelacao.h"

// Registration instruments allowed with each procedure.
class TFrmLocalizaProcedimento_Registro : public TFrmLocalizaProcedimentoRelacao
{
    Q_OBJECT
public:
    explicit TFrmLocalizaProcedimento_Registro(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaProcedimentoRelacao(dm, care::Membro::ProcedimentoRegistro, parent)
    {
    }
};
