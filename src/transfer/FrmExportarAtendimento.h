#pragma once

#include "app/base/FrmPadraoExportar.h"
#include "transfer/ExportacaoTroca.h"

class MaskEdit;
class QProgressBar;
class TDMQIRO01;

// The care records of one kind and the typed competence written to the exchange file the user
// chooses. The window closes once the export ran; consolidated records repeated in the competence
// are listed instead, and the window stays for another competence.
class TFrmExportarAtendimento : public TFrmPadraoExportar
{
    Q_OBJECT
public:
    TFrmExportarAtendimento(TDMQIRO01& dm, ExportacaoAtendimentos::Tipo tipo, const QString& titulo,
                            QWidget* parent = nullptr);

    MaskEdit* MskCMPT = nullptr;
    QProgressBar* Gauge1 = nullptr;

public slots:
    void exportar() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void habilitar(bool sim);

    TDMQIRO01& dm_;
    ExportacaoAtendimentos::Tipo tipo_;
    bool exportando_ = false;
};
