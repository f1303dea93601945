/*
 * Shared pieces of the care-report filter windows: a radio-button group that is read and set by
 * position, the record-number box with its patient lookup and name, the competence check, and the
 * routine that prepares and previews a report. GrupoProntuario keeps the shown name tied to the
 * typed number: any edit clears it, and completar or localizar fill it again from the database.
 * EmitirRelatorio takes the report as a callable, so each window supplies its own query while the
 * error and no-data handling stay in one place.
 */
#include "reports/CamposFiltroAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/Glyphs.h"
#include "ui/MaskEdit.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "data/DbError.h"
#include "ui/QrPadraoRelatorio.h"
#include "reports/RelatoriosAtendimento.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

GrupoOpcoes::GrupoOpcoes(const QString& titulo, const QStringList& itens, Qt::Orientation orientacao, QWidget* parent)
    : QGroupBox(titulo, parent), botoes_(new QButtonGroup(this))
{
    // Horizontal groups spread their items 14 pixels apart, while vertical ones stack them 4
    // pixels apart.
    QBoxLayout* layout = orientacao == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                      : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setSpacing(orientacao == Qt::Horizontal ? 14 : 4);
    for (int i = 0; i < itens.size(); ++i) {
        auto* botao = new QRadioButton(itens[i]);
        // Items are named Item0, Item1 and so on by position, and their button ids are the same
        // positions, which is what ItemIndex answers.
        botao->setObjectName(QStringLiteral("Item%1").arg(i));
        botoes_->addButton(botao, i);
        layout->addWidget(botao);
    }
    layout->addStretch(1);
    // The first item is checked before the connection below exists, so this starting choice emits
    // nothing; an empty list leaves ItemIndex at -1.
    if (!itens.isEmpty())
        botoes_->button(0)->setChecked(true);
    // idToggled fires both for the button losing the check and for the one gaining it; only the
    // gaining one is passed on, so each change emits escolhido once.
    connect(botoes_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            emit escolhido(id);
    });
}

int GrupoOpcoes::ItemIndex() const
{
    return botoes_->checkedId();
}

void GrupoOpcoes::SetItemIndex(int indice)
{
    // A position with no button, such as -1 or one past the end, is ignored and the current choice
    // stays.
    if (QAbstractButton* botao = botoes_->button(indice))
        botao->setChecked(true);
}

QRadioButton* GrupoOpcoes::Botao(int indice) const
{
    return qobject_cast<QRadioButton*>(botoes_->button(indice));
}

int GrupoOpcoes::Quantidade() const
{
    return int(botoes_->buttons().size());
}

GrupoProntuario::GrupoProntuario(TDMQIRO01& dm, QWidget* parent)
    : QGroupBox(QStringLiteral("[ Prontuário ]"), parent), dm_(dm)
{
    setObjectName(QStringLiteral("GrProntuario"));
    EdtProntuario = new QLineEdit;
    EdtProntuario->setObjectName(QStringLiteral("EdtProntuario"));
    EdtProntuario->setMaxLength(12);
    // The field is wide enough for 13 zeros plus 14 pixels of margin, one digit more than the 12
    // it accepts.
    EdtProntuario->setFixedWidth(EdtProntuario->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 14);
    BtnPaciente = new QToolButton;
    BtnPaciente->setObjectName(QStringLiteral("BtnPaciente"));
    BtnPaciente->setToolTip(QStringLiteral("TECLE F1 PARA CONSULTAR"));
    BtnPaciente->setIcon(searchGlyph());
    BtnPaciente->setAutoRaise(true);
    // Leaving the field for the button would judge a half-typed number.
    BtnPaciente->setFocusPolicy(Qt::NoFocus);
    LbNomePac = new QLabel;
    LbNomePac->setObjectName(QStringLiteral("LbNomePac"));
    LbNomePac->setMinimumWidth(200);
    LbNomePac->setFrameShape(QFrame::StyledPanel);
    LbNomePac->setFrameShadow(QFrame::Sunken);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(EdtProntuario);
    layout->addWidget(BtnPaciente);
    layout->addSpacing(6);
    layout->addWidget(LbNomePac, 1);

    connect(EdtProntuario, &QLineEdit::textChanged, LbNomePac, &QLabel::clear);
    connect(BtnPaciente, &QToolButton::clicked, this, &GrupoProntuario::localizar);
    // The filter makes F1 pressed in the field open the lookup, just as the button does.
    EdtProntuario->installEventFilter(this);
}

bool GrupoProntuario::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == EdtProntuario && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        localizar();
        // The key is consumed, so the F1 press goes no further once the lookup has run.
        return true;
    }
    return QGroupBox::eventFilter(objeto, evento);
}

void GrupoProntuario::completar()
{
    const QString numero = EdtProntuario->text().trimmed();
    if (numero.isEmpty())
        return;
    // For example, "345" becomes "000000000345"; the text is rewritten only when it actually
    // differs.
    const QString completo = UFuncoes::ZerosEsquerda(12, numero);
    if (completo != EdtProntuario->text())
        EdtProntuario->setText(completo);
    mostrarNome();
}

void GrupoProntuario::mostrarNome()
{
    try {
        // The name is looked up from the number exactly as it stands in the field, which completar
        // has already padded.
        LbNomePac->setText(rel::NomePaciente(dm_.QIRO01(), EdtProntuario->text()));
    } catch (const db::Error& e) {
        // A database error is shown in a box here instead of being propagated out of the focus
        // change.
        Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
    }
}

void GrupoProntuario::localizar()
{
    TFrmLocalizaPaciente localiza(dm_, window());
    // Cancelling the dialog, or accepting it with no row selected, leaves both the number and the
    // name untouched.
    if (localiza.exec() != QDialog::Accepted)
        return;
    const std::optional<db::Row> linha = localiza.LinhaAtual();
    if (!linha)
        return;
    EdtProntuario->setText(localiza.Codigo());
    // This is set after the number, because changing the number clears the label through
    // textChanged.
    LbNomePac->setText((*linha)[QStringLiteral("NO_PACIENTE")].toString().trimmed());
    EdtProntuario->setFocus();
}

void GrupoProntuario::limpar()
{
    EdtProntuario->clear();
    LbNomePac->clear();
}

bool CompetenciaAceita(MaskEdit* campo)
{
    // An empty warning means the competence passed; any other warning is shown, and the field is
    // refused.
    const UFuncoes::Aviso aviso = rel::VerificarCompetencia(campo->text());
    if (aviso.vazio())
        return true;
    UFuncoes::Mostrar(aviso);
    campo->setFocus();
    return false;
}

void EmitirRelatorio(QWidget* janela, const std::function<rel::ListagemPreparada()>& preparar)
{
    rel::ListagemPreparada listagem;
    try {
        // Only db::Error is caught; without such an error, the listing carries either a report or
        // the no-data message in semDados.
        listagem = preparar();
    } catch (const db::Error& e) {
        Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
        return;
    }
    if (listagem.relatorio)
        TQrPadraoRelatorio::visualizar(*listagem.relatorio, janela);
    else
        UFuncoes::Mostrar(listagem.semDados);
}
