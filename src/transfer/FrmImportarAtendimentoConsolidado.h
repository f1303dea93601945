#pragma once

#include "session/DMQIRO01.h"
#include "transfer/FrmImportarTroca.h"

// "Importar Atendimento Consolidado": the consolidated records of an exchange file.
class TFrmImportarAtendimentoConsolidado : public TFrmImportarTroca
{
    Q_OBJECT
public:
    explicit TFrmImportarAtendimentoConsolidado(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmImportarTroca(dm, QStringLiteral("Importar Atendimento Consolidado"), parent)
    {
        setObjectName(QStringLiteral("FrmImportarAtendimentoConsolidado"));
    }

protected:
    ResultadoImportacaoTroca executar(const QString& arquivo, const AcompanhamentoTroca& a) override
    {
        try {
            dm_.AtualizarEstabelecimento();
        } catch (const db::Error&) {
            // The code read at start stands; the import names any trouble with the database itself.
        }
        return ImportacaoAtendimentoConsolidado(dm_.QIRO01(), dm_.QIRO01TABS(), dm_.VrakEstabelecimento).Executar(arquivo, a);
    }
};
