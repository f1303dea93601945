#pragma once

#include "ui/FrmPadraoProcessar.h"
#include "reports/RelatoriosAtendimento.h"

class GrupoOpcoes;
class GrupoProntuario;
class MaskEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TDMQIRO01;

// "Relatório de Atendimento": the care report of a competence, consolidated or individual, with its
// filters and order. "Emitir" previews it; the window stays open for another report.
class TFrmFiltroAtendimento : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmFiltroAtendimento(TDMQIRO01& dm, QWidget* parent = nullptr);

    // The choices of the controls, as the report takes them.
    rel::FiltroAtendimento Filtro() const;

    QPushButton* BtnOK; // "Emitir"
    MaskEdit* MskCMPT;
    GrupoOpcoes* RgTipoAtendimento;
    GrupoProntuario* GrProntuario;
    QLineEdit* EdtProntuario;
    QToolButton* BtnPaciente;
    QLabel* LbNomePac;
    GrupoOpcoes* RgInd;
    GrupoOpcoes* RgSaida;
    QComboBox* CbFonte;
    QStackedWidget* PgOrdem;
    GrupoOpcoes* RgOrdemConsolidado;
    GrupoOpcoes* RgOrdemIndividualizado;

public slots:
    void confirmar() override; // BtnOKClick

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    void RgTipoAtendimentoClick();
    void RgIndClick();

    TDMQIRO01& dm_;
};
