/*
 * Shows a procedure lookup whose detail panel pairs six values from the current row with two lists
 * read from the tables database. The opening statement combines TipoAtendimento with the data
 * module's CompetenciaTabela. Each row change rereads the register and modality lists for the
 * row's CO_PROCEDIMENTO. It reads them through detalhes_ inside the read-only transaction
 * leitura_, and both are opened on QIRO01TABS in the constructor.
 */
#include "lookup/FrmLocalizaProcedimento.h"

#include "session/DMQIRO01.h"
#include "lookup/DetalhesPesquisa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Builds a list that takes neither focus nor selection. Its height is between four and six text
// lines plus 10 pixels; with 15-pixel lines, that is 70 to 100 pixels.
QListWidget* lista(const char* nome)
{
    auto* l = new QListWidget;
    l->setObjectName(QLatin1String(nome));
    l->setFocusPolicy(Qt::NoFocus);
    l->setSelectionMode(QAbstractItemView::NoSelection);
    l->setMinimumHeight(l->fontMetrics().height() * 4 + 10);
    l->setMaximumHeight(l->fontMetrics().height() * 6 + 10);
    return l;
}

} // namespace

TFrmLocalizaProcedimento::TFrmLocalizaProcedimento(TDMQIRO01& dm, QWidget* parent)
    : TFrmLocalizaBase(dm, care::Membro::Procedimento, parent), leitura_(dm.QIRO01TABS(), db::Transaction::Access::ReadOnly),
      detalhes_(dm.QIRO01TABS())
{
    LbSexo = ValorDetalhe("LbSexo");
    LbIdadeMinima = ValorDetalhe("LbIdadeMinima");
    LbIdadeMaxima = ValorDetalhe("LbIdadeMaxima");
    LbQtdMaxima = ValorDetalhe("LbQtdMaxima");
    LbMediaPermanencia = ValorDetalhe("LbMediaPermanencia");
    LbPelsor = ValorDetalhe("LbPelsor");
    LstRegistro = lista("LstRegistro");
    LstModalidade = lista("LstModalidade");

    auto* painel = new QGroupBox;
    painel->setObjectName(QStringLiteral("PanDetalhe"));
    auto* campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(4);
    // Captions sit in column 0. The sex value spans columns 1 to 3, and the age range puts "à"
    // between the minimum and the maximum.
    campos->addWidget(RotuloDetalhe(QStringLiteral("Sexo:")), 0, 0);
    campos->addWidget(LbSexo, 0, 1, 1, 3);
    campos->addWidget(RotuloDetalhe(QStringLiteral("Idade:")), 1, 0);
    campos->addWidget(LbIdadeMinima, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("à")), 1, 2, Qt::AlignCenter);
    campos->addWidget(LbIdadeMaxima, 1, 3);
    campos->addWidget(RotuloDetalhe(QStringLiteral("Qtd Max.:")), 2, 0);
    campos->addWidget(LbQtdMaxima, 2, 1);
    campos->addWidget(RotuloDetalhe(QStringLiteral("Média Perman.:")), 2, 2);
    campos->addWidget(LbMediaPermanencia, 2, 3);
    campos->addWidget(RotuloDetalhe(QStringLiteral("PELSOR:")), 3, 0);
    campos->addWidget(LbPelsor, 3, 1);
    // An empty stretching row 4 keeps the fields at the top when the lists are taller.
    campos->setRowStretch(4, 1);

    // The two lists of the procedure, each under its caption.
    const auto comLegenda = [](const QString& legenda, QListWidget* lista) {
        auto* coluna = new QVBoxLayout;
        coluna->setSpacing(2);
        coluna->addWidget(new QLabel(legenda));
        coluna->addWidget(lista, 1);
        return coluna;
    };
    auto* layout = new QHBoxLayout(painel);
    layout->setSpacing(12);
    // The fields keep their own width while the two lists share the rest equally.
    layout->addLayout(campos);
    layout->addLayout(comLegenda(QStringLiteral("Registro:"), LstRegistro), 1);
    layout->addLayout(comLegenda(QStringLiteral("Modalidade:"), LstModalidade), 1);
    areaDetalhe()->addWidget(painel);

    resize(820, 580);
}

care::BaseConsulta TFrmLocalizaProcedimento::baseAbertura()
{
    return care::BaseProcedimento(TipoAtendimento, dm().CompetenciaTabela);
}

void TFrmLocalizaProcedimento::linhaAtualMudou(const db::Row* linha)
{
    const care::DetalheProcedimento detalhe = linha ? care::DescreverProcedimento(*linha) : care::DetalheProcedimento{};
    LbSexo->setText(detalhe.sexo);
    LbIdadeMinima->setText(detalhe.idadeMinima);
    LbIdadeMaxima->setText(detalhe.idadeMaxima);
    LbQtdMaxima->setText(detalhe.quantidadeMaxima);
    LbMediaPermanencia->setText(detalhe.mediaPermanencia);
    LbPelsor->setText(detalhe.pelsor);
    // The lists are cleared first, so an empty list leaves them empty and a new procedure's items
    // are not added to the old ones.
    LstRegistro->clear();
    LstModalidade->clear();
    if (!linha)
        return;
    const QString codigo = (*linha)[QStringLiteral("CO_PROCEDIMENTO")].toString();
    try {
        // If the register read fails, neither list is filled. If only the modality read fails, the
        // register list stays filled.
        LstRegistro->addItems(care::RegistrosDoProcedimento(detalhes_, leitura_, codigo, dm().CompetenciaTabela));
        LstModalidade->addItems(
            care::ModalidadesDoProcedimento(detalhes_, leitura_, codigo, dm().CompetenciaTabela));
    } catch (const db::Error& e) {
        mostrarErro(e.text());
    }
}
