/*
 * Patient lookup window, built on the shared lookup base for care::Membro::Paciente. It adds a
 * panel of read-only value labels and a grid with the patient's care history. Whenever the current
 * row changes, linhaAtualMudou fills the labels from care::DescreverPaciente and reruns the
 * history query for that row's NU_PRONTUARIO.
 */
#include "care/FrmLocalizaPaciente.h"

#include "app/DMQIRO01.h"
#include "app/base/DataGrid.h"
#include "care/DetalhesPesquisa.h"
#include "data/QueryModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns a sunken panel label whose text the user can select with the mouse but cannot edit. Its
// object name is taken from nome.
QLabel* valor(const char* nome)
{
    auto* rotulo = new QLabel;
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setFrameShape(QFrame::StyledPanel);
    rotulo->setFrameShadow(QFrame::Sunken);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return rotulo;
}

// Caption for the label column, aligned right so it sits against the value beside it.
QLabel* rotulo(const QString& texto)
{
    auto* r = new QLabel(texto);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

} // namespace

TFrmLocalizaPaciente::TFrmLocalizaPaciente(TDMQIRO01& dm, QWidget* parent)
    : TFrmLocalizaBase(dm, care::Membro::Paciente, parent)
{
    LbLogradouro = valor("LbLogradouro");
    LbNascimento = valor("LbNascimento");
    LbSexo = valor("LbSexo");
    LbMunicipio = valor("LbMunicipio");
    LbUf = valor("LbUf");
    LbCep = valor("LbCep");

    auto* painel = new QGroupBox;
    painel->setObjectName(QStringLiteral("PanDetalhe"));
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);
    grade->addWidget(rotulo(QStringLiteral("Logradouro:")), 0, 0);
    // Spans columns 1 to 5, so the address fills the whole first row.
    grade->addWidget(LbLogradouro, 0, 1, 1, 5);
    grade->addWidget(rotulo(QStringLiteral("Data de Nascimento:")), 1, 0);
    grade->addWidget(LbNascimento, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Sexo:")), 1, 2);
    grade->addWidget(LbSexo, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("CEP:")), 1, 4);
    grade->addWidget(LbCep, 1, 5);
    grade->addWidget(rotulo(QStringLiteral("Município:")), 2, 0);
    grade->addWidget(LbMunicipio, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("UF:")), 2, 2);
    grade->addWidget(LbUf, 2, 3);
    // Only the value columns 1, 3 and 5 stretch, so the caption columns 0, 2 and 4 keep their
    // natural width.
    for (int coluna : {1, 3, 5})
        grade->setColumnStretch(coluna, 1);
    areaDetalhe()->addWidget(painel);

    auto* grupo = new QGroupBox(QStringLiteral("HISTÓRICO DE ATENDIMENTO DO PACIENTE"));
    grupo->setObjectName(QStringLiteral("GrpHistorico"));
    auto* layoutGrupo = new QVBoxLayout(grupo);
    // The model is parented to the window, which owns it and deletes it.
    historico_ = new db::QueryModel(dm.QIRO01(), 100, this);
    historico_->setColumns(care::ColunasHistoricoPaciente());
    GrdHistorico = new DataGrid;
    GrdHistorico->setObjectName(QStringLiteral("GrdHistorico"));
    GrdHistorico->setModel(historico_);
    GrdHistorico->setFocusPolicy(Qt::NoFocus);
    // Fits exactly five rows plus the header and 4 px. For example, with 30 px rows and a 25 px
    // header the height is 30*5+25+4 = 179.
    GrdHistorico->setFixedHeight(GrdHistorico->verticalHeader()->defaultSectionSize() * 5
                                 + GrdHistorico->horizontalHeader()->sizeHint().height() + 4);
    ajustarColunas(GrdHistorico, care::ColunasHistoricoPaciente());
    GrdHistorico->horizontalHeader()->setStretchLastSection(true);
    layoutGrupo->addWidget(GrdHistorico);
    areaDetalhe()->addWidget(grupo);

    resize(760, 640);
}

void TFrmLocalizaPaciente::linhaAtualMudou(const db::Row* linha)
{
    // With no row, the labels take the values of a default DetalhePaciente.
    const care::DetalhePaciente d = linha ? care::DescreverPaciente(*linha) : care::DetalhePaciente{};
    LbLogradouro->setText(d.logradouro);
    LbNascimento->setText(d.nascimento);
    LbSexo->setText(d.sexo);
    LbMunicipio->setText(d.municipio);
    LbUf->setText(d.uf);
    LbCep->setText(d.cep);
    // With no row there is no record number to query, so the history is emptied and no query runs.
    if (!linha) {
        historico_->clear();
        return;
    }
    // The history follows the patient the user is on.
    const care::Consulta c = care::HistoricoPaciente((*linha)[QStringLiteral("NU_PRONTUARIO")].toString());
    // A database error is shown to the user and is not thrown out of the row-change handler. The
    // labels above are already updated by then.
    try {
        historico_->run(c.sql, c.params);
    } catch (const db::Error& e) {
        mostrarErro(e.text());
    }
}
