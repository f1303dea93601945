#pragma once

#include "session/DMQIRO01.h"
#include "transfer/FrmImportarTroca.h"

// "Importar Atendimento Individualizado": the individual records of an exchange file, with their
// patients and live-birth declarations.
class TFrmImportarAtendimentoIndividualizado : public TFrmImportarTroca
{
    Q_OBJECT
public:
    explicit TFrmImportarAtendimentoIndividualizado(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmImportarTroca(dm, QStringLiteral("Importar Atendimento Individualizado"), parent)
    {
        setObjectName(QStringLiteral("FrmImportarAtendimentoIndividualizado"));
    }

protected:
    ResultadoImportacaoTroca executar(const QString& arquivo, const AcompanhamentoTroca& a) override
    {
        try {
            dm_.AtualizarEstabelecimento();
        } catch (const db::Error&) {
            // The code read at start stands; the import names any trouble with the database itself.
        }
        return ImportacaoAtendimentoIndividualizado(dm_.QIRO01(), dm_.QIRO01TABS(), dm_.VrakEstabelecimento).Executar(arquivo, a);
    }
};
