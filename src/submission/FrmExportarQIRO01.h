#pragma once

#include "ui/FrmExportarArquivo.h"

class TDMQIRO01;

// "Exportar para o QIRO01": a competence's care records written to a file the user chooses.
class TFrmExportarQIRO01 : public TFrmExportarArquivo
{
    Q_OBJECT
public:
    explicit TFrmExportarQIRO01(TDMQIRO01& dm, QWidget* parent = nullptr);

public slots:
    void exportar() override;

private:
    TDMQIRO01& dm_;
};
