/*
 * Builds the indicators-report window, which asks only for a competence and, once its own check
 * accepts it, passes it to TQrPacienteDia::Emitir.
 */
#include "reports/FrmFiltroPacienteDia.h"

#include "ui/MaskEdit.h"
#include "reports/QrPacienteDia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFiltroPacienteDia::TFrmFiltroPacienteDia(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmFiltroPacienteDia"));
    setWindowTitle(QStringLiteral("Relatório de Indicadores"));
    BtnOK = BtnConfirmar;
    BtnOK->setText(QStringLiteral("Emitir"));
    BtnSair = BtnFechar;

    MskCMPT = CampoCompetencia();
    LbCompetencia = new QLabel(QStringLiteral("Informe a competência:"));
    LbCompetencia->setObjectName(QStringLiteral("LbCompetencia"));
    LbCompetencia->setBuddy(MskCMPT);

    auto* linha = new QHBoxLayout;
    linha->addWidget(LbCompetencia);
    linha->addWidget(MskCMPT);
    linha->addStretch(1);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(linha);
    layout->addStretch(1);
    resize(380, 150);
}

void TFrmFiltroPacienteDia::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    MskCMPT->setFocus();
}

void TFrmFiltroPacienteDia::confirmar()
{
    // This window uses the indicators' own competence check instead of CompetenciaAceita, but it
    // shows the warning and returns focus to the field in the same way.
    const UFuncoes::Aviso aviso = rel::VerificarCompetenciaIndicadores(MskCMPT->text());
    if (!aviso.vazio()) {
        UFuncoes::Mostrar(aviso);
        MskCMPT->setFocus();
        return;
    }
    // The field's text is passed exactly as it was checked above.
    TQrPacienteDia::Emitir(dm_, MskCMPT->text(), this);
}
