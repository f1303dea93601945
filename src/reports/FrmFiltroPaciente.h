#pragma once

#include "ui/FrmPadraoProcessar.h"
#include "reports/RelatoriosPaciente.h"

class GrupoOpcoes;
class QLineEdit;
class TDMQIRO01;

// "Consulta de Paciente": the patient listing, narrowed by record number, health card and sex.
// "Exibir" previews it; the window stays open for another listing.
class TFrmFiltroPaciente : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmFiltroPaciente(TDMQIRO01& dm, QWidget* parent = nullptr);

    rel::FiltroPaciente Filtro() const;

    QPushButton* BtnOk; // "Exibir"
    QLineEdit* EdtProntuario;
    QLineEdit* EdtQEV;
    GrupoOpcoes* RgSexo;

public slots:
    void confirmar() override; // BtnOkClick

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EdtProntuarioExit();

    TDMQIRO01& dm_;
};
