/*
 * The establishment register window, built on the standard register window with Novo, Excluir and
 * Localizar hidden; its reads and writes go through a CadastroEstabelecimento. Each field with a
 * rule is checked when the focus leaves it, and the municipality field shows its name and state as
 * it changes. The row is opened once, on the first show, and copied into the fields; gravar reads
 * the fields back and asks the register to save, then focuses a failing field and lists the
 * failures, reports a database error, or closes the window and runs the save callback. F1, F5 and
 * F6 are caught in eventFilter before the focused field sees them.
 */
#include "registers/FrmCadastroEstabelecimento.h"

#include "session/DMQIRO01.h"
#include "ui/ErrorList.h"
#include "ui/FrmErros.h"
#include "ui/MaskEdit.h"
#include "data/DbError.h"
#include "registers/CamposCadastro.h"
#include "registers/LocalizacaoMunicipio.h"
#include "registers/Municipios.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// The register reads through both of dm's connections; aoGravar may be empty, and gravar then
// skips it.
TFrmCadastroEstabelecimento::TFrmCadastroEstabelecimento(TDMQIRO01& dm, std::function<void()> aoGravar,
                                                         QWidget* parent)
    : TFrmPadraoCadastro(parent),
      dm_(dm),
      cadastro_(dm.QIRO01(), dm.QIRO01TABS()),
      aoGravar_(std::move(aoGravar))
{
    setObjectName(QStringLiteral("FrmCadastroEstabelecimento"));
    setWindowTitle(QStringLiteral("Cadastro de Estabelecimento de Saúde"));
    setWindowFlags(kDialogWithoutTitleButtons);
    setCentredOnScreen(true);
    BtnNovo->hide();
    BtnExcluir->hide();
    BtnLocalizar->hide();
    BtnGravar->setText(QStringLiteral("Gravar\n[F5]"));
    BtnCancelar->setText(QStringLiteral("Cancelar\n[F6]"));
    // EscolherMunicipio does nothing while this lookup is empty, so the search button and F1
    // depend on it being set here.
    LocalizarMunicipio = LocalizacaoMunicipio(dm, this, false);
    montar();
    regras();
    resize(640, 320);
}

void TFrmCadastroEstabelecimento::montar()
{
    EdtVrak = new MaskEdit(QStringLiteral("999999-9;0;_"));
    EdtVrak->setObjectName(QStringLiteral("EdtVrak"));
    EdtVrak->setToolTip(QStringLiteral("NÚMERO DO VRAK"));
    EdtNome = new QLineEdit;
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setToolTip(QStringLiteral("NOME DO HOSPITAL"));
    Maiusculas(EdtNome, FiltroDigitacao::Letras, 100);
    EdtCnpj = new MaskEdit(QStringLiteral("99.999.999/9999-99;0;_"));
    EdtCnpj->setObjectName(QStringLiteral("EdtCnpj"));
    EdtCnpj->setToolTip(QStringLiteral("CNPJ do Hospital"));
    EdtLogradouro = new QLineEdit;
    EdtLogradouro->setObjectName(QStringLiteral("EdtLogradouro"));
    Maiusculas(EdtLogradouro, FiltroDigitacao::LetrasDigitos, 30);
    EdtNumero = new QLineEdit;
    EdtNumero->setObjectName(QStringLiteral("EdtNumero"));
    EdtNumero->setMaxLength(5);
    EdtBairro = new QLineEdit;
    EdtBairro->setObjectName(QStringLiteral("EdtBairro"));
    Maiusculas(EdtBairro, FiltroDigitacao::LetrasDigitos, 20);
    EdtCep = new MaskEdit(QStringLiteral("99999-999;0;_"));
    EdtCep->setObjectName(QStringLiteral("EdtCep"));
    EdtMunicipio = new MaskEdit(QStringLiteral("999999;0;_"));
    EdtMunicipio->setObjectName(QStringLiteral("EdtMunicipio"));
    setFieldKeys(EdtMunicipio, EscCloses);
    BtnMunicipio = BotaoPesquisa(QStringLiteral("BtnMunicipio"), QStringLiteral("TECLE F1 PARA CONSULTAR"));
    LbNomeMunicipio = new QLabel;
    LbNomeMunicipio->setObjectName(QStringLiteral("LbNomeMunicipio"));
    LbUf = new QLabel;
    LbUf->setObjectName(QStringLiteral("LbUf"));
    for (MaskEdit* codigo : {EdtVrak, EdtCnpj, EdtCep, EdtMunicipio})
        codigo->setFixedWidth(codigo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (codigo->editMask().section(u';', 0, 0).size() + 1) + 14);
    // Five 'W' widths for the five characters that setMaxLength allows, plus 12 pixels.
    EdtNumero->setFixedWidth(EdtNumero->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 5 + 12);

    auto* municipio = new QHBoxLayout;
    municipio->setSpacing(4);
    municipio->addWidget(EdtMunicipio);
    municipio->addWidget(BtnMunicipio);
    municipio->addSpacing(6);
    municipio->addWidget(LbNomeMunicipio);
    municipio->addWidget(new QLabel(QStringLiteral("-")));
    municipio->addWidget(LbUf);
    municipio->addStretch(1);

    // Four columns: labels in 0 and 2, fields in 1 and 3. Column 1 takes the spare width, and the
    // empty row 6 takes the spare height, so the fields stay at the top.
    auto* g = new QGridLayout(contentArea());
    g->setContentsMargins(16, 16, 16, 16);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(10);
    g->addWidget(Rotulo(QStringLiteral("VRAK:"), EdtVrak), 0, 0);
    g->addWidget(EdtVrak, 0, 1, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Nome:"), EdtNome), 1, 0);
    g->addWidget(EdtNome, 1, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("CNPJ:"), EdtCnpj), 2, 0);
    g->addWidget(EdtCnpj, 2, 1, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Logradouro:"), EdtLogradouro), 3, 0);
    g->addWidget(EdtLogradouro, 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Número:"), EdtNumero), 3, 2);
    g->addWidget(EdtNumero, 3, 3, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Bairro:"), EdtBairro), 4, 0);
    g->addWidget(EdtBairro, 4, 1);
    g->addWidget(Rotulo(QStringLiteral("CEP:"), EdtCep), 4, 2);
    g->addWidget(EdtCep, 4, 3, Qt::AlignLeft);
    g->addWidget(Rotulo(QStringLiteral("Município:"), EdtMunicipio), 5, 0);
    g->addLayout(municipio, 5, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);

    // The order of the fields, whatever their place on the grid.
    QWidget* ordem[] = {EdtVrak, EdtNome, EdtCnpj, EdtLogradouro, EdtNumero, EdtBairro, EdtCep, EdtMunicipio};
    // Starts at 1 so that each field is chained to the one before it; the order follows this
    // array, not the grid.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(BtnMunicipio, &QToolButton::clicked, this, &TFrmCadastroEstabelecimento::localizarMunicipio);
    // textChanged also fires on setText, so loading a row in mostrar or picking from the lookup
    // updates the captions as well as typing does.
    connect(EdtMunicipio, &QLineEdit::textChanged, this, &TFrmCadastroEstabelecimento::mostrarMunicipio);
}

void TFrmCadastroEstabelecimento::regras()
{
    // Each lambda runs when the focus leaves its field, and its result (from Avisar) decides
    // whether the focus may go. The VRAK rule also hands back a value that replaces the typed text
    // before its warning is shown. Número and CEP have no rule here.
    onLeaving(EdtVrak, [this] {
        const AvaliacaoCampo a = AvaliarVrak(EdtVrak->text());
        EdtVrak->setText(a.valor);
        return Avisar(a);
    });
    onLeaving(EdtCnpj, [this] { return Avisar(AvaliarCnpj(EdtCnpj->text())); });
    onLeaving(EdtNome, [this] { return Avisar(AvaliarNomeEstabelecimento(EdtNome->text())); });
    onLeaving(EdtLogradouro, [this] { return Avisar(AvaliarLogradouroEstabelecimento(EdtLogradouro->text())); });
    onLeaving(EdtBairro, [this] { return Avisar(AvaliarBairro(EdtBairro->text())); });
    onLeaving(EdtMunicipio, [this] {
        return Avisar(AvaliarMunicipioEstabelecimento(cadastro_.Consultas(), EdtMunicipio->text()));
    });
}

// The row is opened on the first show only; aberta_ keeps a later show from reading it again over
// what was typed.
void TFrmCadastroEstabelecimento::showEvent(QShowEvent* event)
{
    TFrmPadraoCadastro::showEvent(event);
    if (aberta_)
        return;
    aberta_ = true;
    abrir();
}

void TFrmCadastroEstabelecimento::abrir()
{
    cadastro_.Abrir();
    mostrar(cadastro_.Dados());
    setButtonStates(true, true, true, false, true);
    EdtVrak->setFocus();
}

void TFrmCadastroEstabelecimento::mostrar(const DadosEstabelecimento& d)
{
    EdtVrak->setText(d.vrak);
    EdtNome->setText(d.nome);
    EdtCnpj->setText(d.cnpj);
    EdtLogradouro->setText(d.logradouro);
    EdtNumero->setText(d.numero);
    EdtBairro->setText(d.bairro);
    EdtCep->setText(d.cep);
    EdtMunicipio->setText(d.municipio);
}

DadosEstabelecimento TFrmCadastroEstabelecimento::ler() const
{
    return {EdtVrak->text(),   EdtNome->text(),   EdtCnpj->text(), EdtLogradouro->text(),
            EdtNumero->text(), EdtBairro->text(), EdtCep->text(),  EdtMunicipio->text()};
}

// Municipio, and any value outside the enum, falls through to EdtMunicipio, so a widget is always
// returned.
QWidget* TFrmCadastroEstabelecimento::campo(CampoEstabelecimento c) const
{
    switch (c) {
    case CampoEstabelecimento::Vrak: return EdtVrak;
    case CampoEstabelecimento::Nome: return EdtNome;
    case CampoEstabelecimento::Cnpj: return EdtCnpj;
    case CampoEstabelecimento::Logradouro: return EdtLogradouro;
    case CampoEstabelecimento::Numero: return EdtNumero;
    case CampoEstabelecimento::Bairro: return EdtBairro;
    case CampoEstabelecimento::Cep: return EdtCep;
    case CampoEstabelecimento::Municipio: break;
    }
    return EdtMunicipio;
}

void TFrmCadastroEstabelecimento::gravar()
{
    // Invalido focuses the field named by ultimo() and lists every failure text; Falhou only shows
    // the message, so the window stays open with the typed data for another try.
    const CadastroEstabelecimento::Resultado r = cadastro_.Gravar(ler());
    if (r.situacao == CadastroEstabelecimento::Resultado::Invalido) {
        campo(r.falhas.ultimo())->setFocus();
        TFrmErros::mostrar(ErrorList(r.falhas.textos()), this);
        return;
    }
    if (r.situacao == CadastroEstabelecimento::Resultado::Falhou) {
        UFuncoes::Mensagem(r.mensagem, QStringLiteral("ERROR"), TipoMensagem::Erro);
        return;
    }
    UFuncoes::Mensagem(QStringLiteral("CADASTRADO COM SUCESSO."), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    // accept ends the modal loop, but exec returns only after this method does, so aoGravar_ runs
    // while the window still exists.
    accept();
    if (aoGravar_)
        aoGravar_();
}

void TFrmCadastroEstabelecimento::cancelar()
{
    // The register drops its pending change first; the fields are then refilled from its data, so
    // they match what is stored.
    cadastro_.Cancelar();
    forgetUnsavedChanges();
    mostrar(cadastro_.Dados());
    // As on opening: the row can be saved again.
    setButtonStates(true, true, true, false, true);
    EdtVrak->setFocus();
}

void TFrmCadastroEstabelecimento::localizarMunicipio()
{
    EscolherMunicipio(EdtMunicipio, LocalizarMunicipio);
}

void TFrmCadastroEstabelecimento::mostrarMunicipio()
{
    MostrarMunicipio(cadastro_.Consultas(), EdtMunicipio->text(), LbNomeMunicipio, LbUf);
}

// Only key presses on this visible window count, aimed at the window itself or its focused widget;
// widgets of other windows, such as the error list, pass on. F5 and F6 are consumed even with
// their button disabled, so a field never receives them. F1 is taken only in the municipality
// field, and every other event goes to the base filter.
bool TFrmCadastroEstabelecimento::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees F1, F5 and F6 before its fields.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()) {
        auto* alvo = static_cast<QWidget*>(watched);
        if (alvo->window() == this && (alvo == QApplication::focusWidget() || alvo == this)) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_F5) {
                if (BtnGravar->isEnabled())
                    gravar();
                return true;
            }
            if (tecla == Qt::Key_F6) {
                if (BtnCancelar->isEnabled())
                    cancelar();
                return true;
            }
            if (tecla == Qt::Key_F1 && alvo == EdtMunicipio) {
                localizarMunicipio();
                return true;
            }
        }
    }
    return TFrmPadraoCadastro::eventFilter(watched, event);
}
