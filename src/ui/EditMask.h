#pragma once

#include <QList>
#include <QString>

// A Delphi edit mask ("99/99/9999;0;_"): the picture, whether the literals belong to the text
// (second field, "0" = no) and the blank character (third field, "_" when absent).
//
// The text of a masked field follows Delphi's rule, which the rules of the program rely on:
// - without literals (";0"): the typed characters only, trailing blanks dropped (leading ones with
//   the "!" directive) and the remaining blanks turned into spaces: "032024" for 03/2024, "" for an
//   untouched field;
// - with literals (";1" or no flag): every position, blanks as spaces: "  /  /    " untouched.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool isEmpty() const { return positions_.isEmpty(); }
    const QString& source() const { return source_; }
    // The same picture in the notation of QLineEdit::setInputMask.
    const QString& inputMask() const { return inputMask_; }

    // The field's text from what the field shows (literals and blank characters included).
    QString text(const QString& shown) const;
    // What the field shows for a text given in the mask's own form (with or without literals).
    QString shown(const QString& text) const;
    // The first position the field shows as blank; -1 when every position is filled.
    int firstBlank(const QString& shown) const;

private:
    struct Position
    {
        bool input = false;
        QChar literal;
    };
    void addLiteral(QChar c);

    QString source_;
    QList<Position> positions_;
    QString inputMask_;
    QChar blank_{u'_'};
    bool keepsLiterals_ = true;
    bool reverse_ = false;
};
