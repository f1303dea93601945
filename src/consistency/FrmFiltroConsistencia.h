#pragma once

#include "ui/FrmPadraoImportar.h"

class MaskEdit;
class QGroupBox;
class TDMQIRO01;

// "Relatório da Verificação de Erro": the error report of a competence typed as MM/YYYY. An
// import-style window that reads no file; "Exibir" previews the report and the window stays open
// for another competence.
class TFrmFiltroConsistencia : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmFiltroConsistencia(TDMQIRO01& dm, QWidget* parent = nullptr);

    QGroupBox* GrCompetencia = nullptr;
    MaskEdit* MskCMPT = nullptr;
    QPushButton* BtnExibir = nullptr;

public slots:
    void exibir(); // BtnExibirClick

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDMQIRO01& dm_;
};

// Previews the error report of the competence (YYYYMM) over `pai`, or says that it has no errors.
// A database error is shown in the application's error box. The verification window prints its
// run's errors through it too.
void ImprimirErrosConsistencia(TDMQIRO01& dm, const QString& competenciaYYYYMM, QWidget* pai);
