#pragma once

#include "ui/FrmPadraoImportar.h"

class QLabel;
class TDMQIRO01;

// "Importar Arquivo .VYX": the establishment file of a competence replaces its care records.
class TFrmImportarArquivoVYX : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmImportarArquivoVYX(TDMQIRO01& dm, QWidget* parent = nullptr);

    QLabel* LbAtencao = nullptr;

public slots:
    void importar() override;

private:
    TDMQIRO01& dm_;
};
