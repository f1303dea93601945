/*
 * Line edit whose EditMask supplies the Qt input mask and converts between the stored value and
 * the display text.
 */
#include "app/base/MaskEdit.h"

#include <QFocusEvent>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& editMask, QWidget* parent) : QLineEdit(parent)
{
    setEditMask(editMask);
}

void MaskEdit::setEditMask(const QString& editMask)
{
    // Read before mask_ changes, because text() decodes through the current mask.
    const QString current = text();
    mask_ = EditMask(editMask);
    setInputMask(mask_.inputMask());
    setText(current);
}

QString MaskEdit::text() const
{
    return mask_.isEmpty() ? QLineEdit::text() : mask_.text(displayText());
}

void MaskEdit::setText(const QString& text)
{
    QLineEdit::setText(mask_.shown(text));
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Keyboard focus puts the cursor on the first blank position, or on 0 when none is blank.
    // Mouse focus keeps the click position.
    if (mask_.isEmpty() || event->reason() == Qt::MouseFocusReason)
        return;
    const int blank = mask_.firstBlank(displayText());
    setCursorPosition(blank >= 0 ? blank : 0);
}
