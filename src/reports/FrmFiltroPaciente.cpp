/*
 * Builds the patient-listing filter window, which offers record number, QEV and sex, and passes
 * the filter to TQrPaciente::Emitir. The record number is padded with zeros to 12 characters when
 * the field is left, while QEV is taken as typed. No check runs before the listing.
 */
#include "reports/FrmFiltroPaciente.h"

#include "reports/CamposFiltroAtendimento.h"
#include "reports/QrPaciente.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QGroupBox* grupo(const char* nome, const QString& titulo, QLineEdit* campo)
{
    auto* g = new QGroupBox(titulo);
    g->setObjectName(QLatin1String(nome));
    auto* layout = new QHBoxLayout(g);
    layout->addWidget(campo);
    layout->addStretch(1);
    return g;
}

QLineEdit* campo(const char* nome, int tamanho)
{
    auto* c = new QLineEdit;
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(tamanho);
    // Each field gets the width of one digit more than its maximum plus 14 pixels: 13 zeros for
    // the 12-character record number and 16 for the 15-character QEV.
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QString(tamanho + 1, u'0')) + 14);
    return c;
}

} // namespace

TFrmFiltroPaciente::TFrmFiltroPaciente(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmFiltroPaciente"));
    setWindowTitle(QStringLiteral("Consulta de Paciente"));
    BtnOk = BtnConfirmar;
    BtnOk->setText(QStringLiteral("Exibir"));

    EdtProntuario = campo("EdtProntuario", 12);
    EdtQEV = campo("EdtQEV", 15);
    RgSexo = new GrupoOpcoes(QStringLiteral("[ Sexo ]"),
                             {QStringLiteral("TODOS"), QStringLiteral("FEMININO"), QStringLiteral("MASCULINO")},
                             Qt::Horizontal);
    RgSexo->setObjectName(QStringLiteral("RgSexo"));

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* numeros = new QHBoxLayout;
    numeros->addWidget(grupo("GrProntuario", QStringLiteral("[ Prontuário ]"), EdtProntuario));
    numeros->addWidget(grupo("GrQEV", QStringLiteral("[ QEV ]"), EdtQEV));
    layout->addLayout(numeros);
    layout->addWidget(RgSexo);
    layout->addStretch(1);

    // Leaving the record field pads the number, while a blank field stays blank.
    onLeaving(EdtProntuario, [this] {
        EdtProntuarioExit();
        return true;
    });
    resize(460, 230);
}

void TFrmFiltroPaciente::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    EdtProntuario->setFocus();
}

void TFrmFiltroPaciente::EdtProntuarioExit()
{
    const QString numero = EdtProntuario->text().trimmed();
    // For example, "77" becomes "000000000077"; unlike GrupoProntuario, no patient name is looked
    // up here.
    if (!numero.isEmpty())
        EdtProntuario->setText(UFuncoes::CompletarEsquerda(numero, 12, QStringLiteral("0")));
}

rel::FiltroPaciente TFrmFiltroPaciente::Filtro() const
{
    rel::FiltroPaciente f;
    f.prontuario = EdtProntuario->text();
    f.qev = EdtQEV->text();
    f.sexo = rel::SexoFiltro(std::max(RgSexo->ItemIndex(), 0));
    return f;
}

void TFrmFiltroPaciente::confirmar()
{
    TQrPaciente::Emitir(dm_, Filtro(), this);
}
