#pragma once

#include "ui/FrmPadraoImportar.h"

class MaskEdit;
class QGroupBox;
class QRadioButton;
class TDMQIRO01;

// "Remover Competência": deletes the care records of one competence (all, the consolidated or the
// individual ones, these optionally of one modality), so that it can be typed or imported again.
// An import-style window whose action button is "Excluir"; it reads no file.
class TFrmRemoverCMPT : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmRemoverCMPT(TDMQIRO01& dm, QWidget* parent = nullptr);

    MaskEdit* EdtCompetencia = nullptr;
    QRadioButton* RbTodos = nullptr;
    QRadioButton* RbConsolidado = nullptr;
    QRadioButton* RbIndividualizado = nullptr;
    QGroupBox* GrpModalidade = nullptr;
    QRadioButton* RbTodas = nullptr;
    QRadioButton* RbAmbulatorial = nullptr;
    QRadioButton* RbHospitalar = nullptr;

public slots:
    void importar() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDMQIRO01& dm_;
};
