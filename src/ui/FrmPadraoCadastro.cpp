/*
 * Implements the register window base: six buttons, each wired to a virtual operation, the button
 * states each operation leaves, and tracking of unsaved changes. After the first show, watchEdits
 * connects the line edits and combo boxes of the content area so that a user edit sets unsaved_,
 * unless the field or an ancestor is excluded; novo, cancelar and localizar clear it, and reject
 * asks before closing while it is set. bindFunctionKeys adds F2 to F6 shortcuts that press the
 * buttons.
 */
#include "ui/FrmPadraoCadastro.h"

#include "rules/UFuncoes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// Dynamic property set by excludeFromUnsavedChanges and read by edited on a field and each of its
// ancestors.
constexpr char kNoRowChanges[] = "qiroNoRowChanges";

} // namespace

TFrmPadraoCadastro::TFrmPadraoCadastro(QWidget* parent) : BaseWindow(parent)
{
    BtnNovo = addButton(QStringLiteral("BtnNovo"), QStringLiteral("Novo"), QStringLiteral("Novo Registro"));
    BtnGravar = addButton(QStringLiteral("BtnGravar"), QStringLiteral("Gravar"),
                          QStringLiteral("Gravar Inclusão ou Alteração"));
    BtnCancelar = addButton(QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"),
                            QStringLiteral("Cancelar Operação"));
    BtnExcluir = addButton(QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"),
                           QStringLiteral("Excluir Registro"));
    BtnLocalizar = addButton(QStringLiteral("BtnLocalizar"), QStringLiteral("Localizar"),
                             QStringLiteral("Localizar Registro"));
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("Fechar Formulário"), Side::Right);

    // Through lambdas, so that a derived window's override is what the button calls.
    connect(BtnNovo, &QPushButton::clicked, this, [this] { novo(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { gravar(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { excluir(); });
    connect(BtnLocalizar, &QPushButton::clicked, this, [this] { localizar(); });
    // QDialog::close goes through reject, so Fechar also asks about unsaved changes.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);

    // The creation row of the header's table: Excluir alone disabled.
    setButtonStates(true, true, true, false, true);
    resize(800, 560);
}

void TFrmPadraoCadastro::setButtonStates(bool novo, bool gravar, bool cancelar, bool excluir,
                                         bool localizar)
{
    BtnNovo->setEnabled(novo);
    BtnGravar->setEnabled(gravar);
    BtnCancelar->setEnabled(cancelar);
    BtnExcluir->setEnabled(excluir);
    BtnLocalizar->setEnabled(localizar);
    // Fechar stays enabled whatever the arguments.
    BtnFechar->setEnabled(true);
}

void TFrmPadraoCadastro::novo()
{
    setButtonStates(false, true, true, false, true);
    enteringNewRow_ = true;
    forgetUnsavedChanges();
}

void TFrmPadraoCadastro::gravar()
{
    // After a successful save the row moves to a new entry and unsaved_ is cleared, as novo does.
    novo();
}

void TFrmPadraoCadastro::cancelar()
{
    setButtonStates(true, false, true, false, true);
    enteringNewRow_ = false;
    forgetUnsavedChanges();
}

void TFrmPadraoCadastro::excluir() {}

void TFrmPadraoCadastro::localizar()
{
    setButtonStates(true, false, true, false, true);
    enteringNewRow_ = false;
    forgetUnsavedChanges();
}

void TFrmPadraoCadastro::reject()
{
    if (unsaved_) {
        // A QPointer turns null if the field is destroyed while the question is open, so the later
        // check avoids a dangling pointer.
        const QPointer<QWidget> field = lastField_; // Fechar took the focus from it
        // When Confirmar returns false the window stays open and the focus goes back to the field.
        if (!UFuncoes::Confirmar(QStringLiteral("DESEJA SAIR SEM GRAVAR?"), MessageButton::No)) {
            if (field)
                field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    BaseWindow::reject();
}

void TFrmPadraoCadastro::excludeFromUnsavedChanges(QWidget* area)
{
    area->setProperty(kNoRowChanges, true);
}

void TFrmPadraoCadastro::showEvent(QShowEvent* event)
{
    BaseWindow::showEvent(event);
    // Connects once; a field created after the first show is not watched.
    if (!watching_)
        watchEdits();
}

// Only what the clerk does counts: textEdited and activated are not sent when the window itself
// fills a field.
void TFrmPadraoCadastro::watchEdits()
{
    watching_ = true;
    for (QLineEdit* field : contentArea()->findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textEdited, this, [this, field] { edited(field); });
    for (QComboBox* field : contentArea()->findChildren<QComboBox*>())
        connect(field, &QComboBox::activated, this, [this, field] { edited(field); });
    // Follows every focus change of the application and keeps only widgets inside the content
    // area; the connection ends with this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && contentArea()->isAncestorOf(now))
            lastField_ = now;
    });
}

void TFrmPadraoCadastro::edited(const QWidget* field)
{
    // Walks from the field up to the window; e.g. a line edit inside a search box marked by
    // excludeFromUnsavedChanges returns here and leaves unsaved_ as it was.
    for (const QWidget* w = field; w && w != this; w = w->parentWidget())
        if (w->property(kNoRowChanges).toBool())
            return;
    unsaved_ = true;
}

void TFrmPadraoCadastro::bindFunctionKeys()
{
    // The newline puts the key name on a second line of the caption.
    const std::tuple<Qt::Key, QPushButton*, const char*> keys[] = {
        {Qt::Key_F2, BtnNovo, "Novo\n[F2]"},         {Qt::Key_F3, BtnLocalizar, "Localizar\n[F3]"},
        {Qt::Key_F4, BtnExcluir, "Excluir\n[F4]"},   {Qt::Key_F5, BtnGravar, "Gravar\n[F5]"},
        {Qt::Key_F6, BtnCancelar, "Cancelar\n[F6]"},
    };
    for (const auto& [key, button, caption] : keys) {
        button->setText(QString::fromUtf8(caption));
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The connection has the button as context, so it ends with the button.
        connect(shortcut, &QShortcut::activated, button, [this, button] {
            // Like a click, the key does nothing on a disabled or hidden button.
            if (!button->isEnabled() || !button->isVisible())
                return;
            // Saving leaves the field as a click on the button does, so its rule runs first; a rule
            // that holds the user in the field holds the save too.
            if (button == BtnGravar) {
                button->setFocus(Qt::ShortcutFocusReason);
                // A FieldRules rule that returned false has put the focus back in its field, so
                // the focus is not on the button and no click follows.
                if (QApplication::focusWidget() != button)
                    return;
            }
            button->click();
        });
    }
}
