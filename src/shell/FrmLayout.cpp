#include "shell/FrmLayout.h"

#include "ui/DataGrid.h"
#include "shell/TabelaLayout.h"
#include "files/LayoutsArquivos.h"
#include "rules/UFuncoes.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

TFrmLayout::TFrmLayout(QWidget* parent) : BaseWindow(parent)
{
    setWindowTitle(QStringLiteral("Layout dos Arquivos"));
    setEscCloses(true);
    setCentredOnScreen(true);

    CmbArquivo = new QComboBox(contentArea());
    CmbArquivo->setObjectName(QStringLiteral("CmbArquivo"));
    for (const LayoutArquivo* layout : Layouts::Todos)
        CmbArquivo->addItem(TextoLayout(layout->titulo));
    auto* rotulo = new QLabel(QStringLiteral("&Arquivo:"), contentArea());
    rotulo->setBuddy(CmbArquivo);

    LbResumo = new QLabel(contentArea());
    LbResumo->setObjectName(QStringLiteral("LbResumo"));

    campos_ = new QStandardItemModel(this);
    campos_->setHorizontalHeaderLabels(TabelaLayout::Titulos());
    GrdCampos = new DataGrid(contentArea());
    GrdCampos->setObjectName(QStringLiteral("GrdCampos"));
    GrdCampos->setModel(campos_);
    GrdCampos->horizontalHeader()->setStretchLastSection(true);

    BtnSalvar = addButton(QStringLiteral("BtnSalvar"), QStringLiteral("&Salvar"), QStringLiteral("Salvar o layout mostrado num arquivo CSV"));
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), QStringLiteral("Fechar a janela"), Side::Right);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrmLayout::salvar);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    // The first addItem above already set index 0 and emitted its change signal before this
    // connection existed, so the first display is made by hand below.
    connect(CmbArquivo, &QComboBox::currentIndexChanged, this, &TFrmLayout::mostrar);

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(rotulo);
    escolha->addWidget(CmbArquivo, 1);
    auto* conteudo = new QVBoxLayout(contentArea());
    conteudo->setContentsMargins(10, 10, 10, 10);
    conteudo->addLayout(escolha);
    conteudo->addWidget(LbResumo);
    conteudo->addWidget(GrdCampos, 1);
    setTabOrder(CmbArquivo, GrdCampos);
    setTabOrder(GrdCampos, BtnSalvar);
    setTabOrder(BtnSalvar, BtnFechar);

    // Fills the grid for the first layout, because the signal for index 0 fired before the
    // connection was made.
    mostrar();
    resize(900, 600);
}

const LayoutArquivo& TFrmLayout::LayoutMostrado() const
{
    // currentIndex is -1 when nothing is selected; clamping it to 0 shows the first layout
    // instead.
    return *Layouts::Todos.at(std::max(CmbArquivo->currentIndex(), 0));
}

void TFrmLayout::showEvent(QShowEvent* event)
{
    BaseWindow::showEvent(event);
    CmbArquivo->setFocus();
}

void TFrmLayout::mostrar()
{
    const LayoutArquivo& layout = LayoutMostrado();
    LbResumo->setText(TabelaLayout::Resumo(layout));
    // Setting the row count to zero drops the previous layout's rows but keeps the column headers.
    campos_->setRowCount(0);
    for (const CampoLayout& campo : layout.campos) {
        QList<QStandardItem*> linha;
        for (const QString& celula : TabelaLayout::Linha(campo))
            linha << new QStandardItem(celula);
        // Positions and widths read as numbers: to the right.
        linha[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        linha[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campos_->appendRow(linha);
    }
    // Column widths are recomputed for each layout, since field names and descriptions differ in
    // length.
    GrdCampos->resizeColumnsToContents();
}

void TFrmLayout::salvar()
{
    const LayoutArquivo& layout = LayoutMostrado();
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Save;
    pedido.title = QStringLiteral("Salvar Layout");
    pedido.filter = QStringLiteral("Arquivo CSV (*.csv)");
    // The dialog starts in the current working directory, with the name TabelaLayout proposes for
    // this layout.
    pedido.initialPath = QDir::current().filePath(TabelaLayout::NomeProposto(layout));
    pedido.defaultSuffix = QStringLiteral("csv");
    const QString arquivo = Presenter::current().chooseFile(pedido);
    // An empty name means the user cancelled; nothing is written.
    if (arquivo.isEmpty())
        return;
    QString erro;
    // When saving fails, Salvar fills erro, which is shown under the error message.
    if (TabelaLayout::Salvar(layout, arquivo, erro))
        UFuncoes::Informacao(QStringLiteral("LAYOUT SALVO COM SUCESSO!"));
    else
        UFuncoes::Erro(QStringLiteral("NÃO FOI POSSÍVEL SALVAR O LAYOUT!\r\n%1").arg(erro));
}
