/*
 * Search page shared by the care windows, built for one TipoAtendimento as either an individual or
 * a consolidated page. CbCampo picks a criterion. montarEntrada builds one PagCriterio page per
 * combo item and pushes one entry and one name label (either may be null) into entradas_ and
 * nomes_, so all four stay indexed by criterion. Pesquisar turns the chosen criterion into a
 * filter, runs PesquisaAtendimento and shows the result through the CoresPesquisa proxy. A row
 * change refreshes the error panel and the summary, a double-click or Enter emits linhaEscolhida
 * with the record number, and Imprimir prints a record sheet or a listing.
 */
#include "care/PaginaPesquisaAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/BaseWindow.h"
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "care/AtendimentoConsolidado.h"
#include "care/CamposAtendimento.h"
#include "lookup/EscolhaLocalizacao.h"
#include "lookup/FrmLocalizaFonteRemuneracao.h"
#include "lookup/FrmLocalizaOperadora.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "care/PainelErrosAtendimento.h"
#include "data/DbError.h"
#include "editing/QueryModel.h"
#include "print/CabecalhoRelatorio.h"
#include "ui/FrmPadraoRelatorio.h"
#include "ui/QrPadraoRelatorio.h"
#include "reports/RelatoriosAtendimento.h"
#include "registers/CamposCadastro.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Colour of every title except the highlighted one.
const QColor kTituloVermelho(0x80, 0x00, 0x00);
const QColor kTituloAzul(0x00, 0x00, 0xFF);

// The result grid's colours: records with errors in red (individual records only) and the titles,
// dark red but for the ordered one (blue, bold once ordered by a click).
class CoresPesquisa : public QIdentityProxyModel
{
public:
    // Keeps a reference to pesquisa, which must outlive the proxy, and shows its Resultado model
    // unchanged apart from the roles overridden below.
    CoresPesquisa(const PesquisaAtendimento& pesquisa, bool status, QObject* parent)
        : QIdentityProxyModel(parent), pesquisa_(pesquisa), status_(status)
    {
        setSourceModel(&pesquisa.Resultado());
    }

    // Stores the column and the bold flag, then signals a title change across all columns so the
    // view repaints them. With no columns, std::max keeps the range at 0 to 0.
    void destacar(int coluna, bool negrito)
    {
        destaque_ = coluna;
        negrito_ = negrito;
        headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Error colouring applies only when status_ is set, which is only on individual pages. It
        // replaces both roles, giving white text on red for rows that ComErros reports.
        if (status_ && (role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid()
            && pesquisa_.ComErros(index.row()))
            return role == Qt::BackgroundRole ? QColor(Qt::red) : QColor(Qt::white);
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Every horizontal title gets a colour. destaque_ starts at 0, so the first column is blue
        // even before any ordering.
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
            return section == destaque_ ? kTituloAzul : kTituloVermelho;
        if (orientation == Qt::Horizontal && role == Qt::FontRole && section == destaque_ && negrito_) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    const PesquisaAtendimento& pesquisa_;
    bool status_;
    int destaque_ = 0;
    bool negrito_ = false;
};

// The size given here is handed to Maiusculas together with the Qualquer filter.
QLineEdit* campoTexto(const QString& nome, int tamanho)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    Maiusculas(e, FiltroDigitacao::Qualquer, tamanho);
    return e;
}

MaskEdit* campoMascara(const QString& nome, const QString& mascara)
{
    auto* e = new MaskEdit(mascara);
    e->setObjectName(nome);
    // Room for 11 zero digits plus 14 px of frame, enough for a "99/99/9999" date. For example, 7
    // px digits give 7*11+14 = 91 px.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u'0') * 11 + 14);
    return e;
}

// Yields an empty string for a null widget or one that is not a line edit, so a criterion without
// an entry produces an empty value.
QString textoDe(const QWidget* entrada)
{
    const auto* e = qobject_cast<const QLineEdit*>(entrada);
    return e ? TextoCampo(e) : QString();
}

// Clears only line edits. Any other widget is left untouched.
void limpar(QWidget* entrada)
{
    if (auto* e = qobject_cast<QLineEdit*>(entrada))
        MostrarTexto(e, {});
}

} // namespace

// pesquisa_ runs the search on both connections for this tipo, and consultas_ serves the
// code-to-name lookups.
PaginaPesquisaAtendimento::PaginaPesquisaAtendimento(TDMQIRO01& dm, TipoAtendimento tipo, BaseWindow& janela,
                                                     QWidget* parent)
    : QWidget(parent), dm_(dm), tipo_(tipo), janela_(janela), pesquisa_(dm.QIRO01(), dm.QIRO01TABS(), tipo),
      consultas_(std::make_unique<UFuncoes::Consultas>(dm.QIRO01TABS(), dm.QIRO01()))
{
    setObjectName(QStringLiteral("TabPesquisa"));
    CbCampo = new QComboBox;
    CbCampo->setObjectName(QStringLiteral("CbCampo"));
    CbCampo->addItems(ItensCriterio(tipo));
    PagCriterio = new QStackedWidget;
    PagCriterio->setObjectName(QStringLiteral("PagCriterio"));
    // One page per combo item, in the same order. montarEntrada pushes exactly one entry per call,
    // so combo index, page index and vector index always match.
    for (int i = 0; i < CbCampo->count(); ++i)
        PagCriterio->addWidget(montarEntrada(i));
    // QStackedWidget's size hint covers its largest page, so switching criteria never changes the
    // height of the options row.
    PagCriterio->setFixedHeight(PagCriterio->sizeHint().height());

    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setToolTip(QStringLiteral("Consultar Registro"));
    BtnPesquisar->setAutoDefault(false);
    BtnPesquisar->setMinimumHeight(30);

    auto* opcoes = new QGroupBox(QStringLiteral(" [ Opções de Pesquisa ] "));
    auto* linhaOpcoes = new QHBoxLayout(opcoes);
    linhaOpcoes->addWidget(Rotulo(QStringLiteral("Campo:"), CbCampo));
    linhaOpcoes->addWidget(CbCampo);
    linhaOpcoes->addSpacing(10);
    linhaOpcoes->addWidget(PagCriterio, 1);
    linhaOpcoes->addWidget(BtnPesquisar);

    LbQuantidade = new QLabel(QStringLiteral("0"));
    LbQuantidade->setObjectName(QStringLiteral("LbQuantidade"));
    QFont negrito = LbQuantidade->font();
    negrito.setBold(true);
    LbQuantidade->setFont(negrito);
    PanAguarde = new QLabel(QStringLiteral("Favor aguarde o término da pesquisa..."));
    PanAguarde->setObjectName(QStringLiteral("PanAguarde"));
    PanAguarde->setFont(negrito);
    PanAguarde->setStyleSheet(QStringLiteral("color: #800000"));
    PanAguarde->hide();
    LbImprimindo = new QLabel(QStringLiteral("Imprimindo Relatório, Aguarde ..."));
    LbImprimindo->setObjectName(QStringLiteral("LbImprimindo"));
    LbImprimindo->setFont(negrito);
    LbImprimindo->hide();

    auto* contagem = new QHBoxLayout;
    contagem->addWidget(new QLabel(QStringLiteral("ATENDIMENTO(S) ENCONTRADO(S):")));
    contagem->addWidget(LbQuantidade);
    contagem->addSpacing(20);
    contagem->addWidget(PanAguarde);
    contagem->addWidget(LbImprimindo);
    contagem->addStretch(1);
    // LbOrdenado exists only on individual pages and stays null otherwise, which is why later code
    // checks it before use.
    if (Individual()) {
        LbOrdenado = new QLabel;
        LbOrdenado->setObjectName(QStringLiteral("LbOrdenado"));
        LbOrdenado->setFont(negrito);
        contagem->addWidget(new QLabel(QStringLiteral("ORDENADO POR:")));
        contagem->addWidget(LbOrdenado);
    }

    GrdPesquisa = new DataGrid;
    GrdPesquisa->setObjectName(QStringLiteral("GrdPesquisa"));
    cores_ = new CoresPesquisa(pesquisa_, Individual(), this);
    GrdPesquisa->setModel(cores_);
    GrdPesquisa->horizontalHeader()->setStretchLastSection(!Individual());
    // The filter on the viewport is what catches double-clicks on rows in eventFilter.
    GrdPesquisa->viewport()->installEventFilter(this);

    BtnImprimir = new QPushButton(Individual() ? QStringLiteral("Ficha") : QStringLiteral("Listagem"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setAutoDefault(false);
    BtnImprimir->setMinimumHeight(30);
    // Stays disabled until a search leaves rows in the result.
    BtnImprimir->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The Duplicidade button exists only on consolidated pages. Its click is simply forwarded as
    // the duplicidadePedida signal.
    if (!Individual()) {
        BtnDuplicidade = new QPushButton(QStringLiteral("Duplicidade"));
        BtnDuplicidade->setObjectName(QStringLiteral("BtnDuplicidade"));
        BtnDuplicidade->setAutoDefault(false);
        BtnDuplicidade->setMinimumHeight(30);
        botoes->addWidget(BtnDuplicidade);
        connect(BtnDuplicidade, &QPushButton::clicked, this, &PaginaPesquisaAtendimento::duplicidadePedida);
    }
    botoes->addWidget(BtnImprimir);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(opcoes);
    layout->addLayout(contagem);
    layout->addWidget(GrdPesquisa, 3);
    PanErros = new PainelErrosAtendimento(dm, this);
    layout->addWidget(PanErros);
    // The summary grid shows pesquisa_.Resumo() and exists only on individual pages, so GrdResumo
    // stays null on consolidated ones.
    if (Individual()) {
        GrdResumo = new DataGrid;
        GrdResumo->setObjectName(QStringLiteral("GrdResumo"));
        GrdResumo->setModel(&pesquisa_.Resumo());
        GrdResumo->setFocusPolicy(Qt::NoFocus);
        GrdResumo->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(new QLabel(QStringLiteral("Resumo dos Atendimentos: ")));
        layout->addWidget(GrdResumo, 2);
    }
    layout->addLayout(botoes);

    // Widths follow the result columns: nine on individual pages and eight on consolidated ones.
    // For example, column 3 of an individual result is 280 px wide.
    const std::vector<int> larguras = Individual() ? std::vector<int>{70, 70, 110, 280, 90, 90, 110, 60, 60}
                                                   : std::vector<int>{80, 70, 110, 70, 40, 260, 70, 300};
    for (int i = 0; i < int(larguras.size()); ++i)
        GrdPesquisa->setColumnWidth(i, larguras[size_t(i)]);
    if (GrdResumo) {
        const int resumo[] = {90, 90, 100, 300, 100, 50, 60, 70, 70};
        for (int i = 0; i < int(std::size(resumo)); ++i)
            GrdResumo->setColumnWidth(i, resumo[i]);
    }

    connect(CbCampo, &QComboBox::currentIndexChanged, this, &PaginaPesquisaAtendimento::criterioEscolhido);
    connect(BtnPesquisar, &QPushButton::clicked, this, &PaginaPesquisaAtendimento::Pesquisar);
    connect(BtnImprimir, &QPushButton::clicked, this, &PaginaPesquisaAtendimento::Imprimir);
    connect(GrdPesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PaginaPesquisaAtendimento::linhaAtualMudou);
    // A new result (or none) leaves no current row, and no row-change signal says so.
    connect(cores_, &QAbstractItemModel::modelReset, this, &PaginaPesquisaAtendimento::linhaAtualMudou);
    connect(GrdPesquisa, &DataGrid::titleClicked, this, &PaginaPesquisaAtendimento::ordenar);
    // Enter with no current row emits 0, because NumeroSelecionado answers 0 in that case.
    connect(GrdPesquisa, &DataGrid::enterPressed, this, [this] { emit linhaEscolhida(NumeroSelecionado()); });
    // A failed fetch in either the result or the summary model is shown as an error message.
    const auto falhaLeitura = [](const QString& texto) { UFuncoes::Erro(texto); };
    connect(&pesquisa_.Resultado(), &db::QueryModel::fetchFailed, this, falhaLeitura);
    connect(&pesquisa_.Resumo(), &db::QueryModel::fetchFailed, this, falhaLeitura);
    // regras can only run once montarEntrada has filled entradas_ for every criterion. titulos
    // then gives the titles their starting colours.
    regras();
    titulos();
}

PaginaPesquisaAtendimento::~PaginaPesquisaAtendimento() = default;

// Builds the input row for one criterion. Every path except Status pushes at the end, and Status
// pushes before its early return, so one call always adds exactly one entry and one name label.
QWidget* PaginaPesquisaAtendimento::montarEntrada(int criterio)
{
    auto* pagina = new QWidget;
    auto* linha = new QHBoxLayout(pagina);
    linha->setContentsMargins(0, 0, 0, 0);
    QWidget* entrada = nullptr;
    QLabel* nome = nullptr;
    // Lays out code field, lookup button and name label. The label's name comes from the field's
    // name without its first three characters: "EdtProcedimentoPesq" gives
    // "LbNomeProcedimentoPesq". The filter installed on the field routes F1 to the lookup.
    const auto comNome = [&](QLineEdit* campo, const QString& botao) {
        entrada = campo;
        auto* pesquisar = BotaoPesquisa(botao, QStringLiteral("TECLE F1 PARA CONSULTAR"));
        nome = PainelNome(QStringLiteral("LbNome") + campo->objectName().mid(3), 280);
        nome->setText(QStringLiteral("..."));
        linha->addWidget(campo);
        linha->addWidget(pesquisar);
        linha->addWidget(nome, 1);
        connect(pesquisar, &QToolButton::clicked, this, [this, criterio] { localizarCodigo(criterio); });
        campo->installEventFilter(this);
    };
    if (Individual()) {
        switch (CriterioIndividual(criterio)) {
        // "No selection" has no entry, so a null entry is pushed for it.
        case CriterioIndividual::SemSelecao: break;
        case CriterioIndividual::DataAdmissao:
            entrada = campoMascara(QStringLiteral("EdtDataAdmissaoPesq"), QStringLiteral("!99/99/9999;1;_"));
            break;
        case CriterioIndividual::DataSaida:
            entrada = campoMascara(QStringLiteral("EdtDataSaidaPesq"), QStringLiteral("!99/99/9999;1;_"));
            break;
        case CriterioIndividual::NomePaciente: entrada = campoTexto(QStringLiteral("EdtNomePesq"), 60); break;
        case CriterioIndividual::Qev: entrada = campoTexto(QStringLiteral("EdtQEVPesq"), 15); break;
        case CriterioIndividual::Procedimento:
            comNome(campoTexto(QStringLiteral("EdtProcedimentoPesq"), 10), QStringLiteral("BtnProcedimentoPesq"));
            break;
        case CriterioIndividual::Prontuario: entrada = campoTexto(QStringLiteral("EdtProntuarioPesq"), 12); break;
        case CriterioIndividual::Competencia:
            entrada = campoMascara(QStringLiteral("EdtCompetenciaPesq"), QStringLiteral("99/9999;0"));
            break;
        case CriterioIndividual::NumeroAtendimento: entrada = campoTexto(QStringLiteral("EdtNumeroPesq"), 10); break;
        }
    } else {
        switch (CriterioConsolidado(criterio)) {
        case CriterioConsolidado::SemSelecao: break;
        case CriterioConsolidado::Procedimento:
            comNome(campoTexto(QStringLiteral("EdtProcedimentoPesq"), 10), QStringLiteral("BtnProcedimentoPesq"));
            break;
        case CriterioConsolidado::FonteRemuneracao:
            comNome(campoTexto(QStringLiteral("EdtFontePesq"), 2), QStringLiteral("BtnFontePesq"));
            break;
        case CriterioConsolidado::RegistroAns:
            comNome(campoTexto(QStringLiteral("EdtOperadoraPesq"), 6), QStringLiteral("BtnOperadoraPesq"));
            break;
        case CriterioConsolidado::Atendimento: entrada = campoTexto(QStringLiteral("EdtNumeroPesq"), 10); break;
        case CriterioConsolidado::Competencia:
            entrada = campoMascara(QStringLiteral("EdtCompetenciaPesq"), QStringLiteral("99/9999;0;_"));
            break;
        // Lays out its own row (competence mask plus four status radio buttons, with "Novo"
        // checked) and returns early so the generic layout below does not add the entry a second
        // time. Its name label is null.
        case CriterioConsolidado::Status: {
            entrada = campoMascara(QStringLiteral("EdtCompetenciaStatus"), QStringLiteral("99/9999;0;_"));
            linha->addWidget(Rotulo(QStringLiteral("Informe a CMPT:"), entrada));
            linha->addWidget(entrada);
            const char* opcoes[] = {"Novo", "Com Erro", "Sem Erro", "Exportada"};
            for (int i = 0; i < 4; ++i) {
                RbStatus[i] = new QRadioButton(QString::fromUtf8(opcoes[i]));
                RbStatus[i]->setObjectName(QStringLiteral("RbStatus%1").arg(i));
                linha->addWidget(RbStatus[i]);
            }
            RbStatus[0]->setChecked(true);
            linha->addStretch(1);
            entradas_.push_back(entrada);
            nomes_.push_back(nullptr);
            return pagina;
        }
        }
    }
    // Only plain text fields get a minimum width, of min(maxLength, 30) 'W' characters plus 14 px.
    // A 60-character name field is therefore sized for 30 characters.
    if (entrada && !nome) {
        if (auto* t = qobject_cast<QLineEdit*>(entrada); t && !qobject_cast<MaskEdit*>(entrada))
            t->setMinimumWidth(t->fontMetrics().horizontalAdvance(u'W') * std::min(t->maxLength(), 30) + 14);
        linha->addWidget(entrada);
        linha->addStretch(1);
    }
    // For criterion 0 the entry is null, so the row holds only this stretch.
    if (criterio == 0)
        linha->addStretch(1);
    entradas_.push_back(entrada);
    nomes_.push_back(nome);
    return pagina;
}

// An out-of-range index, such as -1 from an empty combo, answers null instead of reading past the
// vector.
QWidget* PaginaPesquisaAtendimento::Entrada(int criterio) const
{
    return criterio >= 0 && criterio < int(entradas_.size()) ? entradas_[size_t(criterio)] : nullptr;
}

QLabel* PaginaPesquisaAtendimento::NomeCriterio(int criterio) const
{
    return criterio >= 0 && criterio < int(nomes_.size()) ? nomes_[size_t(criterio)] : nullptr;
}

// Installs a leave check on each entry through janela_.onLeaving and passes it each callback's
// bool answer. Entries that are null are skipped.
void PaginaPesquisaAtendimento::regras()
{
    for (int c = 0; c < int(entradas_.size()); ++c) {
        QWidget* entrada = entradas_[size_t(c)];
        if (!entrada)
            continue;
        // Competence-type criteria: Competencia on individual pages, and both Competencia and
        // Status on consolidated pages.
        const bool competencia = Individual() ? c == int(CriterioIndividual::Competencia)
                                              : c == int(CriterioConsolidado::Competencia)
                                                    || c == int(CriterioConsolidado::Status);
        if (competencia) {
            janela_.onLeaving(entrada, [entrada] {
                const QString texto = textoDe(entrada);
                // The field is accepted when it is empty once punctuation is removed, or when it
                // yields a competence. Otherwise the user is warned and false is returned.
                if (UFuncoes::RemoverPontuacao(texto).trimmed().isEmpty()
                    || !::CompetenciaDigitada(texto).isEmpty())
                    return true;
                UFuncoes::Atencao(QStringLiteral("COMPETÊNCIA INVÁLIDA!"));
                return false;
            });
        } else if (Individual() && c == int(CriterioIndividual::Prontuario)) {
            // Normalizes the record number only when it is not blank, and always lets the user
            // leave the field.
            janela_.onLeaving(entrada, [entrada] {
                auto* e = static_cast<QLineEdit*>(entrada);
                if (!e->text().trimmed().isEmpty())
                    e->setText(NormalizarProntuario(e->text()));
                return true;
            });
        } else if (!Individual() && nomes_[size_t(c)]) {
            janela_.onLeaving(entrada, [this, c] { return sairCodigo(c); });
        }
    }
}

// Blank fields pass as they are. Otherwise the code is zero-padded to 10 digits for a procedure, 2
// for a payment source or 6 for a registry: "7" as a source becomes "07" and "123" as a registry
// becomes "000123". An unknown code only raises a warning, and true is still returned.
bool PaginaPesquisaAtendimento::sairCodigo(int criterio)
{
    auto* campo = static_cast<QLineEdit*>(Entrada(criterio));
    if (campo->text().trimmed().isEmpty())
        return true;
    const bool procedimento = criterio == int(CriterioConsolidado::Procedimento);
    const bool fonte = criterio == int(CriterioConsolidado::FonteRemuneracao);
    campo->setText(UFuncoes::ZerosEsquerda(procedimento ? 10 : fonte ? 2 : 6, campo->text().trimmed()));
    if (!mostrarNome(criterio))
        UFuncoes::Mensagem(procedimento ? QStringLiteral("PROCEDIMENTO INVÁLIDO!")
                           : fonte      ? QStringLiteral("FONTE DE REMUNERAÇÃO INVÁLIDA!")
                                        : QStringLiteral("REGISTRO ANS INVÁLIDO!"),
                           QStringLiteral("AVISO"), TipoMensagem::Atencao);
    return true;
}

// Chooses the lookup dialog by criterion: procedure, then payment source, and the registry lookup
// for anything else. Focus goes back to the field before the result is checked, so it returns
// there even when the dialog is closed without a choice.
void PaginaPesquisaAtendimento::localizarCodigo(int criterio)
{
    auto* campo = static_cast<QLineEdit*>(Entrada(criterio));
    const bool procedimento = Individual() ? criterio == int(CriterioIndividual::Procedimento)
                                           : criterio == int(CriterioConsolidado::Procedimento);
    std::optional<QString> codigo;
    if (procedimento)
        codigo = EscolherNaLocalizacao<TFrmLocalizaProcedimento>(dm_, window());
    else if (criterio == int(CriterioConsolidado::FonteRemuneracao))
        codigo = EscolherNaLocalizacao<TFrmLocalizaFonteRemuneracao>(dm_, window());
    else
        codigo = EscolherNaLocalizacao<TFrmLocalizaOperadora>(dm_, window());
    campo->setFocus();
    if (!codigo)
        return;
    campo->setText(*codigo);
    mostrarNome(criterio);
}

// Picks the table and columns matching the criterion and returns MostrarNome's answer, which
// sairCodigo uses to decide whether to warn.
bool PaginaPesquisaAtendimento::mostrarNome(int criterio)
{
    auto* campo = static_cast<QLineEdit*>(Entrada(criterio));
    const bool procedimento = Individual() ? criterio == int(CriterioIndividual::Procedimento)
                                           : criterio == int(CriterioConsolidado::Procedimento);
    const NomeDoCodigo n =
        procedimento ? NomeDoCodigo{campo, NomeCriterio(criterio), "TB_PROCEDIMENTO", "CO_PROCEDIMENTO", "NO_PROCEDIMENTO"}
        : criterio == int(CriterioConsolidado::FonteRemuneracao)
            ? NomeDoCodigo{campo, NomeCriterio(criterio), "TB_FONTE_REMUNERACAO", "CO_FONTE_REMUNERACAO",
                           "DS_FONTE_REMUNERACAO"}
            : NomeDoCodigo{campo, NomeCriterio(criterio), "TB_OPERADORA", "CO_OPERADORA", "NO_OPERADORA"};
    return MostrarNome(*consultas_, n);
}

void PaginaPesquisaAtendimento::criterioEscolhido(int criterio)
{
    // The procedure name label is reset to "..." whichever criterion is picked, so a name left
    // over from an earlier search does not stay on screen.
    if (QLabel* nome = NomeCriterio(Individual() ? int(CriterioIndividual::Procedimento)
                                                 : int(CriterioConsolidado::Procedimento)))
        nome->setText(QStringLiteral("..."));
    PagCriterio->setCurrentIndex(criterio);
    // Index 0 is "no selection", so the input row is hidden for it.
    PagCriterio->setVisible(criterio > 0);
    if (QWidget* entrada = Entrada(criterio)) {
        limpar(entrada);
        // Focus is set only while the page is visible, which skips calls made before the window is
        // shown.
        if (isVisible())
            entrada->setFocus();
    }
}

CriterioPesquisa PaginaPesquisaAtendimento::criterio() const
{
    CriterioPesquisa c;
    c.criterio = CbCampo->currentIndex();
    c.valor = textoDe(Entrada(c.criterio));
    // Only the Status page creates radio buttons, hence the null checks. When several are checked,
    // the last one wins.
    for (int i = 0; i < 4; ++i)
        if (RbStatus[i] && RbStatus[i]->isChecked())
            c.status = i;
    return c;
}

// Answers an empty string unless the current criterion is a competence-type one.
QString PaginaPesquisaAtendimento::CompetenciaDigitada() const
{
    const int c = CbCampo->currentIndex();
    const bool competencia = Individual() ? c == int(CriterioIndividual::Competencia)
                                          : c == int(CriterioConsolidado::Competencia)
                                                || c == int(CriterioConsolidado::Status);
    return competencia ? ::CompetenciaDigitada(textoDe(Entrada(c))) : QString();
}

void PaginaPesquisaAtendimento::Pesquisar()
{
    const FiltroPesquisa filtro = MontarFiltro(tipo_, criterio());
    // A warning is shown even when the filter is valid. Only an invalid filter stops the search.
    if (!filtro.aviso.vazio()) {
        UFuncoes::Mostrar(filtro.aviso);
        if (QWidget* entrada = Entrada(CbCampo->currentIndex()))
            entrada->setFocus();
    }
    if (!filtro.valido)
        return;
    PanAguarde->setText(QStringLiteral("Favor aguarde o término da pesquisa..."));
    PanAguarde->show();
    // The query blocks the event loop, so the label is repainted at once or it would never appear.
    PanAguarde->repaint();
    try {
        pesquisa_.Pesquisar(filtro);
    } catch (const db::Error& e) {
        PanAguarde->hide();
        UFuncoes::Erro(e.text());
        mostrarContagem();
        emit pesquisado(false);
        return;
    }
    PanAguarde->hide();
    titulos();
    if (LbOrdenado)
        LbOrdenado->setText(pesquisa_.TituloOrdenado());
    mostrarContagem();
    if (Linhas() == 0) {
        UFuncoes::Mensagem(QStringLiteral("NÃO HÁ DADOS PARA SEREM EXIBIDOS!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        emit pesquisado(false);
        return;
    }
    // Selecting the first cell triggers linhaAtualMudou, which fills the error panel and summary
    // for that row.
    GrdPesquisa->setCurrentIndex(cores_->index(0, 0));
    emit pesquisado(true);
}

// Reruns the last search without emitting pesquisado. A database error is shown, but the count and
// the current row are refreshed anyway.
void PaginaPesquisaAtendimento::Repetir()
{
    try {
        pesquisa_.Repetir();
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
    }
    mostrarContagem();
    if (Linhas() > 0)
        GrdPesquisa->setCurrentIndex(cores_->index(0, 0));
}

void PaginaPesquisaAtendimento::mostrarContagem()
{
    // The label shows pesquisa_.Encontrados(), while the print button depends on the rows actually
    // in the model.
    LbQuantidade->setText(QString::number(pesquisa_.Encontrados()));
    BtnImprimir->setEnabled(Linhas() > 0);
}

void PaginaPesquisaAtendimento::Localizar()
{
    pesquisa_.Limpar();
    LbQuantidade->setText(QStringLiteral("0"));
    if (LbOrdenado)
        LbOrdenado->clear();
    BtnImprimir->setEnabled(false);
    titulos();
    const int inicial = CriterioInicial(tipo_);
    // setCurrentIndex emits nothing when the index does not change, so in that case
    // criterioEscolhido is called directly to clear the entry.
    if (CbCampo->currentIndex() != inicial)
        CbCampo->setCurrentIndex(inicial);
    else
        criterioEscolhido(inicial);
    if (QWidget* entrada = Entrada(inicial))
        entrada->setFocus();
    else
        CbCampo->setFocus();
}

int PaginaPesquisaAtendimento::Linhas() const
{
    return pesquisa_.Resultado().rowCount();
}

// Answers 0 when there is no current row.
qint64 PaginaPesquisaAtendimento::NumeroSelecionado() const
{
    const QModelIndex atual = GrdPesquisa->currentIndex();
    return atual.isValid() ? pesquisa_.NumeroDaLinha(atual.row()) : 0;
}

void PaginaPesquisaAtendimento::titulos()
{
    auto* cores = static_cast<CoresPesquisa*>(cores_);
    const int ordenada = pesquisa_.ColunaOrdenada();
    // With no ordered column (negative), column 0 is highlighted without bold. With ColunaOrdenada
    // 3, column 3 turns blue and bold.
    cores->destacar(ordenada < 0 ? 0 : ordenada, ordenada >= 0);
}

// Does nothing with no rows. If Ordenar returns false or throws, titles, count and selection are
// left untouched. On success the current cell moves to row 0 of the clicked column.
void PaginaPesquisaAtendimento::ordenar(int coluna)
{
    if (Linhas() == 0)
        return;
    PanAguarde->setText(QStringLiteral("Ordenando registro. Aguarde..."));
    PanAguarde->show();
    PanAguarde->repaint();
    bool ordenou = false;
    try {
        ordenou = pesquisa_.Ordenar(coluna);
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
    }
    PanAguarde->hide();
    if (!ordenou)
        return;
    titulos();
    if (LbOrdenado)
        LbOrdenado->setText(pesquisa_.TituloOrdenado());
    mostrarContagem();
    if (Linhas() > 0)
        GrdPesquisa->setCurrentIndex(cores_->index(0, coluna));
}

void PaginaPesquisaAtendimento::linhaAtualMudou()
{
    const QModelIndex atual = GrdPesquisa->currentIndex();
    // Row -1, meaning no current row, is passed to ComErros and MostrarResumo as is.
    const int linha = atual.isValid() ? atual.row() : -1;
    try {
        if (pesquisa_.ComErros(linha))
            PanErros->Mostrar(pesquisa_.NumeroDaLinha(linha));
        else
            PanErros->Esconder();
        pesquisa_.MostrarResumo(linha);
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
    }
}

bool PaginaPesquisaAtendimento::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the result grid emits the selected record number and is consumed, so the
    // grid itself does not handle it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == GrdPesquisa->viewport()) {
        emit linhaEscolhida(NumeroSelecionado());
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        for (int c = 0; c < int(entradas_.size()); ++c) {
            // F1 opens a lookup only on entries that have a name label. On any other entry it
            // falls through to the base filter.
            if (watched == entradas_[size_t(c)] && nomes_[size_t(c)]) {
                localizarCodigo(c);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaginaPesquisaAtendimento::Imprimir()
{
    const qint64 numero = NumeroSelecionado();
    // An individual sheet needs a selected record. A consolidated listing prints the whole search
    // using its condition, parameters and order.
    if (Linhas() == 0 || (Individual() && numero == 0))
        return;
    // The button is disabled while printing so it cannot be clicked again meanwhile. Afterwards it
    // is re-enabled only when rows remain.
    BtnImprimir->setEnabled(false);
    LbImprimindo->show();
    LbImprimindo->repaint();
    try {
        const rel::CabecalhoPagina cabecalho =
            rel::CabecalhoPadrao(dm_.QIRO01(), dm_.DataConexao, dm_.NomeEstabelecimento);
        const rel::ListagemPreparada listagem =
            Individual() ? rel::FichaAtendimento(dm_.QIRO01(), dm_.QIRO01TABS(), numero, cabecalho)
                         : rel::ListagemAtendimentosConsolidados(dm_.QIRO01(), dm_.QIRO01TABS(), pesquisa_.Condicao(),
                                                                 pesquisa_.Parametros(), pesquisa_.Ordem(), cabecalho);
        LbImprimindo->hide();
        // When no report comes back, the listing's semDados message is shown instead of a preview.
        // Individual sheets and consolidated listings open in different preview windows.
        if (!listagem.relatorio)
            UFuncoes::Mostrar(listagem.semDados);
        else if (Individual())
            TFrmPadraoRelatorio::visualizar(*listagem.relatorio, window());
        else
            TQrPadraoRelatorio::visualizar(*listagem.relatorio, window());
    } catch (const db::Error& e) {
        LbImprimindo->hide();
        UFuncoes::Erro(e.text());
    }
    BtnImprimir->setEnabled(Linhas() > 0);
}
