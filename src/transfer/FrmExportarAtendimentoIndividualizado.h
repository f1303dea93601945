#pragma once

#include "transfer/FrmExportarAtendimento.h"

// "Exportar Atendimento Individualizado": the individual records of a competence, each with its
// patient and its live-birth declarations.
class TFrmExportarAtendimentoIndividualizado : public TFrmExportarAtendimento
{
    Q_OBJECT
public:
    explicit TFrmExportarAtendimentoIndividualizado(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmExportarAtendimento(dm, ExportacaoAtendimentos::Tipo::Individualizado,
                                  QStringLiteral("Exportar Atendimento Individualizado"), parent)
    {
        setObjectName(QStringLiteral("FrmExportarAtendimentoIndividualizado"));
    }
};
