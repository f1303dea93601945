/*
 * Provides the common lookup window. The constructor builds, from the member's description, the
 * criterion combo, the search box, a grid backed by a QueryModel, the navigator and an empty
 * detail area. The first show opens the search. After that, each change of typed text or criterion
 * goes through pesquisa_ to recompose the query, and executar runs it again and puts the current
 * row on the first result. Row changes reach linhaAtualMudou through avisarLinhaAtual. The
 * navigator's last button can rerun the query from the end, and doFim_ records that so the first
 * button starts again from the top. Codigo and imprimir read the member's code column from the
 * current row.
 */
#include "lookup/FrmLocalizaBase.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "lookup/ImpressaoPesquisa.h"
#include "editing/QueryModel.h"
#include "print/CabecalhoRelatorio.h"
#include "ui/FrmPadraoRelatorio.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Typed letters become capitals as they are typed.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the text in place and always accepts it: typing "abc" leaves "ABC" in the box.
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// Characters a column usually holds, to size the grid's narrow columns.
int largura(const QString& campo)
{
    // A field missing from this table is sized for 6 characters.
    static const QHash<QString, int> larguras = {
        {QStringLiteral("CO_PROCEDIMENTO"), 11}, {QStringLiteral("NU_PRONTUARIO"), 13},
        {QStringLiteral("NU_QEV"), 16},          {QStringLiteral("NU_CNPJ"), 15},
        {QStringLiteral("CO_CEP"), 9},           {QStringLiteral("CO_MUNICIPIO"), 7},
        {QStringLiteral("NU_VRAK"), 8},          {QStringLiteral("DT_ADMISSAO"), 15},
        {QStringLiteral("SG_UF"), 3},
    };
    return larguras.value(campo, 6);
}

// Fields starting with NO_ or DS_ stretch; every other field gets a fixed width.
bool ehNome(const QString& campo)
{
    return campo.startsWith(QLatin1String("NO_")) || campo.startsWith(QLatin1String("DS_"));
}

} // namespace

TFrmLocalizaBase::TFrmLocalizaBase(TDMQIRO01& dm, care::Membro membro, QWidget* parent)
    : TFrmPadraoPesquisa(parent),
      dm_(dm),
      membro_(care::DescricaoMembro(membro)),
      pesquisa_(membro_.criterios, membro_.ordemAbertura, membro_.baseComWhere, membro_.criterioOrdena)
{
    setWindowTitle(membro_.titulo);
    BtnSelecionar->setText(membro_.legendaSelecionar);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setSpacing(6);

    linhaCriterios_ = new QGridLayout;
    linhaCriterios_->setHorizontalSpacing(10);
    linhaCriterios_->setVerticalSpacing(2);
    auto* rotuloSelecionar = new QLabel(QStringLiteral("SELECIONAR POR:"));
    CbSelecionar = new QComboBox;
    CbSelecionar->setObjectName(QStringLiteral("CbSelecionar"));
    for (const care::Criterio& c : membro_.criterios)
        CbSelecionar->addItem(c.item);
    // The initial criterion is set before the signal is connected further down, so no
    // criterioAlterado runs during construction.
    CbSelecionar->setCurrentIndex(membro_.criterioInicial);
    CbSelecionar->setMinimumWidth(std::max(CbSelecionar->sizeHint().width(), 150));
    auto* rotuloProcurar = new QLabel(QStringLiteral("PROCURAR:"));
    EdtPesquisa = new QLineEdit;
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    // The validator is parented to the edit box, so it is deleted with it.
    EdtPesquisa->setValidator(new Maiusculas(EdtPesquisa));
    EdtPesquisa->setMaxLength(250);
    EdtPesquisa->setMinimumWidth(220);
    rotuloSelecionar->setBuddy(CbSelecionar);
    rotuloProcurar->setBuddy(EdtPesquisa);
    linhaCriterios_->addWidget(rotuloSelecionar, 0, 0);
    linhaCriterios_->addWidget(CbSelecionar, 1, 0);
    linhaCriterios_->addWidget(rotuloProcurar, 0, 1);
    linhaCriterios_->addWidget(EdtPesquisa, 1, 1);
    linhaCriterios_->setColumnStretch(1, 1);
    layout->addLayout(linhaCriterios_);

    resultado_ = new db::QueryModel(conexao(), membro_.lote, this);
    resultado_->setColumns(membro_.colunas);
    DBGrid1 = new DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(resultado_);
    ajustarColunas(DBGrid1, membro_.colunas);
    layout->addWidget(DBGrid1, 1);
    setResultGrid(DBGrid1);

    DBNavigator1 = criarNavegador();
    layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);

    areaDetalhe_ = new QVBoxLayout;
    areaDetalhe_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(areaDetalhe_);

    setTabOrder(CbSelecionar, EdtPesquisa);
    setTabOrder(EdtPesquisa, DBGrid1);

    // Visivel shows the panel from the start; AoAbrir shows it only in abrir.
    PanCons->setVisible(membro_.painel == care::PainelImpressao::Visivel);

    // All connections are made after the widgets are filled, so building the window runs no query.
    connect(EdtPesquisa, &QLineEdit::textChanged, this, &TFrmLocalizaBase::textoAlterado);
    connect(CbSelecionar, &QComboBox::currentIndexChanged, this, &TFrmLocalizaBase::criterioAlterado);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmLocalizaBase::avisarLinhaAtual);
    connect(resultado_, &db::QueryModel::fetchFailed, this, &TFrmLocalizaBase::mostrarErro);
}

// The name column takes the room the others leave; the codes keep a width that shows them whole.
void TFrmLocalizaBase::ajustarColunas(DataGrid* grade, const std::vector<db::GridColumn>& colunas)
{
    // A fixed column is as wide as its usual number of zero digits or its title, whichever is
    // wider, plus 20. CO_CEP, for example, is sized for nine zeros.
    QHeaderView* cabecalho = grade->horizontalHeader();
    const QFontMetrics metricas(grade->font());
    for (int i = 0; i < int(colunas.size()); ++i) {
        const db::GridColumn& c = colunas[size_t(i)];
        if (ehNome(c.field)) {
            cabecalho->setSectionResizeMode(i, QHeaderView::Stretch);
            continue;
        }
        const int texto = metricas.horizontalAdvance(QString(largura(c.field), QLatin1Char('0')));
        cabecalho->resizeSection(i, std::max(texto, metricas.horizontalAdvance(c.title)) + 20);
    }
}

db::Connection& TFrmLocalizaBase::conexao() const
{
    // Principal uses QIRO01; any other bank uses QIRO01TABS, for both the grid and printing.
    return membro_.banco == care::Banco::Principal ? dm_.QIRO01() : dm_.QIRO01TABS();
}

// Ignored for members that do not print, so their panel stays hidden.
void TFrmLocalizaBase::MostrarImpressao(bool mostrar)
{
    if (membro_.imprime())
        PanCons->setVisible(mostrar);
}

void TFrmLocalizaBase::ApenasConsultar()
{
    BtnSelecionar->hide();
}

// Returns nothing when there is no current index or its row is past the rows loaded.
std::optional<db::Row> TFrmLocalizaBase::LinhaAtual() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid() || atual.row() >= resultado_->rowCount())
        return std::nullopt;
    return resultado_->row(atual.row());
}

// Empty when there is no current row or the row lacks the code column; EscolherNaLocalizacao
// treats empty as no choice.
QString TFrmLocalizaBase::Codigo() const
{
    const std::optional<db::Row> linha = LinhaAtual();
    if (!linha || !linha->contains(membro_.colunaCodigo))
        return {};
    return (*linha)[membro_.colunaCodigo].toString().trimmed();
}

care::BaseConsulta TFrmLocalizaBase::baseAbertura()
{
    return care::BaseConsulta::de(membro_.base);
}

void TFrmLocalizaBase::showEvent(QShowEvent* event)
{
    TFrmPadraoPesquisa::showEvent(event);
    // aberto_ ensures only the first show opens the search; a later show keeps the results already
    // there.
    if (!aberto_) {
        aberto_ = true;
        abrir();
    }
}

void TFrmLocalizaBase::abrir()
{
    // abrindo_ makes textoAlterado ignore the textChanged fired by clear() below, so the query
    // just run is not run again.
    abrindo_ = true;
    pesquisa_.abrir(baseAbertura());
    executar();
    if (membro_.painel == care::PainelImpressao::AoAbrir)
        PanCons->show();
    EdtPesquisa->clear();
    abrindo_ = false;
    EdtPesquisa->setFocus();
}

void TFrmLocalizaBase::executar()
{
    // A fresh run reads from the top, so the first button no longer needs to rerun it.
    doFim_ = false;
    const care::Consulta consulta = pesquisa_.compor();
    // The composed query is stored in UltimaConsulta only when the member asks for it.
    if (membro_.guardaUltimaConsulta)
        care::UltimaConsulta() = consulta;
    try {
        resultado_->run(consulta.sql, consulta.params);
    } catch (const db::Error& e) {
        mostrarErro(e.text());
    }
    // An empty result tells the detail panels that there is no current row.
    if (resultado_->rowCount() > 0)
        irPara(0);
    else
        linhaAtualMudou(nullptr);
}

void TFrmLocalizaBase::textoAlterado(const QString& texto)
{
    if (abrindo_)
        return;
    // The criterion currently shown goes along with the text, so members whose criterion does not
    // reorder the list still pick it up here.
    pesquisa_.definirTexto(texto, CbSelecionar->currentIndex());
    executar();
}

void TFrmLocalizaBase::criterioAlterado(int criterio)
{
    // Changes before the first open are ignored, and so are changes for members whose criterion
    // does not set the order.
    if (!aberto_ || !membro_.criterioOrdena)
        return;
    pesquisa_.alterarCriterio(criterio);
    executar();
}

void TFrmLocalizaBase::irPara(int linha)
{
    // Rows are fetched until the wanted one exists or nothing is left. Próximo on the last loaded
    // row therefore loads the next batch.
    while (linha >= resultado_->rowCount() && resultado_->canFetchMore({}))
        resultado_->fetchMore({});
    // Clamped to the last row. An empty result gives -1, and the method returns.
    linha = std::min(linha, resultado_->rowCount() - 1);
    if (linha < 0)
        return;
    // Keeps the current column, or uses column 0 when there is none.
    const QModelIndex indice = resultado_->index(linha, std::max(DBGrid1->currentIndex().column(), 0));
    DBGrid1->setCurrentIndex(indice);
    DBGrid1->scrollTo(indice);
}

void TFrmLocalizaBase::avisarLinhaAtual()
{
    const int linha = DBGrid1->currentIndex().row();
    if (linha >= 0 && linha < resultado_->rowCount())
        linhaAtualMudou(&resultado_->row(linha));
    else
        linhaAtualMudou(nullptr);
}

QWidget* TFrmLocalizaBase::criarNavegador()
{
    auto* navegador = new QWidget;
    navegador->setObjectName(QStringLiteral("DBNavigator1"));
    auto* layout = new QHBoxLayout(navegador);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // NoFocus keeps keyboard focus where it was, in the grid or the search box, when a button is
    // clicked.
    const auto botao = [&](const char* nome, QStyle::StandardPixmap figura, const QString& dica, auto&& acao) {
        auto* b = new QToolButton(navegador);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(style()->standardIcon(figura));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(30, 24);
        connect(b, &QToolButton::clicked, this, acao);
        layout->addWidget(b);
    };
    botao("BtnPrimeiro", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro Registro"), [this] {
        if (doFim_)
            executar(); // the list holds its last rows only: it starts again from the top
        irPara(0);
    });
    botao("BtnAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Registro Anterior"),
          [this] { irPara(std::max(DBGrid1->currentIndex().row() - 1, 0)); });
    botao("BtnProximo", QStyle::SP_MediaSeekForward, QStringLiteral("Próximo Registro"),
          [this] { irPara(DBGrid1->currentIndex().row() + 1); });
    botao("BtnUltimo", QStyle::SP_MediaSkipForward, QStringLiteral("Último Registro"), [this] {
        // The last rows are read by running the order backwards, not by reading every row before
        // them (a million CEPs took seconds and hundreds of megabytes).
        const care::Consulta doFim = pesquisa_.comporDoFim();
        setCursor(Qt::WaitCursor);
        try {
            // The query is run backwards only when rows remain unread and a reversed query exists;
            // otherwise the rest is fetched in order.
            if (resultado_->canFetchMore({}) && !doFim.vazia()) {
                resultado_->runFromEnd(doFim.sql, doFim.params);
                doFim_ = true;
            }
            while (resultado_->canFetchMore({}))
                resultado_->fetchMore({});
        } catch (const db::Error& e) {
            // The wait cursor is removed on both the error path and the normal path.
            unsetCursor();
            mostrarErro(e.text());
            return;
        }
        unsetCursor();
        irPara(resultado_->rowCount() - 1);
    });
    return navegador;
}

void TFrmLocalizaBase::imprimir()
{
    if (!membro_.imprime())
        return;
    care::PedidoListagem pedido;
    // The current code is sent only when the row has the member's code column; otherwise the
    // request carries no code.
    pedido.itemSelecionado = RbIemSel->isChecked();
    if (const std::optional<db::Row> linha = LinhaAtual(); linha && linha->contains(membro_.colunaCodigo))
        pedido.codigo = (*linha)[membro_.colunaCodigo];
    pedido.pesquisa = EdtPesquisa->text();
    pedido.competenciaTabela = dm_.CompetenciaTabela;

    // The printing notice is hidden again on both paths, before the report or the error appears.
    setPrintingNoticeVisible(true);
    rel::ListagemPreparada listagem;
    try {
        listagem = care::PrepararListagem(membro_, pesquisa_, pedido, conexao(),
                                           rel::CabecalhoPadrao(dm_.QIRO01(), dm_.DataConexao, dm_.NomeEstabelecimento));
    } catch (const db::Error& e) {
        setPrintingNoticeVisible(false);
        mostrarErro(e.text());
        return;
    }
    setPrintingNoticeVisible(false);
    // When nothing was produced, the listing's semDados message is shown instead of a preview.
    if (listagem.relatorio)
        TFrmPadraoRelatorio::visualizar(*listagem.relatorio, this);
    else
        UFuncoes::Mostrar(listagem.semDados);
}

void TFrmLocalizaBase::mostrarErro(const QString& texto)
{
    Presenter::current().message(
        {Programa::TituloAplicacao(), texto, MessageIcon::Error, {MessageButton::Ok}});
}

// A sunken framed value box for detail panels: at least 70 wide, fixed in height, with text the
// user can select with the mouse but not edit.
QLabel* ValorDetalhe(const char* nome)
{
    auto* valor = new QLabel;
    valor->setObjectName(QLatin1String(nome));
    valor->setFrameShape(QFrame::StyledPanel);
    valor->setFrameShadow(QFrame::Sunken);
    valor->setMinimumWidth(70);
    valor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return valor;
}

// The caption sits right-aligned and vertically centred next to its value.
QLabel* RotuloDetalhe(const QString& texto)
{
    auto* rotulo = new QLabel(texto);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}
