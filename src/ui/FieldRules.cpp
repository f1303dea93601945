#include "ui/FieldRules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

FieldRules::FieldRules(QObject* parent) : QObject(parent) {}

void FieldRules::add(QWidget* field, Rule rule)
{
    if (!fields_.contains(field)) {
        field->installEventFilter(this);
        connect(field, &QObject::destroyed, this, [this](QObject* gone) { fields_.remove(gone); });
    }
    fields_[field] = Entry{std::move(rule), field->hasFocus()};
}

const QStringList& FieldRules::skippingButtons()
{
    static const QStringList names{QStringLiteral("BtnCancelar"), QStringLiteral("BtnFechar"),
                                   QStringLiteral("BtnLocalizar")};
    return names;
}

bool FieldRules::skipsRules(const QWidget* target)
{
    return target && skippingButtons().contains(target->objectName());
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const auto found = fields_.find(watched);
    if (found == fields_.end())
        return false;

    if (event->type() == QEvent::FocusIn) {
        found->entered = true;
        return false;
    }
    // A field that never really had the focus is not left: this happens when a rule puts the focus
    // back while it was on its way to this field.
    if (!found->entered)
        return false;
    found->entered = false;

    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (running_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // A field hidden or disabled by the window itself was not left by the user.
    auto* field = static_cast<QWidget*>(watched);
    if (!field->isVisible() || !field->isEnabled())
        return false;
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != field->window() || skipsRules(target))
        return false;

    // While the rule runs (it may show a message box) and while it puts the focus back, no other
    // field counts as left.
    const Rule rule = found->rule; // the rule may replace itself
    running_ = true;
    if (!rule())
        field->setFocus(Qt::OtherFocusReason);
    running_ = false;
    return false;
}
