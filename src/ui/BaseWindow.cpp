/*
 * Builds the shared frame of the program's windows: a content widget stretched above a silver
 * button panel, with left-side buttons kept in the order added and right-side ones after a
 * stretch. The window filters every key press of the application and acts only on those aimed at
 * its own focused field while it is visible. Enter moves to the next field or clicks a focused
 * button. Per-field Esc and Up flags are read from a dynamic property. keyPressEvent then swallows
 * Esc and Enter that reach the dialog itself, so Enter never triggers a default button.
 */
#include "ui/BaseWindow.h"

#include "ui/Ativacao.h"

#include <QLabel>

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The flags live as an int in a dynamic property on the field itself, so no map has to be kept. A
// field without the property reads as 0 (NoKeys).
const char* const kFieldKeysProperty = "qiroFieldKeys";

// Return or keypad Enter. Shift still counts as Enter, but Ctrl, Alt or Meta make it another key.
bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

BaseWindow::BaseWindow(QWidget* parent)
    : QDialog(parent),
      content_(new QWidget(this)),
      panel_(new QFrame(this)),
      panelLayout_(new QHBoxLayout(panel_)),
      rules_(new FieldRules(this))
{
    content_->setObjectName(QStringLiteral("Conteudo"));
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setAutoFillBackground(true);
    QPalette silver = panel_->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel_->setPalette(silver);
    panelLayout_->setContentsMargins(8, 6, 8, 6);
    panelLayout_->setSpacing(6);
    // The stretch divides the panel. Left widgets are inserted before it at index leftCount_,
    // right ones are appended after it. For example, two left buttons take indexes 0 and 1, and
    // the stretch moves to 2.
    panelLayout_->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_, 1);
    layout->addWidget(panel_);

    // Filtering the whole application lets this window see keys before the focused field does. The
    // destructor removes the filter so a destroyed window stops receiving events.
    qApp->installEventFilter(this);
    DevolverAtivacaoAoFecharDialogos();
}

BaseWindow::~BaseWindow()
{
    qApp->removeEventFilter(this);
}

void BaseWindow::setFieldKeys(QWidget* field, FieldKeys keys)
{
    field->setProperty(kFieldKeysProperty, int(keys));
}

QPushButton* BaseWindow::addButton(const QString& name, const QString& caption, const QString& hint,
                                   Side side)
{
    auto* button = new QPushButton(caption, panel_);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Enter belongs to the fields: no button of these windows is pressed by Enter in a field.
    button->setAutoDefault(false);
    button->setMinimumSize(92, 42);
    addToPanel(button, side);
    return button;
}

void BaseWindow::addToPanel(QWidget* widget, Side side)
{
    widget->setParent(panel_);
    // leftCount_ grows with each left widget, so left widgets keep the order they were added in.
    if (side == Side::Left)
        panelLayout_->insertWidget(leftCount_++, widget);
    else
        panelLayout_->addWidget(widget);
}

void BaseWindow::addBelowPanel(QWidget* widget)
{
    // layout() is the QVBoxLayout built in the constructor, so the widget lands under the panel.
    static_cast<QVBoxLayout*>(layout())->addWidget(widget);
}

bool BaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: only key presses aimed at the focused control of this window.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* field = static_cast<QWidget*>(watched);
    // Every open BaseWindow sees every key press of the application. This check lets only the
    // window that owns the focused field act, and only while it is shown.
    if (field != QApplication::focusWidget() || field->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    return handleFieldKey(field, static_cast<QKeyEvent*>(event));
}

bool BaseWindow::handleFieldKey(QWidget* field, QKeyEvent* key)
{
    // An absent property converts to 0, so every flag is off.
    const FieldKeys keys = FieldKeys(field->property(kFieldKeysProperty).toInt());
    if (key->key() == Qt::Key_Escape && keys.testFlag(EscCloses)) {
        close();
        return true;
    }
    if (key->key() == Qt::Key_Up && keys.testFlag(UpGoesBack)) {
        focusNextPrevChild(false);
        return true;
    }
    // Returning false lets the key reach the field, so a grid handles Enter itself.
    if (!isEnter(key) || qobject_cast<QAbstractItemView*>(field))
        return false;
    if (qobject_cast<QPushButton*>(field) || qobject_cast<QToolButton*>(field)) {
        // Both button types derive from QAbstractButton, so the cast after either check is valid.
        static_cast<QAbstractButton*>(field)->click();
        return true;
    }
    // Enter is consumed here, so a multi-line field never receives the newline.
    focusNextPrevChild(true);
    return true;
}

void BaseWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc reaching the dialog is always accepted. QDialog's own Esc-to-reject therefore runs only
    // through this branch when escCloses_ is set.
    if (event->key() == Qt::Key_Escape) {
        if (escCloses_)
            reject();
        event->accept();
        return;
    }
    if (isEnter(event)) {
        event->accept(); // never a default button
        return;
    }
    QDialog::keyPressEvent(event);
}

void BaseWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring runs after the base show so the frame geometry reflects the shown window.
    if (centredOnScreen_)
        centreOnScreen(this);
}

void centreOnScreen(QWidget* window)
{
    // A window not yet on a screen falls back to the primary screen. With no screen at all, the
    // window is not moved.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window is centred, and move() takes
    // frame coordinates.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel* centredLabel(const QString& text, qreal scale, bool bold, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QHBoxLayout* closingButtonRow(QDialog* dialog, QPushButton*& button, const QString& name, const QString& caption,
                              bool centred)
{
    button = new QPushButton(caption, dialog);
    button->setObjectName(name);
    // Unlike addButton's buttons, this one is the default, so Enter in a plain QDialog presses it
    // and accepts.
    button->setDefault(true);
    button->setMinimumSize(110, 34);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    // A second stretch balances the first and centres the button. Without it the button sits on
    // the right.
    if (centred)
        row->addStretch(1);
    return row;
}
