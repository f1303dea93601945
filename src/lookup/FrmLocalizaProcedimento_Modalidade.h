/*
 * Lookup over procedures and the modalities related to each, built on the shared
 * procedure-relation form with the ProcedimentoModalidade member.
 */
#pragma once

#include "lookup/FrmLocalizaProcedimentoRelacao.h"

// Modalities allowed with each procedure.
class TFrmLocalizaProcedimento_Modalidade : public TFrmLocalizaProcedimentoRelacao
{
    Q_OBJECT
public:
    explicit TFrmLocalizaProcedimento_Modalidade(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaProcedimentoRelacao(dm, care::Membro::ProcedimentoModalidade, parent)
    {
    }
};
