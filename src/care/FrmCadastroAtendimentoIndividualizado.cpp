/*
 * Runs the entry form for individual care records: a grey header with the prontuário and admission
 * date above three sub-pages (patient, care information and birth data) that flat buttons switch
 * in a QStackedWidget. Every field rule goes through responder, which reads the whole form into a
 * DadosAtendimento, lets RegrasAtendimento check or rewrite it, writes it back, applies the
 * EstadoDigitacao that shows or hides the birth page, discharge group and death document,
 * refreshes the name panels and may move or hold the focus. The header is also judged as a whole
 * by sairCabecalho when the focus leaves it. campos_ maps CampoAtendimento values to widgets so
 * rule answers and save errors can name a field, and botoes_ ties the nine lookup fields to their
 * buttons for both clicks and F1.
 */
#include "care/FrmCadastroAtendimentoIndividualizado.h"

#include "session/DMQIRO01.h"
#include "ui/ErrorList.h"
#include "ui/FieldRules.h"
#include "ui/FrmErros.h"
#include "ui/MaskEdit.h"
#include "care/CamposAtendimento.h"
#include "lookup/EscolhaLocalizacao.h"
#include "lookup/FrmLocalizaCID.h"
#include "lookup/FrmLocalizaFonteRemuneracao.h"
#include "lookup/FrmLocalizaModalidade.h"
#include "lookup/FrmLocalizaMotivoSaida.h"
#include "lookup/FrmLocalizaMunicipio.h"
#include "lookup/FrmLocalizaOperadora.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "care/PaginaPesquisaAtendimento.h"
#include "data/DbError.h"
#include "registers/CamposCadastro.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Colour of the warning line on the patient page.
const QColor kVermelhoEscuro(0x80, 0x00, 0x00);

// Every plain text field goes through this helper, so each is passed to Maiusculas with its
// character set and size; fields with no restriction take the Qualquer default.
QLineEdit* texto(const char* nome, int tamanho, FiltroDigitacao::Conjunto conjunto = FiltroDigitacao::Qualquer)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    Maiusculas(e, conjunto, tamanho);
    return e;
}

MaskEdit* mascara(const char* nome, const QString& mascara)
{
    auto* e = new MaskEdit(mascara);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// The flat buttons that switch the entry's sub-pages.
QPushButton* botaoPagina(const char* nome, const QString& legenda)
{
    // Checkable and auto-exclusive, the three buttons keep exactly one checked like tabs; NoFocus
    // keeps them out of the Tab chain and stops a click from taking the focus away from the field
    // being typed in.
    auto* b = new QPushButton(legenda);
    b->setObjectName(QLatin1String(nome));
    b->setFlat(true);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

} // namespace

// As in the consolidated form, regras_ takes the base form's queries and the establishment and
// connection date held by dm, so it is built after the base class.
TFrmCadastroAtendimentoIndividualizado::TFrmCadastroAtendimentoIndividualizado(TDMQIRO01& dm, QWidget* parent)
    : TFrmCadastroAtendimento(dm, TipoAtendimento::Individual, parent),
      regras_(cadastro_.Consultas(), ContextoAtendimento{dm.VrakEstabelecimento, dm.DataConexao})
{
    setObjectName(QStringLiteral("FrmCadastroAtendimentoIndividualizado"));
    setWindowTitle(QStringLiteral("Cadastro Atendimento Individualizado"));
    Localizar = [this](CampoAtendimento campo) { return abrirLocalizacao(campo); };

    // Pages before rules: regras() needs every field pointer set.
    montarPaginas(montarDigitacao());
    regras();
}

TFrmCadastroAtendimentoIndividualizado::~TFrmCadastroAtendimentoIndividualizado() = default;

QWidget* TFrmCadastroAtendimentoIndividualizado::montarDigitacao()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabDigitacao"));

    LbEstabelecimento = FaixaEstabelecimento(dm_.NomeEstabelecimento);

    PanCabecalho = new QFrame;
    PanCabecalho->setObjectName(QStringLiteral("PanCabecalho"));
    PanCabecalho->setFrameShape(QFrame::StyledPanel);
    PanCabecalho->setAutoFillBackground(true);
    // The grey background is painted only because autoFillBackground is on; without it the panel's
    // Window colour is not drawn.
    QPalette cinza = PanCabecalho->palette();
    cinza.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    PanCabecalho->setPalette(cinza);
    DBPRONTUARIO = texto("DBPRONTUARIO", 12);
    CampoObrigatorio(DBPRONTUARIO);
    LarguraDigitos(DBPRONTUARIO, 12);
    BtnProntuario = BotaoPesquisa(QStringLiteral("BtnProntuario"), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    MskDataAdmissao = mascara("MskDataAdmissao", QStringLiteral("99/99/9999;1;_"));
    CampoObrigatorio(MskDataAdmissao, false);
    LarguraDigitos(MskDataAdmissao, 10);
    auto* cabecalho = new QHBoxLayout(PanCabecalho);
    cabecalho->addWidget(Rotulo(QStringLiteral("Prontuário:"), DBPRONTUARIO));
    cabecalho->addWidget(DBPRONTUARIO);
    cabecalho->addWidget(BtnProntuario);
    cabecalho->addSpacing(30);
    cabecalho->addWidget(Rotulo(QStringLiteral("Data da Admissão:"), MskDataAdmissao));
    cabecalho->addWidget(MskDataAdmissao);
    cabecalho->addStretch(1);

    BtnPaginaPaciente = botaoPagina("BtnPaginaPaciente", QStringLiteral("[ Identificação do Paciente ]"));
    BtnPaginaAtendimento = botaoPagina("BtnPaginaAtendimento", QStringLiteral("[ Informação do Atendimento ]"));
    BtnPaginaParto = botaoPagina("BtnPaginaParto", QStringLiteral("[ Dados de Parto ]"));
    auto* abas = Linha({BtnPaginaPaciente, BtnPaginaAtendimento, BtnPaginaParto});

    // All three sub-pages are built here, before the tab chain below, because the ordem array
    // copies pointers that montarPaciente, montarAtendimento and montarParto create; built any
    // later, it would hold nulls.
    PagDigitacao = new QStackedWidget;
    PagDigitacao->setObjectName(QStringLiteral("PagDigitacao"));
    TabPaciente = montarPaciente();
    TabAtendimento = montarAtendimento();
    TabParto = montarParto();
    PagDigitacao->addWidget(TabPaciente);
    PagDigitacao->addWidget(TabAtendimento);
    PagDigitacao->addWidget(TabParto);

    auto* v = new QVBoxLayout(pagina);
    v->addWidget(LbEstabelecimento);
    v->addWidget(PanCabecalho);
    v->addLayout(abas);
    v->addWidget(PagDigitacao, 1);

    // The order Tab and Enter follow; the pages not shown are skipped.
    QWidget* ordem[] = {DBPRONTUARIO, MskDataAdmissao, EdtQEV, DBNOMEPAC, MskDataNascimento, DBSEXO, DBENDERECO,
                        DBNUMERO, DBCOMPL, DBCEP, DBCODMUN, BtnAvancarAtendimento, DBPROCEDIMENTO, DBDESCRPROC,
                        DBMODALIDADE, MskQuant, DBCIDPRINC, DBCIDSEC, DBFONTEREMUNERACAO, DBCNPJFR, DBTISS,
                        DBOPERADORA, DBCNPJ, DBCODBENEFICIARIO, MskDataSaida, MskDiasUTI, DBMOTIVO_SAIDA, DBOBITO,
                        BtnAvancarParto, EdtDNV[0], EdtDNV[1], EdtDNV[2], EdtDNV[3], EdtDNV[4]};
    // 34 widgets are linked pairwise in 33 calls; the two Avançar buttons sit in the chain so that
    // Tab reaches the step to the next sub-page.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // Before the field rules, so that a rule holding the user in a header field is judged first.
    MskDataAdmissao->installEventFilter(this);
    // The nine fields with a lookup get the Esc and Up keys and this form's filter, which turns F1
    // into their lookup. The casts give the list one element type, QLineEdit*, since
    // DBPROCEDIMENTO and DBFONTEREMUNERACAO are MaskEdit here.
    for (QLineEdit* c : {DBPRONTUARIO, static_cast<QLineEdit*>(DBPROCEDIMENTO), DBMODALIDADE, DBCIDPRINC, DBCIDSEC,
                         static_cast<QLineEdit*>(DBFONTEREMUNERACAO), DBOPERADORA, DBMOTIVO_SAIDA, DBCODMUN}) {
        setFieldKeys(c, EscCloses | UpGoesBack);
        c->installEventFilter(this);
    }
    // These three get only the Up key: no Esc-close and no filter, as they have no F1 lookup.
    for (QWidget* c : {static_cast<QWidget*>(EdtQEV), static_cast<QWidget*>(DBCEP),
                       static_cast<QWidget*>(MskDataNascimento)})
        setFieldKeys(c, UpGoesBack);

    // Municipio and Uf both point at DBCODMUN: DBUF is read-only and never takes the focus, so an
    // answer or save error naming the state lands on the municipality code.
    campos_ = {
        {CampoAtendimento::Prontuario, DBPRONTUARIO}, {CampoAtendimento::Admissao, MskDataAdmissao},
        {CampoAtendimento::Qev, EdtQEV}, {CampoAtendimento::Nome, DBNOMEPAC},
        {CampoAtendimento::Nascimento, MskDataNascimento}, {CampoAtendimento::Sexo, DBSEXO},
        {CampoAtendimento::Logradouro, DBENDERECO}, {CampoAtendimento::Numero, DBNUMERO},
        {CampoAtendimento::Complemento, DBCOMPL}, {CampoAtendimento::Cep, DBCEP},
        {CampoAtendimento::Municipio, DBCODMUN}, {CampoAtendimento::Uf, DBCODMUN},
        {CampoAtendimento::Procedimento, DBPROCEDIMENTO}, {CampoAtendimento::DescricaoGenerico, DBDESCRPROC},
        {CampoAtendimento::Modalidade, DBMODALIDADE}, {CampoAtendimento::Quantidade, MskQuant},
        {CampoAtendimento::CidPrincipal, DBCIDPRINC}, {CampoAtendimento::CidSecundario, DBCIDSEC},
        {CampoAtendimento::Fonte, DBFONTEREMUNERACAO}, {CampoAtendimento::CnpjFonte, DBCNPJFR},
        {CampoAtendimento::Tiss, DBTISS}, {CampoAtendimento::Operadora, DBOPERADORA},
        {CampoAtendimento::CnpjOperadora, DBCNPJ}, {CampoAtendimento::Beneficiario, DBCODBENEFICIARIO},
        {CampoAtendimento::Saida, MskDataSaida}, {CampoAtendimento::DiasUti, MskDiasUTI},
        {CampoAtendimento::MotivoSaida, DBMOTIVO_SAIDA}, {CampoAtendimento::DocumentoObito, DBOBITO},
        {CampoAtendimento::Dnv1, EdtDNV[0]}, {CampoAtendimento::Dnv2, EdtDNV[1]},
        {CampoAtendimento::Dnv3, EdtDNV[2]}, {CampoAtendimento::Dnv4, EdtDNV[3]},
        {CampoAtendimento::Dnv5, EdtDNV[4]},
    };
    // The nine fields with a lookup dialog; BtnQEV is not among them, since it opens
    // AbrirCadastroQev rather than answering a code.
    botoes_ = {
        {CampoAtendimento::Prontuario, BtnProntuario}, {CampoAtendimento::Municipio, BtnMunicipio},
        {CampoAtendimento::Procedimento, BtnProcedimento}, {CampoAtendimento::Modalidade, BtnModalidade},
        {CampoAtendimento::CidPrincipal, BtnCidPrincipal}, {CampoAtendimento::CidSecundario, BtnCidSecundario},
        {CampoAtendimento::Fonte, BtnFonte}, {CampoAtendimento::Operadora, BtnOperadora},
        {CampoAtendimento::MotivoSaida, BtnMotivo},
    };
    for (const auto& [campo, botao] : botoes_)
        connect(botao, &QToolButton::clicked, this, [this, campo = campo] { lookup(campo); });

    // The page buttons only switch the page; unlike Avançar, they leave the focus where it was.
    connect(BtnPaginaPaciente, &QPushButton::clicked, this, [this] { mostrarSubpagina(TabPaciente); });
    connect(BtnPaginaAtendimento, &QPushButton::clicked, this, [this] { mostrarSubpagina(TabAtendimento); });
    connect(BtnPaginaParto, &QPushButton::clicked, this, [this] { mostrarSubpagina(TabParto); });
    return pagina;
}

QWidget* TFrmCadastroAtendimentoIndividualizado::montarPaciente()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabPaciente"));
    auto* obs = new QLabel(QStringLiteral("OBS.: Os dados anteriores do paciente serão substituídos pelos atuais abaixo."));
    obs->setObjectName(QStringLiteral("LbObs"));
    QPalette vermelho = obs->palette();
    vermelho.setColor(QPalette::WindowText, kVermelhoEscuro);
    obs->setPalette(vermelho);

    EdtQEV = texto("EdtQEV", 15);
    CampoOpcional(EdtQEV);
    LarguraDigitos(EdtQEV, 15);
    BtnQEV = BotaoPesquisa(QStringLiteral("BtnQEV"), QStringLiteral("Consulta do QEV"));
    DBNOMEPAC = texto("DBNOMEPAC", 60, FiltroDigitacao::SemAcentos);
    CampoObrigatorio(DBNOMEPAC);
    MskDataNascimento = mascara("MskDataNascimento", QStringLiteral("99/99/9999;1;_"));
    CampoObrigatorio(MskDataNascimento, false);
    LarguraDigitos(MskDataNascimento, 10);
    DBSEXO = new QComboBox;
    DBSEXO->setObjectName(QStringLiteral("DBSEXO"));
    DBSEXO->addItems({QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")});
    // Index -1 leaves no sex chosen, so currentText, and with it ler(), gives an empty sex until
    // the user picks one.
    DBSEXO->setCurrentIndex(-1);
    CampoObrigatorio(DBSEXO);
    DBENDERECO = texto("DBENDERECO", 25, FiltroDigitacao::SemAcentos);
    CampoObrigatorio(DBENDERECO);
    DBNUMERO = texto("DBNUMERO", 5);
    CampoObrigatorio(DBNUMERO, false);
    DBNUMERO->setToolTip(QStringLiteral("CAMPO NÃO OBRIGATÓRIO"));
    LarguraDigitos(DBNUMERO, 6);
    DBCOMPL = texto("DBCOMPL", 15, FiltroDigitacao::SemAcentos);
    CampoOpcional(DBCOMPL);
    DBCEP = texto("DBCEP", 8);
    CampoObrigatorio(DBCEP);
    LarguraDigitos(DBCEP, 8);
    DBCODMUN = texto("DBCODMUN", 6);
    CampoObrigatorio(DBCODMUN);
    LarguraDigitos(DBCODMUN, 6);
    BtnMunicipio = BotaoPesquisa(QStringLiteral("BtnMunicipio"), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    LbNomeMunicipio = PainelNome(QStringLiteral("LbNomeMunicipio"));
    // DBUF can be neither typed in nor focused; its text changes only when mostrar writes back a
    // rule's answer or a loaded record.
    DBUF = texto("DBUF", 2);
    DBUF->setReadOnly(true);
    DBUF->setFocusPolicy(Qt::NoFocus);
    LarguraDigitos(DBUF, 3);
    BtnAvancarAtendimento = new QPushButton(QStringLiteral("Avançar"));
    BtnAvancarAtendimento->setObjectName(QStringLiteral("BtnAvancarAtendimento"));

    auto* g = new QGridLayout(pagina);
    g->setVerticalSpacing(10);
    g->addWidget(obs, 0, 0, 1, 4);
    g->addWidget(Rotulo(QStringLiteral("Cartão ZYV:"), EdtQEV), 1, 0);
    g->addLayout(Linha({EdtQEV, BtnQEV}), 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Nome do Paciente:"), DBNOMEPAC), 2, 0);
    g->addWidget(DBNOMEPAC, 2, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Data Nascimento:"), MskDataNascimento), 3, 0);
    g->addLayout(Linha({MskDataNascimento}), 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Sexo:"), DBSEXO), 3, 2);
    g->addLayout(Linha({DBSEXO}), 3, 3);
    g->addWidget(Rotulo(QStringLiteral("Logradouro:"), DBENDERECO), 4, 0);
    g->addWidget(DBENDERECO, 4, 1);
    g->addWidget(Rotulo(QStringLiteral("Número:"), DBNUMERO), 4, 2);
    g->addLayout(Linha({DBNUMERO}), 4, 3);
    g->addWidget(Rotulo(QStringLiteral("Complemento:"), DBCOMPL), 5, 0);
    g->addWidget(DBCOMPL, 5, 1);
    g->addWidget(Rotulo(QStringLiteral("CEP:"), DBCEP), 5, 2);
    g->addLayout(Linha({DBCEP}), 5, 3);
    g->addWidget(Rotulo(QStringLiteral("Cód. Município:"), DBCODMUN), 6, 0);
    g->addLayout(Linha({DBCODMUN, BtnMunicipio, LbNomeMunicipio}), 6, 1);
    g->addWidget(Rotulo(QStringLiteral("UF:"), DBUF), 6, 2);
    g->addLayout(Linha({DBUF}), 6, 3);
    g->addLayout(Linha({BtnAvancarAtendimento}, false), 7, 3, Qt::AlignRight);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);

    // BtnQEV opens AbrirCadastroQev and writes nothing back into the form, unlike the lookup
    // buttons.
    connect(BtnQEV, &QToolButton::clicked, this, &AbrirCadastroQev);
    // Avançar switches to the care page and puts the focus on its first field, the procedure.
    connect(BtnAvancarAtendimento, &QPushButton::clicked, this, [this] {
        mostrarSubpagina(TabAtendimento);
        DBPROCEDIMENTO->setFocus();
    });
    return pagina;
}

QWidget* TFrmCadastroAtendimentoIndividualizado::montarAtendimento()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabAtendimento"));
    const auto pesquisa = [](const char* nome) {
        return BotaoPesquisa(QLatin1String(nome), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    };

    DBPROCEDIMENTO = mascara("DBPROCEDIMENTO", QStringLiteral("99.99.99.999-9;0;_"));
    CampoObrigatorio(DBPROCEDIMENTO);
    LarguraDigitos(DBPROCEDIMENTO, 14);
    BtnProcedimento = pesquisa("BtnProcedimento");
    LbNomeProcedimento = PainelNome(QStringLiteral("LbNomeProcedimento"), 420);
    DBDESCRPROC = texto("DBDESCRPROC", 40);
    CampoOpcional(DBDESCRPROC);
    DBMODALIDADE = texto("DBMODALIDADE", 2);
    CampoObrigatorio(DBMODALIDADE);
    LarguraDigitos(DBMODALIDADE, 3);
    BtnModalidade = pesquisa("BtnModalidade");
    LbNomeModalidade = PainelNome(QStringLiteral("LbNomeModalidade"));
    MskQuant = texto("MskQuant", 6);
    CampoObrigatorio(MskQuant);
    LarguraDigitos(MskQuant, 7);
    FiltroTeclas::instalar(MskQuant, FiltroTeclas::Quantidade);
    DBCIDPRINC = texto("DBCIDPRINC", 4);
    CampoObrigatorio(DBCIDPRINC);
    LarguraDigitos(DBCIDPRINC, 5);
    FiltroTeclas::instalar(DBCIDPRINC, FiltroTeclas::LetrasDigitosEspaco);
    BtnCidPrincipal = pesquisa("BtnCidPrincipal");
    LbNomeCidPrincipal = PainelNome(QStringLiteral("LbNomeCidPrincipal"), 420);
    DBCIDSEC = texto("DBCIDSEC", 4);
    CampoOpcional(DBCIDSEC);
    LarguraDigitos(DBCIDSEC, 5);
    FiltroTeclas::instalar(DBCIDSEC, FiltroTeclas::LetrasDigitosEspaco);
    BtnCidSecundario = pesquisa("BtnCidSecundario");
    LbNomeCidSecundario = PainelNome(QStringLiteral("LbNomeCidSecundario"), 420);
    // Here the payment source is a two-digit mask, not the plain line edit of the consolidated
    // form, which is why it needs a cast in the F1 list.
    DBFONTEREMUNERACAO = mascara("DBFONTEREMUNERACAO", QStringLiteral("99;0;_"));
    CampoObrigatorio(DBFONTEREMUNERACAO);
    LarguraDigitos(DBFONTEREMUNERACAO, 3);
    BtnFonte = pesquisa("BtnFonte");
    LbNomeFonte = PainelNome(QStringLiteral("LbNomeFonte"));
    DBCNPJFR = mascara("DBCNPJFR", QStringLiteral("99.999.999.9999-99;0;_"));
    LarguraDigitos(DBCNPJFR, 18);
    DBTISS = texto("DBTISS", 20);
    CampoOpcional(DBTISS);
    LarguraDigitos(DBTISS, 20);
    FiltroTeclas::instalar(DBTISS, FiltroTeclas::DigitosEspaco);
    DBOPERADORA = texto("DBOPERADORA", 6);
    CampoOpcional(DBOPERADORA);
    LarguraDigitos(DBOPERADORA, 6);
    BtnOperadora = pesquisa("BtnOperadora");
    LbNomeOperadora = PainelNome(QStringLiteral("LbNomeOperadora"));
    DBCNPJ = mascara("DBCNPJ", QStringLiteral("99.999.999.9999-99;0;_"));
    CampoOpcional(DBCNPJ);
    LarguraDigitos(DBCNPJ, 18);
    DBCODBENEFICIARIO = texto("DBCODBENEFICIARIO", 30);
    CampoOpcional(DBCODBENEFICIARIO);
    LarguraDigitos(DBCODBENEFICIARIO, 30);
    FiltroTeclas::instalar(DBCODBENEFICIARIO, FiltroTeclas::DigitosEspaco);

    GrAlta = new QGroupBox(QStringLiteral("[ Alta do Atendimento ]"));
    GrAlta->setObjectName(QStringLiteral("GrAlta"));
    MskDataSaida = mascara("MskDataSaida", QStringLiteral("99/99/9999;1;_"));
    LarguraDigitos(MskDataSaida, 10);
    MskDiasUTI = mascara("MskDiasUTI", QStringLiteral("999;0;_"));
    CampoOpcional(MskDiasUTI);
    LarguraDigitos(MskDiasUTI, 4);
    DBMOTIVO_SAIDA = texto("DBMOTIVO_SAIDA", 2);
    CampoOpcional(DBMOTIVO_SAIDA);
    LarguraDigitos(DBMOTIVO_SAIDA, 3);
    BtnMotivo = pesquisa("BtnMotivo");
    LbNomeMotivo = PainelNome(QStringLiteral("LbNomeMotivo"));
    DBOBITO = texto("DBOBITO", 32);
    CampoOpcional(DBOBITO);
    LarguraDigitos(DBOBITO, 32);
    // The label is kept as a member so that aplicarEstado can hide it together with DBOBITO.
    LbObito = Rotulo(QStringLiteral("Doc. Óbito:"), DBOBITO);
    auto* alta = new QGridLayout(GrAlta);
    alta->addWidget(Rotulo(QStringLiteral("Data da Saída:"), MskDataSaida), 0, 0);
    alta->addLayout(Linha({MskDataSaida}), 0, 1);
    alta->addWidget(Rotulo(QStringLiteral("Dias UTI:"), MskDiasUTI), 0, 2);
    alta->addLayout(Linha({MskDiasUTI}), 0, 3);
    alta->addWidget(Rotulo(QStringLiteral("Motivo Encerramento:"), DBMOTIVO_SAIDA), 1, 0);
    alta->addLayout(Linha({DBMOTIVO_SAIDA, BtnMotivo, LbNomeMotivo}), 1, 1, 1, 3);
    alta->addWidget(LbObito, 2, 0);
    alta->addLayout(Linha({DBOBITO}), 2, 1, 1, 3);
    alta->setColumnStretch(3, 1);

    BtnAvancarParto = new QPushButton(QStringLiteral("Avançar"));
    BtnAvancarParto->setObjectName(QStringLiteral("BtnAvancarParto"));

    auto* g = new QGridLayout(pagina);
    g->setVerticalSpacing(8);
    // l counts grid rows: the twelve campo calls fill rows 0 to 11, GrAlta takes row 12, the
    // Avançar button row 13, and the stretch goes to row 14 below them.
    int l = 0;
    const auto campo = [&](const QString& rotulo, QWidget* c, QHBoxLayout* resto) {
        g->addWidget(Rotulo(rotulo, c), l, 0);
        g->addLayout(resto, l++, 1);
    };
    campo(QStringLiteral("Procedimento:"), DBPROCEDIMENTO, Linha({DBPROCEDIMENTO, BtnProcedimento, LbNomeProcedimento}));
    campo(QStringLiteral("Descrição Proc. Genérico:"), DBDESCRPROC, Linha({DBDESCRPROC}));
    campo(QStringLiteral("Modalidade:"), DBMODALIDADE, Linha({DBMODALIDADE, BtnModalidade, LbNomeModalidade}));
    campo(QStringLiteral("Quantidade:"), MskQuant, Linha({MskQuant}));
    campo(QStringLiteral("Diag. Principal:"), DBCIDPRINC, Linha({DBCIDPRINC, BtnCidPrincipal, LbNomeCidPrincipal}));
    campo(QStringLiteral("Diag. Secund.:"), DBCIDSEC, Linha({DBCIDSEC, BtnCidSecundario, LbNomeCidSecundario}));
    campo(QStringLiteral("Fonte de Remuneração:"), DBFONTEREMUNERACAO, Linha({DBFONTEREMUNERACAO, BtnFonte, LbNomeFonte}));
    campo(QStringLiteral("CNPJ Consórcio Público:"), DBCNPJFR, Linha({DBCNPJFR}));
    campo(QStringLiteral("Guia TISS:"), DBTISS, Linha({DBTISS}));
    campo(QStringLiteral("Registro ANS:"), DBOPERADORA, Linha({DBOPERADORA, BtnOperadora, LbNomeOperadora}));
    campo(QStringLiteral("CNPJ:"), DBCNPJ, Linha({DBCNPJ}));
    campo(QStringLiteral("Código Beneficiário:"), DBCODBENEFICIARIO, Linha({DBCODBENEFICIARIO}));
    g->addWidget(GrAlta, l++, 0, 1, 2);
    g->addLayout(Linha({BtnAvancarParto}, false), l++, 1, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setRowStretch(l, 1);

    // Typing in the reason always empties the death document and re-applies the state that
    // MotivoAlterado leaves in regras_; the rule's changes to the copy a are not written back.
    // mostrar blocks this signal, so only the user's own typing gets here.
    connect(DBMOTIVO_SAIDA, &QLineEdit::textChanged, this, [this] {
        DadosAtendimento a = ler();
        regras_.MotivoAlterado(a);
        DBOBITO->clear();
        aplicarEstado();
    });
    // Avançar on the care page opens the birth page at its first DNV field; aplicarEstado shows
    // this button only while the state allows the birth page.
    connect(BtnAvancarParto, &QPushButton::clicked, this, [this] {
        mostrarSubpagina(TabParto);
        EdtDNV[0]->setFocus();
    });
    return pagina;
}

QWidget* TFrmCadastroAtendimentoIndividualizado::montarParto()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabParto"));
    auto* g = new QGridLayout(pagina);
    // Five DNV fields named EdtDNV1 to EdtDNV5 fill rows 0 to 4, and the spare row 5 is stretched.
    // The Latin-1 bytes are a temporary that lives until the end of the statement, long enough for
    // texto to set the object name.
    for (int i = 0; i < 5; ++i) {
        EdtDNV[i] = texto(QStringLiteral("EdtDNV%1").arg(i + 1).toLatin1().constData(), 32);
        CampoOpcional(EdtDNV[i]);
        LarguraDigitos(EdtDNV[i], 32);
        g->addWidget(Rotulo(QStringLiteral("DNV %1:").arg(i + 1), EdtDNV[i]), i, 0);
        g->addLayout(Linha({EdtDNV[i]}), i, 1);
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
    return pagina;
}

// Twenty-four fields get a leave rule; DBSEXO, DBNUMERO, DBCOMPL, DBUF and the five DNV fields
// have none. Each lambda holds a reference to the member regras_.
void TFrmCadastroAtendimentoIndividualizado::regras()
{
    using A = DadosAtendimento;
    RegrasAtendimento& r = regras_;
    regra(DBPRONTUARIO, [&r](A& a) { return r.SairProntuario(a); });
    regra(MskDataAdmissao, [&r](A& a) { return r.SairAdmissao(a); });
    regra(EdtQEV, [&r](A& a) { return r.SairQev(a); });
    regra(DBNOMEPAC, [&r](A& a) { return r.SairNome(a); });
    regra(MskDataNascimento, [&r](A& a) { return r.SairNascimento(a); });
    regra(DBENDERECO, [&r](A& a) { return r.SairLogradouro(a); });
    regra(DBCEP, [&r](A& a) { return r.SairCep(a); });
    regra(DBCODMUN, [&r](A& a) { return r.SairMunicipio(a); });
    regra(DBPROCEDIMENTO, [&r](A& a) { return r.SairProcedimento(a); });
    regra(DBDESCRPROC, [&r](A& a) { return r.SairDescricaoGenerico(a); });
    regra(DBMODALIDADE, [&r](A& a) { return r.SairModalidade(a); });
    regra(MskQuant, [&r](A& a) { return r.SairQuantidade(a); });
    regra(DBCIDPRINC, [&r](A& a) { return r.SairCidPrincipal(a); });
    regra(DBCIDSEC, [&r](A& a) { return r.SairCidSecundario(a); });
    regra(DBFONTEREMUNERACAO, [&r](A& a) { return r.SairFonte(a); });
    regra(DBCNPJFR, [&r](A& a) { return r.SairCnpjFonte(a); });
    regra(DBTISS, [&r](A& a) { return r.SairTiss(a); });
    regra(DBOPERADORA, [&r](A& a) { return r.SairOperadora(a); });
    regra(DBCNPJ, [&r](A& a) { return r.SairCnpjOperadora(a); });
    regra(DBCODBENEFICIARIO, [&r](A& a) { return r.SairBeneficiario(a); });
    regra(MskDataSaida, [&r](A& a) { return r.SairSaida(a); });
    regra(MskDiasUTI, [&r](A& a) { return r.SairDiasUti(a); });
    regra(DBMOTIVO_SAIDA, [&r](A& a) { return r.SairMotivoSaida(a); });
    regra(DBOBITO, [&r](A& a) { return r.SairDocumentoObito(a); });
}

void TFrmCadastroAtendimentoIndividualizado::regra(QWidget* campo, std::function<RespostaCampo(DadosAtendimento&)> sair)
{
    // The rule is moved into the handler, and responder's answer is what onLeaving receives.
    onLeaving(campo, [this, sair = std::move(sair)] { return responder(sair); });
}

// The return value tells whether the focus may leave. A rule that names a field has already moved
// the focus there, switching sub-page, so true is returned; otherwise r.voltar gives false and
// holds the user. A database error is reported and lets the focus go with nothing written back.
// Names are refreshed after mostrar so they follow any code the rule rewrote.
bool TFrmCadastroAtendimentoIndividualizado::responder(const std::function<RespostaCampo(DadosAtendimento&)>& sair)
{
    DadosAtendimento a = ler();
    RespostaCampo r;
    try {
        r = sair(a);
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
        return true;
    }
    mostrar(a);
    aplicarEstado();
    atualizarNomes();
    AvisarResposta(r);
    if (r.foco) {
        focar(Campo(*r.foco));
        return true;
    }
    return !r.voltar;
}

void TFrmCadastroAtendimentoIndividualizado::sairCabecalho()
{
    // Judged as the focus leaves a header field, before the field it goes to counts as entered (so
    // that field's own rule does not run when the focus is sent back). A field rule that sent it
    // back into the header, a box of another window or a button that abandons the record leave
    // it alone.
    QWidget* agora = QApplication::focusWidget();
    // cabecalhoEmAvaliacao_ stops a second run while this run's warning or its
    // DBPRONTUARIO->setFocus shift the focus again; the last condition limits the check to when
    // the entry page is the one shown.
    if (cabecalhoEmAvaliacao_ || trocandoPagina_ || !agora || agora->window() != this || PanCabecalho->isAncestorOf(agora)
        || FieldRules::skipsRules(agora) || PagCentral->currentWidget() != TabDigitacao)
        return;
    cabecalhoEmAvaliacao_ = true;
    const RespostaCampo r = regras_.SairCabecalho(ler());
    AvisarResposta(r);
    // Whatever field the answer names, the focus goes back to the prontuário, the header's first
    // field.
    if (r.foco)
        DBPRONTUARIO->setFocus();
    cabecalhoEmAvaliacao_ = false;
}

// A value with no entry in campos_ gives nullptr, which focar ignores.
QWidget* TFrmCadastroAtendimentoIndividualizado::Campo(CampoAtendimento campo) const
{
    const auto c = campos_.find(campo);
    return c == campos_.end() ? nullptr : c->second;
}

// The sub-page holding the field is shown first, because a widget on a hidden page of the
// QStackedWidget cannot take the focus. Header fields belong to no sub-page, so for them the page
// stays as it is.
void TFrmCadastroAtendimentoIndividualizado::focar(QWidget* campo)
{
    if (!campo)
        return;
    if (TabPaciente->isAncestorOf(campo))
        mostrarSubpagina(TabPaciente);
    else if (TabAtendimento->isAncestorOf(campo))
        mostrarSubpagina(TabAtendimento);
    else if (TabParto->isAncestorOf(campo))
        mostrarSubpagina(TabParto);
    campo->setFocus();
}

// Fields without a lookup, such as the name or the dates, answer nullopt; the procedure lookup is
// opened with TipoAtendimento "I".
std::optional<QString> TFrmCadastroAtendimentoIndividualizado::abrirLocalizacao(CampoAtendimento campo)
{
    switch (campo) {
    case CampoAtendimento::Prontuario: return EscolherNaLocalizacao<TFrmLocalizaPaciente>(dm_, this);
    case CampoAtendimento::Procedimento:
        return EscolherNaLocalizacao<TFrmLocalizaProcedimento>(
            dm_, this, [](TFrmLocalizaProcedimento& j) { j.TipoAtendimento = QStringLiteral("I"); });
    case CampoAtendimento::Modalidade: return EscolherNaLocalizacao<TFrmLocalizaModalidade>(dm_, this);
    case CampoAtendimento::CidPrincipal:
    case CampoAtendimento::CidSecundario: {
        // The CID lookup is shaped by the procedure typed so far and by whether it is a generic
        // one; the label tells the dialog which diagnosis it serves.
        const QString procedimento = DBPROCEDIMENTO->text().trimmed();
        bool generico = false;
        try {
            generico = regras_.Consultas().ExisteProcedimentoGenerico(procedimento);
        } catch (const db::Error&) {
            // The lookup then opens on the procedure's own CIDs; the save checks the choice.
        }
        const QString tipo = campo == CampoAtendimento::CidPrincipal ? QStringLiteral("CID PRINCIPAL")
                                                                     : QStringLiteral("CID SECUNDÁRIO");
        // [&] is used only during EscolherNaLocalizacao, while tipo, procedimento and generico
        // still exist.
        return EscolherNaLocalizacao<TFrmLocalizaCID>(dm_, this, [&](TFrmLocalizaCID& j) {
            j.DefinirDiagnostico(tipo, procedimento, generico);
        });
    }
    case CampoAtendimento::Fonte:
        return EscolherNaLocalizacao<TFrmLocalizaFonteRemuneracao>(
            dm_, this, [](TFrmLocalizaFonteRemuneracao& j) { j.MostrarImpressao(); });
    case CampoAtendimento::Operadora:
        return EscolherNaLocalizacao<TFrmLocalizaOperadora>(dm_, this,
                                                            [](TFrmLocalizaOperadora& j) { j.MostrarImpressao(); });
    case CampoAtendimento::MotivoSaida: return EscolherNaLocalizacao<TFrmLocalizaMotivoSaida>(dm_, this);
    case CampoAtendimento::Municipio:
        return EscolherNaLocalizacao<TFrmLocalizaMunicipio>(dm_, this,
                                                            [](TFrmLocalizaMunicipio& j) { j.MostrarImpressao(); });
    default: return std::nullopt;
    }
}

// Unlike the consolidated form, a chosen code passes through the rules at once: the form is read,
// the code put in its slot, the matching rule run and the result written back, with proximo naming
// where the focus goes next. A cancelled lookup only returns the focus to the field.
void TFrmCadastroAtendimentoIndividualizado::lookup(CampoAtendimento campo)
{
    auto* edit = static_cast<QLineEdit*>(Campo(campo));
    const std::optional<QString> codigo = escolher([this, campo] { return Localizar(campo); });
    edit->setFocus();
    if (!codigo)
        return;
    DadosAtendimento a = ler();
    QWidget* proximo = nullptr;
    try {
        switch (campo) {
        case CampoAtendimento::Prontuario:
            // The prontuário is trimmed and judged straight away by its leave rule, whose answer
            // is shown here.
            a.paciente.prontuario = codigo->trimmed();
            AvisarResposta(regras_.SairProntuario(a));
            break;
        case CampoAtendimento::Procedimento: {
            a.procedimento = *codigo;
            QString tipo;
            // LocalizarProcedimento fills tipo: with tipo "N" the focus goes on to the generic
            // description, with any other type to the modality.
            regras_.Consultas().LocalizarProcedimento(a.procedimento, tipo);
            regras_.ProcedimentoEscolhido(a.procedimento, tipo);
            proximo = tipo == u"N" ? static_cast<QWidget*>(DBDESCRPROC) : DBMODALIDADE;
            break;
        }
        case CampoAtendimento::Modalidade:
            a.modalidade = *codigo;
            regras_.ModalidadeEscolhida(a);
            proximo = MskQuant;
            break;
        case CampoAtendimento::CidPrincipal: a.cidPrincipal = *codigo; break;
        case CampoAtendimento::CidSecundario: a.cidSecundario = *codigo; break;
        case CampoAtendimento::Fonte:
            a.fonte = *codigo;
            proximo = DBTISS;
            break;
        case CampoAtendimento::Operadora: a.operadora = *codigo; break;
        case CampoAtendimento::MotivoSaida:
            a.motivoSaida = *codigo;
            break;
        case CampoAtendimento::Municipio:
            a.paciente.municipio = *codigo;
            proximo = BtnAvancarAtendimento;
            break;
        default: break;
        }
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
    }
    mostrar(a);
    if (campo == CampoAtendimento::MotivoSaida) {
        // Writing the reason hid the death document; the chosen reason decides again.
        a = ler();
        regras_.MotivoEscolhido(a);
        mostrar(a);
        // The focus goes to the death document only when the state left by the chosen reason shows
        // it.
        if (regras_.Estado().obito)
            proximo = DBOBITO;
    }
    // State and names come after every write so the pages and panels match the code just chosen.
    aplicarEstado();
    atualizarNomes();
    if (proximo)
        proximo->setFocus();
}

bool TFrmCadastroAtendimentoIndividualizado::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving either header field triggers the whole-header check; the event is not
    // consumed, so the base filter still sees it.
    if (event->type() == QEvent::FocusOut && (watched == DBPRONTUARIO || watched == MskDataAdmissao))
        sairCabecalho();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // F1 in a field listed in botoes_ opens that field's lookup and is consumed.
        for (const auto& [campo, botao] : botoes_) {
            if (Campo(campo) == watched) {
                lookup(campo);
                return true;
            }
        }
    }
    return TFrmPadraoCadastro::eventFilter(watched, event);
}

void TFrmCadastroAtendimentoIndividualizado::mostrarSubpagina(QWidget* pagina)
{
    // The checked page button follows the page shown, whether the switch came from a page button,
    // Avançar, focar or aplicarEstado.
    PagDigitacao->setCurrentWidget(pagina);
    BtnPaginaPaciente->setChecked(pagina == TabPaciente);
    BtnPaginaAtendimento->setChecked(pagina == TabAtendimento);
    BtnPaginaParto->setChecked(pagina == TabParto);
}

void TFrmCadastroAtendimentoIndividualizado::novo()
{
    TFrmPadraoCadastro::novo();
    novoAtendimento();
}

void TFrmCadastroAtendimentoIndividualizado::novoAtendimento()
{
    TabPesquisa->Pesquisa().Limpar();
    // The rules are reset before the empty data is shown and the state applied, so the visible
    // parts are those of a fresh record.
    regras_.Novo();
    numero_ = 0;
    forgetUnsavedChanges();
    mostrar(DadosAtendimento{});
    aplicarEstado();
    atualizarNomes();
    // The prontuário and its lookup are enabled for the new record, and entry starts on the
    // patient page at the prontuário.
    for (QWidget* c : {static_cast<QWidget*>(DBPRONTUARIO), static_cast<QWidget*>(BtnProntuario)})
        c->setEnabled(true);
    mostrarPagina(TabDigitacao);
    mostrarSubpagina(TabPaciente);
    DBPRONTUARIO->setFocus();
}

void TFrmCadastroAtendimentoIndividualizado::gravar()
{
    DadosAtendimento a = ler();
    const ResultadoGravacao<CampoAtendimento> r = cadastro_.GravarIndividual(regras_, a, numero_);
    // The form data is shown and the state applied again right after the save, before
    // mostrarGravacao reports the outcome and, on an error, focar switches to the sub-page of the
    // field it names.
    mostrar(a);
    aplicarEstado();
    if (mostrarGravacao(r, [this, &r] {
            if (r.erros.foco)
                focar(Campo(*r.erros.foco));
        }))
        novoAtendimento(); // the buttons stay as they were
}

void TFrmCadastroAtendimentoIndividualizado::cancelar()
{
    if (Pesquisando()) {
        localizar();
        return;
    }
    const DadosAtendimento a = ler();
    // The record counts as untouched only when the prontuário, admission date and discharge date
    // are all empty; Cancel then just returns the focus to the prontuário.
    if (a.paciente.prontuario.trimmed().isEmpty() && !DataPreenchida(a.admissao) && !DataPreenchida(a.saida)) {
        DBPRONTUARIO->setFocus();
        return;
    }
    // The question defaults to No; only a yes clears the record.
    if (UFuncoes::Confirmar(QStringLiteral("DESEJA CANCELAR O ATENDIMENTO?"), MessageButton::No))
        novo();
}

void TFrmCadastroAtendimentoIndividualizado::localizar()
{
    // Before the search opens, the rules are reset and the prontuário and its lookup are enabled
    // again.
    regras_.Novo();
    DBPRONTUARIO->setEnabled(true);
    BtnProntuario->setEnabled(true);
    TFrmCadastroAtendimento::localizar();
}

void TFrmCadastroAtendimentoIndividualizado::carregar(qint64 numero)
{
    const bool carregado = carregarEscolhido(numero, [this, numero] {
        std::optional<AtendimentoCarregado> c = cadastro_.CarregarIndividual(numero);
        if (!c)
            return false;
        // The loaded data goes through Carregado and then MotivoEscolhido, so the state, including
        // whether the death document shows, matches the stored reason before mostrar writes the
        // fields; state, names and page follow only after a load that succeeded.
        regras_.Carregado(c->dados, c->tipoZyv);
        regras_.MotivoEscolhido(c->dados);
        mostrar(c->dados);
        return true;
    });
    if (!carregado)
        return;
    aplicarEstado();
    atualizarNomes();
    mostrarSubpagina(TabPaciente);
    DBPRONTUARIO->setFocus();
}

DadosAtendimento TFrmCadastroAtendimentoIndividualizado::ler() const
{
    DadosAtendimento a;
    // The braces follow DadosPaciente's member order; the read-only UF is read like any other
    // field.
    a.paciente = {DBPRONTUARIO->text(), EdtQEV->text(),    DBNOMEPAC->text(),  MskDataNascimento->text(),
                  DBSEXO->currentText(), DBENDERECO->text(), DBNUMERO->text(),  DBCOMPL->text(),
                  DBCEP->text(),         DBCODMUN->text(),  DBUF->text()};
    a.admissao = MskDataAdmissao->text();
    a.procedimento = DBPROCEDIMENTO->text();
    a.descricaoGenerico = DBDESCRPROC->text();
    a.modalidade = DBMODALIDADE->text();
    a.quantidade = MskQuant->text();
    a.cidPrincipal = DBCIDPRINC->text();
    a.cidSecundario = DBCIDSEC->text();
    a.fonte = DBFONTEREMUNERACAO->text();
    a.cnpjFonte = DBCNPJFR->text();
    a.tiss = DBTISS->text();
    a.operadora = DBOPERADORA->text();
    a.cnpjOperadora = DBCNPJ->text();
    a.beneficiario = DBCODBENEFICIARIO->text();
    a.saida = MskDataSaida->text();
    a.diasUti = MskDiasUTI->text();
    a.motivoSaida = DBMOTIVO_SAIDA->text();
    a.documentoObito = DBOBITO->text();
    for (size_t i = 0; i < a.dnv.size(); ++i)
        a.dnv[i] = EdtDNV[i]->text();
    return a;
}

void TFrmCadastroAtendimentoIndividualizado::mostrar(const DadosAtendimento& a)
{
    const DadosPaciente& p = a.paciente;
    MostrarTexto(DBPRONTUARIO, p.prontuario);
    MostrarTexto(EdtQEV, p.qev);
    MostrarTexto(DBNOMEPAC, p.nome);
    MostrarTexto(MskDataNascimento, p.nascimento);
    // The combo is touched only when its text differs; an empty or unknown sex makes findText
    // answer -1, which clears the selection.
    if (DBSEXO->currentText() != p.sexo)
        DBSEXO->setCurrentIndex(DBSEXO->findText(p.sexo));
    MostrarTexto(DBENDERECO, p.logradouro);
    MostrarTexto(DBNUMERO, p.numero);
    MostrarTexto(DBCOMPL, p.complemento);
    MostrarTexto(DBCEP, p.cep);
    MostrarTexto(DBCODMUN, p.municipio);
    MostrarTexto(DBUF, p.uf);
    MostrarTexto(MskDataAdmissao, a.admissao);
    MostrarTexto(DBPROCEDIMENTO, a.procedimento);
    MostrarTexto(DBDESCRPROC, a.descricaoGenerico);
    MostrarTexto(DBMODALIDADE, a.modalidade);
    MostrarTexto(MskQuant, a.quantidade);
    MostrarTexto(DBCIDPRINC, a.cidPrincipal);
    MostrarTexto(DBCIDSEC, a.cidSecundario);
    MostrarTexto(DBFONTEREMUNERACAO, a.fonte);
    MostrarTexto(DBCNPJFR, a.cnpjFonte);
    MostrarTexto(DBTISS, a.tiss);
    MostrarTexto(DBOPERADORA, a.operadora);
    MostrarTexto(DBCNPJ, a.cnpjOperadora);
    MostrarTexto(DBCODBENEFICIARIO, a.beneficiario);
    MostrarTexto(MskDataSaida, a.saida);
    MostrarTexto(MskDiasUTI, a.diasUti);
    {
        // A rule rewriting the reason ("5" -> "05") is not the user changing it.
        const QSignalBlocker semAviso(DBMOTIVO_SAIDA);
        MostrarTexto(DBMOTIVO_SAIDA, a.motivoSaida);
    }
    MostrarTexto(DBOBITO, a.documentoObito);
    for (size_t i = 0; i < a.dnv.size(); ++i)
        MostrarTexto(EdtDNV[i], a.dnv[i]);
}

void TFrmCadastroAtendimentoIndividualizado::aplicarEstado()
{
    const EstadoDigitacao& e = regras_.Estado();
    BtnPaginaParto->setVisible(e.parto);
    BtnAvancarParto->setVisible(e.parto);
    // When the birth page is hidden while it is the one shown, the care page takes its place, so
    // the user is not left on a page whose button has disappeared.
    if (!e.parto && PagDigitacao->currentWidget() == TabParto)
        mostrarSubpagina(TabAtendimento);
    GrAlta->setVisible(e.alta);
    // A fixed quantity stays visible but cannot be typed over.
    MskQuant->setReadOnly(e.quantidadeFixa);
    LbObito->setVisible(e.obito);
    DBOBITO->setVisible(e.obito);
}

void TFrmCadastroAtendimentoIndividualizado::atualizarNomes()
{
    // Eight code fields get their names; both CID fields look up the same table and columns.
    const NomeDoCodigo nomes[] = {
        {DBPROCEDIMENTO, LbNomeProcedimento, "TB_PROCEDIMENTO", "CO_PROCEDIMENTO", "NO_PROCEDIMENTO"},
        {DBMODALIDADE, LbNomeModalidade, "TB_MODALIDADE", "CO_MODALIDADE", "DS_MODALIDADE"},
        {DBCIDPRINC, LbNomeCidPrincipal, "TB_CID", "CO_CID", "DS_CID"},
        {DBCIDSEC, LbNomeCidSecundario, "TB_CID", "CO_CID", "DS_CID"},
        {DBFONTEREMUNERACAO, LbNomeFonte, "TB_FONTE_REMUNERACAO", "CO_FONTE_REMUNERACAO", "DS_FONTE_REMUNERACAO"},
        {DBOPERADORA, LbNomeOperadora, "TB_OPERADORA", "CO_OPERADORA", "NO_OPERADORA"},
        {DBMOTIVO_SAIDA, LbNomeMotivo, "TB_MOTIVO_SAIDA", "CO_MOTIVO_SAIDA", "DS_MOTIVO_SAIDA"},
        {DBCODMUN, LbNomeMunicipio, "TB_MUNICIPIO", "CO_MUNICIPIO", "NO_MUNICIPIO"},
    };
    for (const NomeDoCodigo& n : nomes)
        MostrarNome(regras_.Consultas(), n);
}
