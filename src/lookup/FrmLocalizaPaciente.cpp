/*
 * Shows a patient lookup with a detail panel of six read-only values and a history grid below the
 * result grid. When the current row changes, linhaAtualMudou fills the values from
 * DescreverPaciente and reruns the history query for that row's NU_PRONTUARIO. When the list is
 * empty, it clears the history instead.
 */
#include "lookup/FrmLocalizaPaciente.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "lookup/DetalhesPesquisa.h"
#include "editing/QueryModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TFrmLocalizaPaciente::TFrmLocalizaPaciente(TDMQIRO01& dm, QWidget* parent)
    : TFrmLocalizaBase(dm, care::Membro::Paciente, parent)
{
    LbLogradouro = ValorDetalhe("LbLogradouro");
    LbNascimento = ValorDetalhe("LbNascimento");
    LbSexo = ValorDetalhe("LbSexo");
    LbMunicipio = ValorDetalhe("LbMunicipio");
    LbUf = ValorDetalhe("LbUf");
    LbCep = ValorDetalhe("LbCep");

    auto* painel = new QGroupBox;
    painel->setObjectName(QStringLiteral("PanDetalhe"));
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);
    // Captions sit in columns 0, 2 and 4 and values in columns 1, 3 and 5. The address spans all
    // five value columns.
    grade->addWidget(RotuloDetalhe(QStringLiteral("Logradouro:")), 0, 0);
    grade->addWidget(LbLogradouro, 0, 1, 1, 5);
    grade->addWidget(RotuloDetalhe(QStringLiteral("Data de Nascimento:")), 1, 0);
    grade->addWidget(LbNascimento, 1, 1);
    grade->addWidget(RotuloDetalhe(QStringLiteral("Sexo:")), 1, 2);
    grade->addWidget(LbSexo, 1, 3);
    grade->addWidget(RotuloDetalhe(QStringLiteral("CEP:")), 1, 4);
    grade->addWidget(LbCep, 1, 5);
    grade->addWidget(RotuloDetalhe(QStringLiteral("Município:")), 2, 0);
    grade->addWidget(LbMunicipio, 2, 1);
    grade->addWidget(RotuloDetalhe(QStringLiteral("UF:")), 2, 2);
    grade->addWidget(LbUf, 2, 3);
    // Only the value columns stretch, so the captions keep their natural width.
    for (int coluna : {1, 3, 5})
        grade->setColumnStretch(coluna, 1);
    areaDetalhe()->addWidget(painel);

    auto* grupo = new QGroupBox(QStringLiteral("HISTÓRICO DE ATENDIMENTO DO PACIENTE"));
    grupo->setObjectName(QStringLiteral("GrpHistorico"));
    auto* layoutGrupo = new QVBoxLayout(grupo);
    // The history reads through the data module's QIRO01 connection, using the same column list
    // that sizes the grid below.
    historico_ = new db::QueryModel(dm.QIRO01(), 100, this);
    historico_->setColumns(care::ColunasHistoricoPaciente());
    GrdHistorico = new DataGrid;
    GrdHistorico->setObjectName(QStringLiteral("GrdHistorico"));
    GrdHistorico->setModel(historico_);
    GrdHistorico->setFocusPolicy(Qt::NoFocus);
    // The height leaves room for five rows plus the header and 4 pixels. With 30-pixel rows and a
    // 25-pixel header that is 150 + 25 + 4 = 179.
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
    // With no row, the labels take the values of a default-constructed DetalhePaciente.
    const care::DetalhePaciente d = linha ? care::DescreverPaciente(*linha) : care::DetalhePaciente{};
    LbLogradouro->setText(d.logradouro);
    LbNascimento->setText(d.nascimento);
    LbSexo->setText(d.sexo);
    LbMunicipio->setText(d.municipio);
    LbUf->setText(d.uf);
    LbCep->setText(d.cep);
    if (!linha) {
        historico_->clear();
        return;
    }
    // The history follows the patient the user is on.
    const care::Consulta c = care::HistoricoPaciente((*linha)[QStringLiteral("NU_PRONTUARIO")].toString());
    try {
        historico_->run(c.sql, c.params);
    } catch (const db::Error& e) {
        // A failed history query is reported, but the labels already set for this patient stay as
        // they are.
        mostrarErro(e.text());
    }
}
