/*
 * A line edit whose text passes through an EditMask. setText shows the value through mask_.shown.
 * text() reads displayText() back through mask_.text, or returns the plain text when there is no
 * mask. Below it are the builders of the competence field and of its group.
 */
#include "ui/MaskEdit.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& editMask, QWidget* parent) : QLineEdit(parent)
{
    setEditMask(editMask);
}

void MaskEdit::setEditMask(const QString& editMask)
{
    // The value is read through the old mask and shown again through the new one, so it survives
    // the change of mask.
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
    // A mouse click leaves the cursor where the user clicked.
    if (mask_.isEmpty() || event->reason() == Qt::MouseFocusReason)
        return;
    const int blank = mask_.firstBlank(displayText());
    // When firstBlank finds no blank (a full field), the cursor goes to the start.
    setCursorPosition(blank >= 0 ? blank : 0);
}

MaskEdit* CampoCompetencia()
{
    auto* campo = new MaskEdit(QStringLiteral("99/9999;0"));
    campo->setObjectName(QStringLiteral("MskCMPT"));
    campo->setMaxLength(7);
    // The width fits "00/00000" in the field's font, plus 14 pixels.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 14);
    return campo;
}

QGroupBox* GrupoCompetencia(MaskEdit*& campo)
{
    // The field is handed back through the reference parameter, so the caller can read it while
    // the group holds it.
    campo = CampoCompetencia();
    auto* grupo = new QGroupBox(QStringLiteral("[ Competência do Movimento ]"));
    grupo->setObjectName(QStringLiteral("GrCompetencia"));
    auto* layout = new QHBoxLayout(grupo);
    auto* rotulo = new QLabel(QStringLiteral("CMPT:"));
    rotulo->setBuddy(campo);
    layout->addWidget(rotulo);
    layout->addWidget(campo);
    layout->addStretch(1);
    return grupo;
}
