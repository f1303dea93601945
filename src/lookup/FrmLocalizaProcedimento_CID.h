/*
 * Lookup over procedures and the CIDs related to each, built on the shared procedure-relation form
 * with the ProcedimentoCid member.
 */
#pragma once

#include "lookup/FrmLocalizaProcedimentoRelacao.h"

// CIDs allowed with each procedure.
class TFrmLocalizaProcedimento_CID : public TFrmLocalizaProcedimentoRelacao
{
    Q_OBJECT
public:
    explicit TFrmLocalizaProcedimento_CID(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmLocalizaProcedimentoRelacao(dm, care::Membro::ProcedimentoCid, parent)
    {
    }
};
