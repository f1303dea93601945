#pragma once

#include "ui/FrmExportarArquivo.h"

class TDMQIRO01;

// "Exportar Paciente": every patient written to the exchange file the user chooses.
class TFrmExportarPaciente : public TFrmExportarArquivo
{
    Q_OBJECT
public:
    explicit TFrmExportarPaciente(TDMQIRO01& dm, QWidget* parent = nullptr);

public slots:
    void exportar() override;

private:
    TDMQIRO01& dm_;
};
