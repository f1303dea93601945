#pragma once

#include "ui/FrmPadraoProcessar.h"
#include "reports/RelatoriosAtendimento.h"

class GrupoOpcoes;
class GrupoProntuario;
class MaskEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TDMQIRO01;

// "Relatório de Atendimento com Procedimento Generico": the individual care records of a
// competence whose procedure is a generic one, grouped by patient.
class TFrmFiltroAtendimentoProcedimentoGenerico : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmFiltroAtendimentoProcedimentoGenerico(TDMQIRO01& dm, QWidget* parent = nullptr);

    rel::FiltroAtendimentoGenerico Filtro() const;

    QPushButton* BtnOK; // "Emitir"
    MaskEdit* MskCMPT;
    GrupoProntuario* GrProntuario;
    QLineEdit* EdtProntuario;
    QToolButton* BtnPaciente;
    QLabel* LbNomePac;
    GrupoOpcoes* RgInd;
    GrupoOpcoes* RgSaida;
    QLabel* LbAguarde;

public slots:
    void confirmar() override; // BtnOKClick

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    void RgIndClick();

    TDMQIRO01& dm_;
};
