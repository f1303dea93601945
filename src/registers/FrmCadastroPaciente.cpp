/*
 * Drives the patient register window with two pages. The search page's grid shows the list model
 * held by `cadastro_`. On the entry page, `mostrar` fills the fields from `cadastro_.Dados()` and
 * `ler` reads them back for `Gravar`. Only one tab is visible at a time, switched by
 * `mostrarPagina`. The constructor builds both pages before `regras` binds the checks run when
 * focus leaves each field. The first show loads the list once. After that, `novo`, `alterar`,
 * `localizar` and `excluir` move between entering a new patient (`entrando_` true, prontuário
 * enabled) and editing a stored one (prontuário disabled).
 */
#include "registers/FrmCadastroPaciente.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "ui/ErrorList.h"
#include "ui/FrmErros.h"
#include "ui/MaskEdit.h"
#include "rules/Convencoes.h"
#include "data/DbError.h"
#include "editing/QueryModel.h"
#include "registers/CamposCadastro.h"
#include "registers/LocalizacaoMunicipio.h"
#include "registers/Municipios.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These two texts only become tooltips on the entry fields; nothing in this file enforces them.
const QString obrigatorio = QStringLiteral("CAMPO OBRIGATÓRIO");
const QString opcional = QStringLiteral("CAMPO NÃO OBRIGATÓRIO");

// Returns a bare line edit with its object name and tooltip; callers add length limits and case
// handling afterwards through `Maiusculas` or `setMaxLength`.
QLineEdit* edit(const char* nome, const QString& dica)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setToolTip(dica);
    return e;
}

// Wide enough for `caracteres` of the widest kind the field holds.
void largura(QWidget* campo, int caracteres, QChar modelo = u'W')
{
    // Advance of `modelo` times the count, plus 14 pixels. For example, an 8-pixel '0' and 12
    // digits give 8*12+14 = 110. 'W' is the default because letters can be that wide; digit fields
    // pass '0'.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(modelo) * caracteres + 14);
}

} // namespace

TFrmCadastroPaciente::TFrmCadastroPaciente(TDMQIRO01& dm, QWidget* parent)
    : TFrmPadraoCadastro(parent), dm_(dm), cadastro_(dm.QIRO01(), dm.QIRO01TABS())
{
    setObjectName(QStringLiteral("FrmCadastroPaciente"));
    setWindowTitle(QStringLiteral("Cadastro de Paciente"));
    // Built with the print panel shown (`true`); being a public member, it can be replaced before
    // the button or F1 reaches it.
    LocalizarMunicipio = LocalizacaoMunicipio(dm, this, true);

    PagCentral = new QTabWidget;
    PagCentral->setObjectName(QStringLiteral("PagCentral"));
    TabPesquisa = montarPesquisa();
    // Typing in the search page is kept out of the base class's unsaved-changes tracking for the
    // record.
    excludeFromUnsavedChanges(TabPesquisa);
    TabDigitacao = montarDigitacao();
    PagCentral->addTab(TabPesquisa, QStringLiteral("[ Pesquisar ]"));
    PagCentral->addTab(TabDigitacao, QStringLiteral("[ Digitação ]"));

    auto* obs = new QLabel(QStringLiteral("OBS: O Paciente pode ser cadastrado com o atendimento."));
    obs->setObjectName(QStringLiteral("LbObs"));
    QFont negrito = obs->font();
    negrito.setBold(true);
    obs->setFont(negrito);
    QPalette azul = obs->palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    obs->setPalette(azul);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(10, 10, 10, 6);
    layout->addWidget(PagCentral, 1);
    layout->addWidget(obs);

    // The leave-field rules capture the entry widgets, so they can only be bound after
    // `montarDigitacao` has created them.
    regras();
    bindFunctionKeys();
    resize(820, 560);
}

TFrmCadastroPaciente::~TFrmCadastroPaciente() = default;

QWidget* TFrmCadastroPaciente::montarPesquisa()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabPesquisa"));
    CbSelecionar = new QComboBox;
    CbSelecionar->setObjectName(QStringLiteral("CbSelecionar"));
    // The item order must match `CriterioPaciente`, because `pesquisar` and `escolherCriterio`
    // cast the current index straight to it.
    CbSelecionar->addItems({QStringLiteral("NOME"), QStringLiteral("PRONTUARIO"), QStringLiteral("QEV")});
    EdtPesquisa = edit("EdtPesquisa", {});
    Maiusculas(EdtPesquisa);
    DBGrid1 = new DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows the model owned by `cadastro_`, so `Carregar`, `Pesquisar` and `Localizar`
    // change what it lists without another `setModel`.
    DBGrid1->setModel(&cadastro_.Lista());
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 150);
    DBGrid1->setColumnWidth(3, 100);
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Double-clicks arrive at the viewport, not at the grid itself, so the filter sits there;
    // `eventFilter` turns them into `alterar`.
    DBGrid1->viewport()->installEventFilter(this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(Rotulo(QStringLiteral("SELECIONAR POR:"), CbSelecionar));
    filtro->addWidget(CbSelecionar);
    filtro->addSpacing(12);
    filtro->addWidget(Rotulo(QStringLiteral("PROCURAR:"), EdtPesquisa));
    filtro->addWidget(EdtPesquisa, 1);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(filtro);
    layout->addWidget(DBGrid1, 1);

    // Every keystroke runs the search again; a new criterion first changes the order and then
    // searches again.
    connect(EdtPesquisa, &QLineEdit::textChanged, this, &TFrmCadastroPaciente::pesquisar);
    connect(CbSelecionar, &QComboBox::currentIndexChanged, this, &TFrmCadastroPaciente::escolherCriterio);
    return pagina;
}

QWidget* TFrmCadastroPaciente::montarDigitacao()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabDigitacao"));

    EdtProntuario = edit("EdtProntuario", obrigatorio);
    EdtProntuario->setMaxLength(12);
    largura(EdtProntuario, 12, u'0');
    EdtQev = edit("EdtQev", opcional);
    Maiusculas(EdtQev, FiltroDigitacao::Qualquer, 15);
    largura(EdtQev, 15, u'0');
    BtnQev = BotaoPesquisa(QStringLiteral("BtnQev"), QStringLiteral("Consulta do QEV"));
    EdtNome = edit("EdtNome", obrigatorio);
    Maiusculas(EdtNome, FiltroDigitacao::SemAcentos, 60);
    EdtNascimento = new MaskEdit(QStringLiteral("99/99/9999;1;_"));
    EdtNascimento->setObjectName(QStringLiteral("EdtNascimento"));
    EdtNascimento->setToolTip(obrigatorio);
    largura(EdtNascimento, 10, u'0');
    CbSexo = new QComboBox;
    CbSexo->setObjectName(QStringLiteral("CbSexo"));
    CbSexo->setToolTip(obrigatorio);
    CbSexo->addItems({QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")});
    // Index -1 leaves no sex chosen for a new patient; `mostrar` also ends at -1 when `findText`
    // does not find the stored text.
    CbSexo->setCurrentIndex(-1);
    EdtLogradouro = edit("EdtLogradouro", obrigatorio);
    Maiusculas(EdtLogradouro, FiltroDigitacao::SemAcentos, 25);
    EdtNumero = edit("EdtNumero", opcional);
    Maiusculas(EdtNumero, FiltroDigitacao::Qualquer, 5);
    largura(EdtNumero, 5);
    EdtComplemento = edit("EdtComplemento", opcional);
    Maiusculas(EdtComplemento, FiltroDigitacao::SemAcentos, 15);
    EdtCep = edit("EdtCep", obrigatorio);
    Maiusculas(EdtCep, FiltroDigitacao::Qualquer, 8);
    largura(EdtCep, 8, u'0');
    EdtMunicipio = edit("EdtMunicipio", obrigatorio);
    Maiusculas(EdtMunicipio, FiltroDigitacao::Qualquer, 6);
    largura(EdtMunicipio, 6, u'0');
    BtnMunicipio = BotaoPesquisa(QStringLiteral("BtnMunicipio"), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    LbNomeMunicipio = new QLabel;
    LbNomeMunicipio->setObjectName(QStringLiteral("LbNomeMunicipio"));
    EdtUf = edit("EdtUf", {});
    EdtUf->setReadOnly(true);
    EdtUf->setFocusPolicy(Qt::NoFocus);
    // Painted with the window colour. The field gets its text only from the CEP rule,
    // `mostrarMunicipio` and `mostrar`.
    QPalette somenteLeitura = EdtUf->palette(); // shown, never typed
    somenteLeitura.setColor(QPalette::Base, somenteLeitura.color(QPalette::Window));
    EdtUf->setPalette(somenteLeitura);
    largura(EdtUf, 2);

    setFieldKeys(EdtQev, UpGoesBack);
    setFieldKeys(EdtNascimento, UpGoesBack);
    setFieldKeys(EdtCep, UpGoesBack);
    // Only the municipality field, last in the tab order, also gets `EscCloses`.
    setFieldKeys(EdtMunicipio, UpGoesBack | EscCloses);

    // Puts widgets in one row with 4-pixel spacing. By default it adds a trailing stretch, so they
    // keep their size at the left of the grid cell.
    const auto linha = [](std::initializer_list<QWidget*> itens, bool esticar = true) {
        auto* l = new QHBoxLayout;
        l->setSpacing(4);
        for (QWidget* w : itens)
            l->addWidget(w);
        if (esticar)
            l->addStretch(1);
        return l;
    };

    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(14, 16, 14, 10);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(12);
    g->addWidget(Rotulo(QStringLiteral("Prontuário:"), EdtProntuario), 0, 0);
    g->addWidget(EdtProntuario, 0, 1, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Cartão ZYV:"), EdtQev), 0, 2);
    g->addLayout(linha({EdtQev, BtnQev}), 0, 3);
    g->addWidget(Rotulo(QStringLiteral("Nome do Paciente:"), EdtNome), 1, 0);
    g->addWidget(EdtNome, 1, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Data Nascimento:"), EdtNascimento), 2, 0);
    g->addWidget(EdtNascimento, 2, 1, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Sexo:"), CbSexo), 2, 2);
    g->addLayout(linha({CbSexo}), 2, 3);
    g->addWidget(Rotulo(QStringLiteral("Logradouro:"), EdtLogradouro), 3, 0);
    g->addWidget(EdtLogradouro, 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Número:"), EdtNumero), 3, 2);
    g->addLayout(linha({EdtNumero}), 3, 3);
    g->addWidget(Rotulo(QStringLiteral("Complemento:"), EdtComplemento), 4, 0);
    g->addWidget(EdtComplemento, 4, 1);
    g->addWidget(Rotulo(QStringLiteral("CEP:"), EdtCep), 4, 2);
    g->addLayout(linha({EdtCep}), 4, 3);
    g->addWidget(Rotulo(QStringLiteral("Cód. Município:"), EdtMunicipio), 5, 0);
    g->addLayout(linha({EdtMunicipio, BtnMunicipio, LbNomeMunicipio}), 5, 1);
    g->addWidget(Rotulo(QStringLiteral("UF:"), EdtUf), 5, 2);
    g->addLayout(linha({EdtUf}), 5, 3);
    // Columns 1 and 3 hold the fields and share spare width 3:2. Empty row 6 takes the spare
    // height, keeping the rows at the top.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setRowStretch(6, 1);

    // Each pass chains one widget to the next in reading order; for example, i=1 links
    // EdtProntuario to EdtQev. Only typed fields and the sex combo are in the chain.
    QWidget* ordem[] = {EdtProntuario, EdtQev,    EdtNome,        EdtNascimento, CbSexo,
                        EdtLogradouro, EdtNumero, EdtComplemento, EdtCep,        EdtMunicipio};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(BtnQev, &QToolButton::clicked, this, &AbrirCadastroQev);
    connect(BtnMunicipio, &QToolButton::clicked, this, &TFrmCadastroPaciente::localizarMunicipio);
    // Any change of the code, whether typed, set by the CEP rule or set by `mostrar`, refreshes
    // the name label and may refill EdtUf.
    connect(EdtMunicipio, &QLineEdit::textChanged, this, &TFrmCadastroPaciente::mostrarMunicipio);
    return pagina;
}

void TFrmCadastroPaciente::regras()
{
    // Each lambda is registered with `onLeaving` for one field and returns a bool. The QEV and CEP
    // handlers also write back what their evaluation changed.
    onLeaving(EdtProntuario, [this] { return sairProntuario(); });
    onLeaving(EdtQev, [this] {
        const AvaliacaoCampo a = AvaliarQev(EdtQev->text());
        // `AvaliarQev` may reformat the number, so its `valor` replaces the text before the result
        // goes to `Avisar`.
        EdtQev->setText(a.valor);
        return Avisar(a);
    });
    onLeaving(EdtNome, [this] { return Avisar(AvaliarNomePaciente(EdtNome->text())); });
    onLeaving(EdtNascimento, [this] { return Avisar(AvaliarNascimento(EdtNascimento->text())); });
    onLeaving(EdtLogradouro, [this] { return Avisar(AvaliarLogradouroPaciente(EdtLogradouro->text())); });
    onLeaving(EdtCep, [this] {
        // The CEP check works on copies of the municipality and state and may change them. They
        // are written back whatever the result; a changed code then fires `mostrarMunicipio`,
        // which can set the state again from the table.
        QString municipio = EdtMunicipio->text();
        QString uf = EdtUf->text();
        const AvaliacaoCampo a = AvaliarCepPaciente(cadastro_.Consultas(), EdtCep->text(), municipio, uf);
        EdtMunicipio->setText(municipio);
        EdtUf->setText(uf);
        return Avisar(a);
    });
    onLeaving(EdtMunicipio, [this] { return Avisar(AvaliarMunicipioPaciente(cadastro_.Consultas(), EdtMunicipio->text())); });
}

bool TFrmCadastroPaciente::sairProntuario()
{
    // An empty number returns false and is neither reformatted nor looked up.
    if (EdtProntuario->text().trimmed().isEmpty())
        return false;
    const QString prontuario = NormalizarProntuario(EdtProntuario->text());
    EdtProntuario->setText(prontuario);
    // While a stored patient is edited (`entrando_` false), the number is only normalised. The
    // lookup happens only while a new patient is entered.
    if (!entrando_)
        return true;
    try {
        // A free number keeps what has been typed; the row written at the save carries it.
        if (cadastro_.LocalizarProntuario(prontuario) == CadastroPaciente::Prontuario::Livre)
            return true;
        // The number is taken, so the user chooses. Yes calls `SubstituirExistente`, shows the
        // data `cadastro_` then holds and returns true. No calls `NovoComNumero` with the same
        // number, shows that data and returns false.
        if (UFuncoes::Confirmar(QStringLiteral("DADOS ANTERIORES SERÃO SUBSTITUÍDOS PELOS ATUAIS!\r\nDESEJA CONTINUAR?"))) {
            cadastro_.SubstituirExistente();
            mostrar(cadastro_.Dados());
            return true;
        }
        cadastro_.NovoComNumero(prontuario);
        mostrar(cadastro_.Dados());
        return false;
    } catch (const db::Error&) {
        UFuncoes::Mensagem(QStringLiteral("PRONTUÁRIO INVÁLIDO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        return false;
    }
}

void TFrmCadastroPaciente::showEvent(QShowEvent* event)
{
    TFrmPadraoCadastro::showEvent(event);
    // A show event arrives each time the window is shown again; `aberta_` limits the full load to
    // the first one.
    if (aberta_)
        return;
    aberta_ = true;
    abrir();
}

void TFrmCadastroPaciente::abrir()
{
    // Clears any filter, orders by name, loads every patient and selects the first row before
    // focusing the search text.
    cadastro_.LimparCondicao();
    cadastro_.DefinirOrdem(CriterioPaciente::Nome);
    cadastro_.Carregar();
    aposCarregar();
    mostrarPagina(TabPesquisa);
    setButtonStates(true, false, true, true, true);
    EdtPesquisa->setFocus();
}

bool TFrmCadastroPaciente::Pesquisando() const
{
    return PagCentral->currentWidget() == TabPesquisa;
}

void TFrmCadastroPaciente::mostrarPagina(QWidget* pagina)
{
    // Only the chosen tab stays visible. For example, TabDigitacao at index 1 hides tab 0 and
    // shows tab 1 as current. A page not in the tabs gives -1 and hides them all.
    const int i = PagCentral->indexOf(pagina);
    PagCentral->setCurrentIndex(i);
    for (int t = 0; t < PagCentral->count(); ++t)
        PagCentral->setTabVisible(t, t == i);
}

void TFrmCadastroPaciente::pesquisar()
{
    cadastro_.Pesquisar(CriterioPaciente(CbSelecionar->currentIndex()), EdtPesquisa->text());
    aposCarregar();
}

void TFrmCadastroPaciente::escolherCriterio()
{
    cadastro_.DefinirOrdem(CriterioPaciente(CbSelecionar->currentIndex()));
    pesquisar();
}

void TFrmCadastroPaciente::aposCarregar()
{
    // Selects row 0 when the list has rows; with none, nothing is selected here.
    if (cadastro_.Linhas() > 0)
        DBGrid1->setCurrentIndex(cadastro_.Lista().index(0, 0));
}

int TFrmCadastroPaciente::linhaAtual() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // Without a valid current index, row 0 is used; the callers check `Linhas()` first, so that
    // row exists.
    return atual.isValid() ? atual.row() : 0;
}

void TFrmCadastroPaciente::novo()
{
    TFrmPadraoCadastro::novo();
    cadastro_.Novo();
    // `entrando_` true makes `sairProntuario` check the typed number against stored patients. The
    // prontuário is enabled again because `alterar` disables it.
    entrando_ = true;
    mostrar(cadastro_.Dados());
    EdtProntuario->setEnabled(true);
    mostrarPagina(TabDigitacao);
    EdtProntuario->setFocus();
}

void TFrmCadastroPaciente::alterar()
{
    if (cadastro_.Linhas() == 0) {
        UFuncoes::Atencao(QStringLiteral("NÃO EXISTE REGISTRO A SER ALTERADO!"));
        return;
    }
    if (!cadastro_.Alterar(linhaAtual())) {
        // Deleted on another workstation since the list was read.
        UFuncoes::Atencao(QStringLiteral("NÃO EXISTE REGISTRO A SER ALTERADO!"));
        // The list is reloaded so the grid stops showing the vanished row.
        cadastro_.Carregar();
        aposCarregar();
        return;
    }
    // Editing a stored patient: `entrando_` false skips the number lookup, and the disabled
    // prontuário sends focus to QEV.
    entrando_ = false;
    mostrar(cadastro_.Dados());
    mostrarPagina(TabDigitacao);
    EdtProntuario->setEnabled(false);
    EdtQev->setFocus();
    setButtonStates(false, true, true, false, true);
}

void TFrmCadastroPaciente::gravar()
{
    // `Gravar` receives everything `ler` reads. On invalid input, focus goes to the widget of the
    // last failure and every failure text is listed. On a database failure the message is shown,
    // and the fields are refilled from `cadastro_.Dados()` only when the row was changed
    // elsewhere. Neither failure resets the form.
    const CadastroPaciente::Resultado r = cadastro_.Gravar(ler());
    if (r.situacao == CadastroPaciente::Resultado::Invalido) {
        campo(r.falhas.ultimo())->setFocus();
        TFrmErros::mostrar(ErrorList(r.falhas.textos()), this);
        return;
    }
    if (r.situacao == CadastroPaciente::Resultado::Falhou) {
        UFuncoes::Erro(r.mensagem);
        if (r.classe == db::ErroRegistroAlterado)
            mostrar(cadastro_.Dados());
        return;
    }
    UFuncoes::Informacao(QStringLiteral("CONCLUÍDO COM SUCESSO!"));
    TFrmPadraoCadastro::gravar(); // ready for the next patient
}

void TFrmCadastroPaciente::cancelar()
{
    // On the search page, cancel reloads the list through `localizar`. With an empty prontuário it
    // only refocuses that field. Otherwise a confirmation, passed No as its button, leads to
    // `novo` and drops what was typed.
    if (Pesquisando()) {
        localizar();
        return;
    }
    if (EdtProntuario->text().trimmed().isEmpty()) {
        EdtProntuario->setFocus();
        return;
    }
    if (UFuncoes::Confirmar(QStringLiteral("DESEJA CANCELAR O CADASTRO?"), MessageButton::No))
        novo();
}

void TFrmCadastroPaciente::localizar()
{
    TFrmPadraoCadastro::localizar();
    entrando_ = false;
    cadastro_.Localizar();
    {
        // The blocker keeps the clear from firing `pesquisar`, which would search again over what
        // `Localizar` just loaded.
        const QSignalBlocker semPesquisa(EdtPesquisa);
        EdtPesquisa->clear();
    }
    aposCarregar();
    // Delete is offered only while the list has rows.
    BtnExcluir->setEnabled(cadastro_.Linhas() > 0);
    mostrarPagina(TabPesquisa);
    EdtPesquisa->setFocus();
}

void TFrmCadastroPaciente::excluir()
{
    if (cadastro_.Linhas() == 0) {
        UFuncoes::Atencao(QStringLiteral("NÃO EXISTE REGISTRO PARA SER EXCLUÍDO!"));
        return;
    }
    // The row is taken before any dialog opens, so the impediment check, the question and
    // `Excluir` all refer to the same row.
    const int linha = linhaAtual();
    // Judged before the question too, so nobody confirms what cannot be done.
    if (const QString impedimento = cadastro_.ImpedimentoExclusao(linha); !impedimento.isEmpty()) {
        UFuncoes::Atencao(impedimento);
        return;
    }
    if (!UFuncoes::Confirmar(QStringLiteral("CONFIRMA EXCLUSÃO?")))
        return;
    const CadastroPaciente::Resultado r = cadastro_.Excluir(linha);
    // `Excluir` can still refuse or fail; both outcomes show its message and keep the search text.
    if (r.situacao == CadastroPaciente::Resultado::Recusado) {
        UFuncoes::Atencao(r.mensagem);
    } else if (r.situacao == CadastroPaciente::Resultado::Falhou) {
        UFuncoes::Erro(r.mensagem);
    } else {
        // The list shows every patient again, so the search text goes too.
        const QSignalBlocker semPesquisa(EdtPesquisa);
        EdtPesquisa->clear();
    }
    // Every outcome selects the first row again and recomputes whether delete is available.
    aposCarregar();
    BtnExcluir->setEnabled(cadastro_.Linhas() > 0);
}

void TFrmCadastroPaciente::mostrar(const DadosPaciente& d)
{
    EdtProntuario->setText(d.prontuario);
    EdtQev->setText(d.qev);
    EdtNome->setText(d.nome);
    EdtNascimento->setText(d.nascimento);
    CbSexo->setCurrentIndex(CbSexo->findText(d.sexo));
    EdtLogradouro->setText(d.logradouro);
    EdtNumero->setText(d.numero);
    EdtComplemento->setText(d.complemento);
    EdtCep->setText(d.cep);
    // Setting the municipality fires `mostrarMunicipio`. EdtUf is set afterwards, so the stored
    // state replaces whatever that handler filled from the table.
    EdtMunicipio->setText(d.municipio);
    EdtUf->setText(d.uf);
}

DadosPaciente TFrmCadastroPaciente::ler() const
{
    // The braces fill `DadosPaciente` by position, so this order must follow its members.
    return {EdtProntuario->text(), EdtQev->text(),         EdtNome->text(),
            EdtNascimento->text(), CbSexo->currentText(),  EdtLogradouro->text(),
            EdtNumero->text(),     EdtComplemento->text(), EdtCep->text(),
            EdtMunicipio->text(),  EdtUf->text()};
}

QWidget* TFrmCadastroPaciente::campo(CampoPaciente c) const
{
    switch (c) {
    // A disabled prontuário (editing) cannot take focus, so QEV takes it instead.
    case CampoPaciente::Prontuario: return EdtProntuario->isEnabled() ? EdtProntuario : EdtQev;
    case CampoPaciente::Qev: return EdtQev;
    case CampoPaciente::Nome: return EdtNome;
    case CampoPaciente::Nascimento: return EdtNascimento;
    case CampoPaciente::Sexo: return CbSexo;
    case CampoPaciente::Logradouro: return EdtLogradouro;
    case CampoPaciente::Cep: return EdtCep;
    case CampoPaciente::Municipio:
    case CampoPaciente::Uf: break;
    }
    // Municipio, Uf and any value not listed end here; EdtUf never takes focus, so the code field
    // takes it.
    return EdtMunicipio;
}

void TFrmCadastroPaciente::localizarMunicipio()
{
    EscolherMunicipio(EdtMunicipio, LocalizarMunicipio);
}

void TFrmCadastroPaciente::mostrarMunicipio()
{
    // A known municipality brings its state, whether typed, chosen in the lookup or filled from the
    // CEP: a patient whose CEP the table lacks can still be saved.
    const Municipio m = MostrarMunicipio(cadastro_.Consultas(), EdtMunicipio->text(), LbNomeMunicipio);
    // A blank or unknown code gives an empty state, and EdtUf then keeps its previous text.
    if (!m.uf.isEmpty())
        EdtUf->setText(m.uf);
}

bool TFrmCadastroPaciente::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the grid edits the current row and is consumed.
    if (event->type() == QEvent::MouseButtonDblClick && DBGrid1 && watched == DBGrid1->viewport()) {
        alterar();
        return true;
    }
    // F1 opens the lookup only while the code field has focus and is consumed; every other event
    // goes to the base class.
    if (event->type() == QEvent::KeyPress && watched == EdtMunicipio && EdtMunicipio->hasFocus()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        localizarMunicipio();
        return true;
    }
    return TFrmPadraoCadastro::eventFilter(watched, event);
}
