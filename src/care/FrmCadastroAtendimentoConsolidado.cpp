/*
 * Runs the entry form for consolidated care records: one page where competence, procedure,
 * quantity, payment source and operator are typed, plus the base form's search page, which can ask
 * for a duplicate check. Each field's leave rule, registered in regras(), copies the whole form
 * into a DadosConsolidado, lets RegrasConsolidado check or rewrite it, writes it back and
 * refreshes the name panels. Lookups go through the replaceable Localizar function, reached by a
 * button or by F1, and the chosen code is written into its field. gravar passes the form data and
 * numero_ to cadastro_ and, on success, novaLinha clears the page for the next entry; carregar
 * fills the page from a stored record.
 */
#include "care/FrmCadastroAtendimentoConsolidado.h"

#include "session/DMQIRO01.h"
#include "ui/ErrorList.h"
#include "ui/FrmErros.h"
#include "ui/MaskEdit.h"
#include "care/CamposAtendimento.h"
#include "lookup/EscolhaLocalizacao.h"
#include "lookup/FrmLocalizaFonteRemuneracao.h"
#include "lookup/FrmLocalizaOperadora.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "care/PaginaPesquisaAtendimento.h"
#include "data/DbError.h"
#include "registers/CamposCadastro.h"
#include "rules/UFuncoes.h"
#include "consistency/DuplicadosConsolidados.h"
#include "consistency/FrmDuplicadosConsolidados.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// regras_ is built from the base form's cadastro_ queries and from the establishment and
// connection date held by dm, so it can only be set up once the base class exists.
TFrmCadastroAtendimentoConsolidado::TFrmCadastroAtendimentoConsolidado(TDMQIRO01& dm, QWidget* parent)
    : TFrmCadastroAtendimento(dm, TipoAtendimento::Consolidado, parent),
      regras_(cadastro_.Consultas(), ContextoAtendimento{dm.VrakEstabelecimento, dm.DataConexao})
{
    setObjectName(QStringLiteral("FrmCadastroAtendimentoConsolidado"));
    setWindowTitle(QStringLiteral("Cadastro Atendimento Consolidado"));
    // Localizar gets its default before any page exists, so the lookup buttons and F1 always have
    // something to call; a test may replace it once the form is built.
    Localizar = [this](CampoConsolidado campo) { return abrirLocalizacao(campo); };

    // The entry page is built first because regras() attaches the leave rules to the widgets it
    // creates; in the other order the field pointers would still be null.
    montarPaginas(montarDigitacao());
    regras();
    connect(TabPesquisa, &PaginaPesquisaAtendimento::duplicidadePedida, this,
            &TFrmCadastroAtendimentoConsolidado::duplicidade);
    move(x(), 200);
}

TFrmCadastroAtendimentoConsolidado::~TFrmCadastroAtendimentoConsolidado() = default;

QWidget* TFrmCadastroAtendimentoConsolidado::montarDigitacao()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabDigitacao"));
    LbEstabelecimento = FaixaEstabelecimento(dm_.NomeEstabelecimento);
    const auto pesquisa = [](const char* nome) {
        return BotaoPesquisa(QLatin1String(nome), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    };

    // The mask takes two digits, a slash and four digits for the competence, the first field of
    // the tab chain and the one focused on each new line.
    MskCMPT = new MaskEdit(QStringLiteral("99/9999;0;_"));
    MskCMPT->setObjectName(QStringLiteral("MskCMPT"));
    CampoObrigatorio(MskCMPT, false);
    LarguraDigitos(MskCMPT, 7);
    DBPROCEDIMENTO = new MaskEdit(QStringLiteral("99.99.99.999-9;0;_"));
    DBPROCEDIMENTO->setObjectName(QStringLiteral("DBPROCEDIMENTO"));
    CampoObrigatorio(DBPROCEDIMENTO);
    LarguraDigitos(DBPROCEDIMENTO, 14);
    BtnProcedimento = pesquisa("BtnProcedimento");
    LbNomeProcedimento = PainelNome(QStringLiteral("LbNomeProcedimento"), 420);
    MskQuant = new QLineEdit;
    MskQuant->setObjectName(QStringLiteral("MskQuant"));
    MskQuant->setMaxLength(6);
    CampoObrigatorio(MskQuant, false);
    LarguraDigitos(MskQuant, 7);
    // Besides the 6-character limit, only the keys FiltroTeclas::Quantidade accepts reach the
    // quantity field.
    FiltroTeclas::instalar(MskQuant, FiltroTeclas::Quantidade);
    DBFONTEREMUNERACAO = new QLineEdit;
    DBFONTEREMUNERACAO->setObjectName(QStringLiteral("DBFONTEREMUNERACAO"));
    DBFONTEREMUNERACAO->setMaxLength(2);
    CampoObrigatorio(DBFONTEREMUNERACAO);
    LarguraDigitos(DBFONTEREMUNERACAO, 3);
    FiltroTeclas::instalar(DBFONTEREMUNERACAO, FiltroTeclas::DigitosEspaco);
    BtnFonte = pesquisa("BtnFonte");
    LbNomeFonte = PainelNome(QStringLiteral("LbNomeFonte"));
    DBOPERADORA = new QLineEdit;
    DBOPERADORA->setObjectName(QStringLiteral("DBOPERADORA"));
    Maiusculas(DBOPERADORA, FiltroDigitacao::Qualquer, 6);
    CampoObrigatorio(DBOPERADORA);
    LarguraDigitos(DBOPERADORA, 6);
    BtnOperadora = pesquisa("BtnOperadora");
    LbNomeOperadora = PainelNome(QStringLiteral("LbNomeOperadora"));
    DBCNPJFR = new MaskEdit(QStringLiteral("99.999.999.9999-99;0;_"));
    DBCNPJFR->setObjectName(QStringLiteral("DBCNPJFR"));
    DBCNPJFR->hide();

    auto* grupo = new QGroupBox(QStringLiteral("[ Identificação do Atendimento  ]"));
    grupo->setObjectName(QStringLiteral("GrIdentificacao"));
    auto* g = new QGridLayout(grupo);
    g->setVerticalSpacing(10);
    g->addWidget(Rotulo(QStringLiteral("Competência:"), MskCMPT), 0, 0);
    g->addLayout(Linha({MskCMPT}), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Procedimento:"), DBPROCEDIMENTO), 1, 0);
    g->addLayout(Linha({DBPROCEDIMENTO, BtnProcedimento, LbNomeProcedimento}), 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Quantidade:"), MskQuant), 2, 0);
    g->addLayout(Linha({MskQuant}), 2, 1);
    g->addWidget(Rotulo(QStringLiteral("Fonte Remuneração:"), DBFONTEREMUNERACAO), 3, 0);
    g->addLayout(Linha({DBFONTEREMUNERACAO, BtnFonte, LbNomeFonte}), 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Registro ANS:"), DBOPERADORA), 4, 0);
    g->addLayout(Linha({DBOPERADORA, BtnOperadora, LbNomeOperadora}), 4, 1);
    g->addWidget(DBCNPJFR, 5, 1);
    g->setColumnStretch(1, 1);

    auto* v = new QVBoxLayout(pagina);
    v->addWidget(LbEstabelecimento);
    v->addWidget(grupo);
    v->addStretch(1);

    // Links the five typed fields pairwise in the order they appear, four setTabOrder calls in
    // all; the lookup buttons and DBCNPJFR are not part of this chain.
    QWidget* ordem[] = {MskCMPT, DBPROCEDIMENTO, MskQuant, DBFONTEREMUNERACAO, DBOPERADORA};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // Only the three fields with a lookup get the Esc and Up keys and this form's event filter,
    // which turns F1 into their lookup. The cast gives the list a single element type, QLineEdit*.
    for (QLineEdit* c : {static_cast<QLineEdit*>(DBPROCEDIMENTO), DBFONTEREMUNERACAO, DBOPERADORA}) {
        setFieldKeys(c, EscCloses | UpGoesBack);
        c->installEventFilter(this);
    }
    connect(BtnProcedimento, &QToolButton::clicked, this, [this] { lookup(CampoConsolidado::Procedimento); });
    connect(BtnFonte, &QToolButton::clicked, this, [this] { lookup(CampoConsolidado::Fonte); });
    connect(BtnOperadora, &QToolButton::clicked, this, [this] { lookup(CampoConsolidado::Operadora); });
    return pagina;
}

void TFrmCadastroAtendimentoConsolidado::regras()
{
    using C = DadosConsolidado;
    RegrasConsolidado& r = regras_;
    // Going to save does not warn about the competence: the save's own list names it.
    onLeaving(MskCMPT, [this] {
        if (QWidget* alvo = QApplication::focusWidget(); alvo == BtnGravar)
            return true;
        AvisarResposta(regras_.SairCompetencia(Dados()));
        return true;
    });
    regra(DBPROCEDIMENTO, [&r](C& c) { return r.SairProcedimento(c); });
    regra(MskQuant, [&r](C& c) { return r.SairQuantidade(c); });
    regra(DBFONTEREMUNERACAO, [&r](C& c) { return r.SairFonte(c); });
    regra(DBOPERADORA, [&r](C& c) { return r.SairOperadora(c); });
}

// Every other consolidated field rule runs this way: the rule works on a copy of the whole form,
// so it may rewrite any field, and mostrar puts every value back before the names are refreshed
// and the answer shown. A database error is reported and nothing is written back. The handler
// always returns true, so a consolidated rule never keeps the user in the field.
void TFrmCadastroAtendimentoConsolidado::regra(QWidget* campo, std::function<RespostaCampo(DadosConsolidado&)> sair)
{
    onLeaving(campo, [this, sair = std::move(sair)] {
        DadosConsolidado c = Dados();
        RespostaCampo r;
        try {
            r = sair(c);
        } catch (const db::Error& e) {
            UFuncoes::Erro(e.text());
            return true;
        }
        mostrar(c);
        atualizarNomes();
        AvisarResposta(r);
        return true;
    });
}

// Operadora breaks out to the final return so every path, including a value outside the enum,
// yields a widget.
QWidget* TFrmCadastroAtendimentoConsolidado::Campo(CampoConsolidado campo) const
{
    switch (campo) {
    case CampoConsolidado::Competencia: return MskCMPT;
    case CampoConsolidado::Procedimento: return DBPROCEDIMENTO;
    case CampoConsolidado::Quantidade: return MskQuant;
    case CampoConsolidado::Fonte: return DBFONTEREMUNERACAO;
    case CampoConsolidado::Operadora: break;
    }
    return DBOPERADORA;
}

// Competence and quantity have no lookup and answer nullopt; the procedure lookup is opened with
// TipoAtendimento "C".
std::optional<QString> TFrmCadastroAtendimentoConsolidado::abrirLocalizacao(CampoConsolidado campo)
{
    switch (campo) {
    case CampoConsolidado::Procedimento:
        return EscolherNaLocalizacao<TFrmLocalizaProcedimento>(
            dm_, this, [](TFrmLocalizaProcedimento& j) { j.TipoAtendimento = QStringLiteral("C"); });
    case CampoConsolidado::Fonte:
        return EscolherNaLocalizacao<TFrmLocalizaFonteRemuneracao>(
            dm_, this, [](TFrmLocalizaFonteRemuneracao& j) { j.MostrarImpressao(); });
    case CampoConsolidado::Operadora:
        return EscolherNaLocalizacao<TFrmLocalizaOperadora>(dm_, this,
                                                            [](TFrmLocalizaOperadora& j) { j.MostrarImpressao(); });
    default: return std::nullopt;
    }
}

// The focus returns to the field whether or not the lookup was cancelled; on nullopt the field
// stays untouched. The chosen code is only written and named here, and the field's leave rule
// judges it when the user leaves. After a payment source the focus moves on to the operator.
void TFrmCadastroAtendimentoConsolidado::lookup(CampoConsolidado campo)
{
    auto* edit = static_cast<QLineEdit*>(Campo(campo));
    const std::optional<QString> codigo = escolher([this, campo] { return Localizar(campo); });
    edit->setFocus();
    if (!codigo)
        return;
    MostrarTexto(edit, *codigo);
    atualizarNomes();
    if (campo == CampoConsolidado::Fonte)
        DBOPERADORA->setFocus();
}

// F1 in one of the three lookup fields opens its lookup and is consumed; every other event, and F1
// anywhere else, goes to the base filter.
bool TFrmCadastroAtendimentoConsolidado::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        for (const CampoConsolidado c : {CampoConsolidado::Procedimento, CampoConsolidado::Fonte,
                                         CampoConsolidado::Operadora}) {
            if (Campo(c) == watched) {
                lookup(c);
                return true;
            }
        }
    }
    return TFrmPadraoCadastro::eventFilter(watched, event);
}

// The raw text of the five typed fields; DBCNPJFR is not read.
DadosConsolidado TFrmCadastroAtendimentoConsolidado::Dados() const
{
    return {MskCMPT->text(), DBPROCEDIMENTO->text(), MskQuant->text(), DBFONTEREMUNERACAO->text(), DBOPERADORA->text()};
}

void TFrmCadastroAtendimentoConsolidado::mostrar(const DadosConsolidado& c)
{
    MostrarTexto(MskCMPT, c.competencia);
    MostrarTexto(DBPROCEDIMENTO, c.procedimento);
    MostrarTexto(MskQuant, c.quantidade);
    MostrarTexto(DBFONTEREMUNERACAO, c.fonte);
    MostrarTexto(DBOPERADORA, c.operadora);
}

// Each entry pairs a code field with its name panel and the table, code column and name column
// MostrarNome looks the code up in.
void TFrmCadastroAtendimentoConsolidado::atualizarNomes()
{
    const NomeDoCodigo nomes[] = {
        {DBPROCEDIMENTO, LbNomeProcedimento, "TB_PROCEDIMENTO", "CO_PROCEDIMENTO", "NO_PROCEDIMENTO"},
        {DBFONTEREMUNERACAO, LbNomeFonte, "TB_FONTE_REMUNERACAO", "CO_FONTE_REMUNERACAO", "DS_FONTE_REMUNERACAO"},
        {DBOPERADORA, LbNomeOperadora, "TB_OPERADORA", "CO_OPERADORA", "NO_OPERADORA"},
    };
    for (const NomeDoCodigo& n : nomes)
        MostrarNome(regras_.Consultas(), n);
}

void TFrmCadastroAtendimentoConsolidado::novo()
{
    TFrmPadraoCadastro::novo();
    novaLinha();
}

// Starts a blank entry: numero_ goes back to 0, so the next gravar passes 0 instead of a loaded
// record's number, and the page is emptied and its names refreshed before the focus goes to the
// competence.
void TFrmCadastroAtendimentoConsolidado::novaLinha()
{
    TabPesquisa->Pesquisa().Limpar();
    numero_ = 0;
    forgetUnsavedChanges();
    mostrar(DadosConsolidado{});
    atualizarNomes();
    mostrarPagina(TabDigitacao);
    MskCMPT->setFocus();
}

void TFrmCadastroAtendimentoConsolidado::gravar()
{
    setButtonStates(false, true, true, false, true);
    // r.erros.foco names the field that should take the focus after an error; the lambda captures
    // r by reference and is run inside mostrarGravacao while r still exists. The page is cleared
    // for the next line only when mostrarGravacao answers true.
    const ResultadoGravacao<CampoConsolidado> r = cadastro_.GravarConsolidado(regras_, Dados(), numero_);
    if (mostrarGravacao(r, [this, &r] {
            if (r.erros.foco)
                Campo(*r.erros.foco)->setFocus();
        }))
        novaLinha();
}

// On the search page Cancel goes back through localizar. An empty procedure counts as nothing
// typed, so the focus just goes to it; otherwise the question defaults to No and only a yes starts
// a new record.
void TFrmCadastroAtendimentoConsolidado::cancelar()
{
    if (Pesquisando()) {
        localizar();
        return;
    }
    if (DBPROCEDIMENTO->text().trimmed().isEmpty()) {
        DBPROCEDIMENTO->setFocus();
        return;
    }
    if (UFuncoes::Confirmar(QStringLiteral("DESEJA CANCELAR O ATENDIMENTO?"), MessageButton::No))
        novo();
}

void TFrmCadastroAtendimentoConsolidado::carregar(qint64 numero)
{
    // The lambda answers false when the stored record is not found, and mostrar is then never
    // called; names and focus are set only after a load that succeeded.
    const bool carregado = carregarEscolhido(numero, [this, numero] {
        const std::optional<DadosConsolidado> c = cadastro_.CarregarConsolidado(numero);
        if (c)
            mostrar(*c);
        return c.has_value();
    });
    if (!carregado)
        return;
    atualizarNomes();
    MskCMPT->setFocus();
}

void TFrmCadastroAtendimentoConsolidado::duplicidade()
{
    // The competence typed on this page: the list answers for what the user is looking at.
    const QString competencia = TabPesquisa->CompetenciaDigitada();
    // With no competence typed, the search combo is switched to the competence criterion, using
    // CriterioConsolidado::Competencia as its index, so the user can type it.
    if (competencia.isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        TabPesquisa->CbCampo->setCurrentIndex(int(CriterioConsolidado::Competencia));
        return;
    }
    std::vector<GrupoDuplicado> grupos;
    try {
        DuplicadosConsolidados duplicados(dm_.QIRO01());
        grupos = duplicados.Localizar(competencia);
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
        return;
    }
    // When no duplicate group is found, an information message is shown instead of an empty list
    // window.
    if (grupos.empty()) {
        UFuncoes::Mensagem(QStringLiteral("NÃO EXISTE DUPLICIDADE!"), QStringLiteral("INFORMAÇÃO"), TipoMensagem::Informacao);
        return;
    }
    TFrmDuplicadosConsolidados::mostrar(grupos, this);
}
