/*
 * Builds the window for the generic-procedure care report, which offers competence, record number,
 * modality and, for Hospitalar, the discharge date. confirmar checks the competence, then disables
 * Emitir and shows a waiting note while the report is prepared and previewed through
 * EmitirRelatorio, and re-enables the button afterwards. Unlike the care-report window, it has no
 * type, source or order choices.
 */
#include "reports/FrmFiltroAtendimentoProcedimentoGenerico.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "print/CabecalhoRelatorio.h"
#include "reports/CamposFiltroAtendimento.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmFiltroAtendimentoProcedimentoGenerico::TFrmFiltroAtendimentoProcedimentoGenerico(TDMQIRO01& dm, QWidget* parent)
    : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmFiltroAtendimentoProcedimentoGenerico"));
    setWindowTitle(QStringLiteral("Relatório de Atendimento com Procedimento Generico"));
    BtnOK = BtnConfirmar;
    BtnOK->setText(QStringLiteral("Emitir"));

    QGroupBox* competencia = GrupoCompetencia(MskCMPT);
    GrProntuario = new GrupoProntuario(dm_);
    EdtProntuario = GrProntuario->EdtProntuario;
    BtnPaciente = GrProntuario->BtnPaciente;
    LbNomePac = GrProntuario->LbNomePac;
    RgInd = new GrupoOpcoes(QStringLiteral("[ Tipo da Modalidade ]"),
                            {QStringLiteral("Todos"), QStringLiteral("Ambulatorial"), QStringLiteral("Hospitalar")},
                            Qt::Vertical);
    RgInd->setObjectName(QStringLiteral("RgInd"));
    RgSaida = new GrupoOpcoes(QStringLiteral("[ Data da Saída ]"),
                              {QStringLiteral("Todos"), QStringLiteral("Não Preenchida"), QStringLiteral("Preenchida")},
                              Qt::Vertical);
    RgSaida->setObjectName(QStringLiteral("RgSaida"));
    // This note is shown only while a report is being prepared.
    LbAguarde = new QLabel(QStringLiteral("Aguarde, gerando relatório..."));
    LbAguarde->setObjectName(QStringLiteral("LbAguarde"));
    QFont negrito = LbAguarde->font();
    negrito.setBold(true);
    LbAguarde->setFont(negrito);
    LbAguarde->setStyleSheet(QStringLiteral("color: #800000;"));
    LbAguarde->setAlignment(Qt::AlignCenter);

    auto* layout = new QGridLayout(contentArea());
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->addWidget(competencia, 0, 0, 1, 2);
    layout->addWidget(GrProntuario, 1, 0, 1, 2);
    layout->addWidget(RgInd, 2, 0);
    layout->addWidget(RgSaida, 2, 1);
    layout->addWidget(LbAguarde, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    connect(RgInd, &GrupoOpcoes::escolhido, this, &TFrmFiltroAtendimentoProcedimentoGenerico::RgIndClick);
    // Leaving the record field pads the number to 12 characters and shows the patient's name.
    onLeaving(EdtProntuario, [this] {
        GrProntuario->completar();
        return true;
    });

    RgSaida->hide();
    LbAguarde->hide();
    resize(520, 330);
}

void TFrmFiltroAtendimentoProcedimentoGenerico::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    // Only the name is cleared on showing; the record number, modality and discharge choice from
    // the previous report are kept.
    LbNomePac->clear();
    MskCMPT->setFocus();
}

void TFrmFiltroAtendimentoProcedimentoGenerico::RgIndClick()
{
    RgSaida->setVisible(RgInd->ItemIndex() == 2);
    RgSaida->SetItemIndex(0);
}

rel::FiltroAtendimentoGenerico TFrmFiltroAtendimentoProcedimentoGenerico::Filtro() const
{
    rel::FiltroAtendimentoGenerico f;
    f.competencia = MskCMPT->text();
    f.prontuario = EdtProntuario->text();
    f.modalidade = rel::ModalidadeFiltro(std::max(RgInd->ItemIndex(), 0));
    f.saida = rel::SaidaFiltro(std::max(RgSaida->ItemIndex(), 0));
    return f;
}

void TFrmFiltroAtendimentoProcedimentoGenerico::confirmar()
{
    if (!CompetenciaAceita(MskCMPT))
        return;
    const rel::FiltroAtendimentoGenerico filtro = Filtro();
    // The button is disabled and the note shown before processEvents, which paints them while
    // holding back user input, because the query that follows blocks the event loop.
    BtnOK->setEnabled(false);
    LbAguarde->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EmitirRelatorio(this, [&] {
        rel::ListagemPreparada listagem = rel::RelatorioAtendimentoGenerico(
            dm_.QIRO01(), dm_.QIRO01TABS(), filtro,
            rel::CabecalhoPadrao(dm_.QIRO01(), dm_.DataConexao, dm_.NomeEstabelecimento));
        // The note is hidden inside the callable so it is gone before the preview opens; the hide
        // after EmitirRelatorio covers the error and no-data paths.
        LbAguarde->hide();
        return listagem;
    });
    LbAguarde->hide();
    // Emitir comes back after a report, after a no-data message, and after a database error alike.
    BtnOK->setEnabled(true);
}
