#pragma once

#include "transfer/FrmExportarAtendimento.h"

// "Exportar Atendimento Consolidado": the consolidated records of a competence, refused while the
// competence repeats a procedure with the same payment source and operator.
class TFrmExportarAtendimentoConsolidado : public TFrmExportarAtendimento
{
    Q_OBJECT
public:
    explicit TFrmExportarAtendimentoConsolidado(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmExportarAtendimento(dm, ExportacaoAtendimentos::Tipo::Consolidado,
                                  QStringLiteral("Exportar Atendimento Consolidado"), parent)
    {
        setObjectName(QStringLiteral("FrmExportarAtendimentoConsolidado"));
    }
};
