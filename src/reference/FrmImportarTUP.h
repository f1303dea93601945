#pragma once

#include "ui/FrmPadraoImportar.h"

class QLabel;
class QProgressBar;
class RotuloLink;
class TDMQIRO01;

// "Importar Tabelas PELSOR": the monthly procedure-table archive, its run's log, the member in
// progress with its lines, and the members done.
class TFrmImportarTUP : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmImportarTUP(TDMQIRO01& dm, QWidget* parent = nullptr);

    QLabel* LbInformacao = nullptr;
    RotuloLink* Label2 = nullptr;
    QLabel* Importando_Label = nullptr;
    QPlainTextEdit* MemoHist = nullptr;
    QProgressBar* ProgressoGeral = nullptr; // members done; the base's bar counts the member's lines

    void importar() override;

private:
    void habilitar(bool sim);

    TDMQIRO01& dm_;
};
