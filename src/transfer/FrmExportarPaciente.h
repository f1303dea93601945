#pragma once

#include "app/base/FrmPadraoExportar.h"

class QProgressBar;
class TDMQIRO01;

// "Exportar Paciente": every patient written to the exchange file the user chooses.
class TFrmExportarPaciente : public TFrmPadraoExportar
{
    Q_OBJECT
public:
    explicit TFrmExportarPaciente(TDMQIRO01& dm, QWidget* parent = nullptr);

    QProgressBar* Gauge1 = nullptr;

public slots:
    void exportar() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TDMQIRO01& dm_;
    bool exportando_ = false;
};
