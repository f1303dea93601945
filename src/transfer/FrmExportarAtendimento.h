#pragma once

#include "ui/FrmExportarArquivo.h"
#include "transfer/ExportacaoTroca.h"

class TDMQIRO01;

// The care records of one kind and the typed competence written to the exchange file the user
// chooses. The window closes once the export ran; consolidated records repeated in the competence
// are listed instead, and the window stays for another competence.
class TFrmExportarAtendimento : public TFrmExportarArquivo
{
    Q_OBJECT
public:
    TFrmExportarAtendimento(TDMQIRO01& dm, ExportacaoAtendimentos::Tipo tipo, const QString& titulo,
                            QWidget* parent = nullptr);

public slots:
    void exportar() override;

private:
    TDMQIRO01& dm_;
    ExportacaoAtendimentos::Tipo tipo_;
};
