/*
 * Builds and drives the care-report filter window, which offers competence, consolidated or
 * individual type, record number, modality, discharge date, payment source and order. The type
 * choice decides which controls are shown: Individualizado reveals the record and modality groups
 * and swaps the order page, and the Hospitalar modality also reveals the discharge-date group.
 * Filtro reads every control whether or not it is visible. confirmar checks the competence, reads
 * the filter, and hands the report, with the standard header, to EmitirRelatorio.
 */
#include "reports/FrmFiltroAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "print/CabecalhoRelatorio.h"
#include "reports/CamposFiltroAtendimento.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// These are page positions in PgOrdem; positions 0 and 1 of RgTipoAtendimento match them.
constexpr int PaginaConsolidado = 0;
constexpr int PaginaIndividualizado = 1;

// Groups are vertical unless told otherwise; only the type group here is laid out horizontally.
GrupoOpcoes* opcoes(const char* nome, const QString& titulo, const QStringList& itens,
                    Qt::Orientation orientacao = Qt::Vertical)
{
    auto* grupo = new GrupoOpcoes(titulo, itens, orientacao);
    grupo->setObjectName(QLatin1String(nome));
    return grupo;
}

} // namespace

TFrmFiltroAtendimento::TFrmFiltroAtendimento(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmFiltroAtendimento"));
    setWindowTitle(QStringLiteral("Relatório de Atendimento"));
    // BtnOK names the base window's confirm button; only its text changes here.
    BtnOK = BtnConfirmar;
    BtnOK->setText(QStringLiteral("Emitir"));

    QGroupBox* competencia = GrupoCompetencia(MskCMPT);
    RgTipoAtendimento = opcoes("RgTipoAtendimento", QStringLiteral("[ Tipo do Atendimento ]"),
                               {QStringLiteral("Consolidado"), QStringLiteral("Individualizado")}, Qt::Horizontal);
    GrProntuario = new GrupoProntuario(dm_);
    // These aliases point into GrProntuario, so the window reads and clears the group's own
    // widgets.
    EdtProntuario = GrProntuario->EdtProntuario;
    BtnPaciente = GrProntuario->BtnPaciente;
    LbNomePac = GrProntuario->LbNomePac;
    RgInd = opcoes("RgInd", QStringLiteral("[ Tipo da Modalidade ]"),
                   {QStringLiteral("Todos"), QStringLiteral("Ambulatorial"), QStringLiteral("Hospitalar")});
    RgSaida = opcoes("RgSaida", QStringLiteral("[ Data da Saída ]"),
                     {QStringLiteral("Todos"), QStringLiteral("Não Preenchida"), QStringLiteral("Preenchida")});

    auto* fonte = new QGroupBox(QStringLiteral("[ Fonte de Remuneração ]"));
    fonte->setObjectName(QStringLiteral("GrFonte"));
    CbFonte = new QComboBox;
    CbFonte->setObjectName(QStringLiteral("CbFonte"));
    auto* layoutFonte = new QHBoxLayout(fonte);
    layoutFonte->addWidget(CbFonte, 1);

    RgOrdemConsolidado = opcoes("RgOrdemConsolidado", QStringLiteral("[ Ordernado por:]"),
                                {QStringLiteral("Código Procedimento"), QStringLiteral("Nome do Procedimento"),
                                 QStringLiteral("Quantidade"), QStringLiteral("Quantidade decrescente"),
                                 QStringLiteral("Fonte de Remuneração")});
    RgOrdemIndividualizado = opcoes("RgOrdemIndividualizado", QStringLiteral("[ Ordernado por:]"),
                                    {QStringLiteral("Prontuário"), QStringLiteral("Nome do Paciente"),
                                     QStringLiteral("QEV")});
    PgOrdem = new QStackedWidget;
    PgOrdem->setObjectName(QStringLiteral("PgOrdem"));
    PgOrdem->insertWidget(PaginaConsolidado, RgOrdemConsolidado);
    PgOrdem->insertWidget(PaginaIndividualizado, RgOrdemIndividualizado);

    auto* layout = new QGridLayout(contentArea());
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->addWidget(competencia, 0, 0);
    layout->addWidget(RgTipoAtendimento, 0, 1);
    layout->addWidget(GrProntuario, 1, 0, 1, 2);
    layout->addWidget(RgInd, 2, 0);
    layout->addWidget(RgSaida, 2, 1);
    layout->addWidget(fonte, 3, 0, 1, 2);
    layout->addWidget(PgOrdem, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // FormCreate: the payment sources of the reference database.
    CbFonte->addItem(QStringLiteral("TODAS"), QString());
    try {
        for (const auto& [codigo, texto] : rel::FontesRemuneracao(dm_.QIRO01TABS()))
            CbFonte->addItem(texto, codigo);
    } catch (const db::Error& e) {
        Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
    }
    CbFonte->setCurrentIndex(0);

    // Only choices that change the position emit escolhido, so choosing the current type again
    // keeps the record number and the modality.
    connect(RgTipoAtendimento, &GrupoOpcoes::escolhido, this, &TFrmFiltroAtendimento::RgTipoAtendimentoClick);
    connect(RgInd, &GrupoOpcoes::escolhido, this, &TFrmFiltroAtendimento::RgIndClick);
    // Leaving the record field pads the number to 12 characters and shows the patient's name.
    onLeaving(EdtProntuario, [this] {
        GrProntuario->completar();
        return true;
    });

    // These stay hidden until Individualizado is chosen, and RgSaida appears only once Hospitalar
    // is chosen as well.
    GrProntuario->hide();
    RgInd->hide();
    RgSaida->hide();
    resize(560, 470);
}

void TFrmFiltroAtendimento::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    // Each showing starts as Consolidado. When the type is already Consolidado no escolhido is
    // emitted, which is why the page is also set directly below.
    RgTipoAtendimento->SetItemIndex(0);
    PgOrdem->setCurrentIndex(PaginaConsolidado);
    LbNomePac->clear();
    MskCMPT->setFocus();
}

void TFrmFiltroAtendimento::RgTipoAtendimentoClick()
{
    const bool individual = RgTipoAtendimento->ItemIndex() == 1;
    RgInd->SetItemIndex(0);
    RgInd->setVisible(individual);
    GrProntuario->setVisible(individual);
    RgSaida->hide();
    PgOrdem->setCurrentIndex(individual ? PaginaIndividualizado : PaginaConsolidado);
    // The record number is cleared even when switching to Consolidado, because Filtro always sends
    // the field's text.
    GrProntuario->limpar();
}

void TFrmFiltroAtendimento::RgIndClick()
{
    RgSaida->setVisible(RgInd->ItemIndex() == 2);
    RgSaida->SetItemIndex(0);
}

rel::FiltroAtendimento TFrmFiltroAtendimento::Filtro() const
{
    rel::FiltroAtendimento f;
    f.competencia = MskCMPT->text();
    f.tipo = RgTipoAtendimento->ItemIndex() == 1 ? rel::TipoAtendimentoFiltro::Individualizado
                                                 : rel::TipoAtendimentoFiltro::Consolidado;
    f.prontuario = EdtProntuario->text();
    // std::max maps a group with no choice (-1) to the first value; positions are cast straight
    // into the enums, so the enum order must follow the item order.
    f.modalidade = rel::ModalidadeFiltro(std::max(RgInd->ItemIndex(), 0));
    f.saida = rel::SaidaFiltro(std::max(RgSaida->ItemIndex(), 0));
    // This is the source code stored with the chosen entry, not its shown text.
    f.fonte = CbFonte->currentData().toString();
    f.ordemConsolidado = rel::OrdemConsolidado(std::max(RgOrdemConsolidado->ItemIndex(), 0));
    f.ordemIndividualizado = rel::OrdemIndividualizado(std::max(RgOrdemIndividualizado->ItemIndex(), 0));
    return f;
}

void TFrmFiltroAtendimento::confirmar()
{
    if (!CompetenciaAceita(MskCMPT))
        return;
    const rel::FiltroAtendimento filtro = Filtro();
    // The callable captures filtro by reference, which works because EmitirRelatorio calls it
    // before returning.
    EmitirRelatorio(this, [&] {
        return rel::RelatorioAtendimento(dm_.QIRO01(), dm_.QIRO01TABS(), filtro,
                                         rel::CabecalhoPadrao(dm_.QIRO01(), dm_.DataConexao, dm_.NomeEstabelecimento));
    });
}
