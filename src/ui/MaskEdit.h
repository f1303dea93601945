#pragma once

#include "ui/EditMask.h"

#include <QLineEdit>

// A line edit with a Delphi edit mask ("99/9999;0", "99/99/9999;0;_", "999999-9",
// "99.999.999/9999-99"). text() and setText() follow the mask's rule (see EditMask): with ";0"
// the literals are not part of the text ("032024" for 03/2024), with ";1" or no flag they are.
// What the field shows, blanks included, is displayText().
//
// text() and setText() hide the QLineEdit functions of the same name: call them on a MaskEdit.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    explicit MaskEdit(const QString& editMask, QWidget* parent = nullptr);

    void setEditMask(const QString& editMask);
    const QString& editMask() const { return mask_.source(); }

    QString text() const;
    void setText(const QString& text);

protected:
    // However the focus comes (Tab, a click, back from a warning box, a rule sending it back), the
    // cursor waits on the first blank position, where typing goes in.
    void focusInEvent(QFocusEvent* event) override;

private:
    EditMask mask_;
};

class QGroupBox;

// The competence field of the windows, "MM/YYYY" (its text "MMYYYY"), named MskCMPT.
MaskEdit* CampoCompetencia();
// "[ Competência do Movimento ]": "CMPT:" and a competence field.
QGroupBox* GrupoCompetencia(MaskEdit*& campo);
