#pragma once

#include "session/DMQIRO01.h"
#include "transfer/FrmImportarTroca.h"

// "Importar Paciente": the patients of an exchange file inserted, or updated by record number.
class TFrmImportarPaciente : public TFrmImportarTroca
{
    Q_OBJECT
public:
    explicit TFrmImportarPaciente(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmImportarTroca(dm, QStringLiteral("Importar Paciente"), parent)
    {
        setObjectName(QStringLiteral("FrmImportarPaciente"));
    }

protected:
    ResultadoImportacaoTroca executar(const QString& arquivo, const AcompanhamentoTroca& a) override
    {
        return ImportacaoPaciente(dm_.QIRO01()).Executar(arquivo, a);
    }
};
