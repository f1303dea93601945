#pragma once

#include "ui/FrmPadraoProcessar.h"

class MaskEdit;
class QLabel;
class TDMQIRO01;

// "Relatório de Indicadores": the indicator sheet of the competence typed. "Emitir" previews it;
// the window stays open for another competence.
class TFrmFiltroPacienteDia : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmFiltroPacienteDia(TDMQIRO01& dm, QWidget* parent = nullptr);

    QPushButton* BtnOK;  // "Emitir"
    QPushButton* BtnSair; // "&Fechar"
    QLabel* LbCompetencia;
    MaskEdit* MskCMPT;

public slots:
    void confirmar() override; // BtnOKClick

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDMQIRO01& dm_;
};
