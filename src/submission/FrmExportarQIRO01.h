#pragma once

#include "app/base/FrmPadraoExportar.h"

class MaskEdit;
class QProgressBar;
class TDMQIRO01;

// "Exportar para o QIRO01": a competence's care records written to a file the user chooses.
class TFrmExportarQIRO01 : public TFrmPadraoExportar
{
    Q_OBJECT
public:
    explicit TFrmExportarQIRO01(TDMQIRO01& dm, QWidget* parent = nullptr);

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
    bool exportando_ = false;
};
