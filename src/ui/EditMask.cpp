/*
 * Translates a Delphi mask string into QLineEdit input-mask notation. It also records, for each
 * displayed position, whether that position is typed or a fixed literal. Those positions drive
 * text() and shown(), which convert between what a QLineEdit displays (blanks and literals
 * included) and the Delphi-style field text. They also drive firstBlank(), which finds where the
 * cursor belongs.
 */
#include "ui/EditMask.h"

namespace {

// The mask's fields are separated by ';' unless the ';' is escaped with '\'.
QStringList splitFields(const QString& mask)
{
    // Starting with one empty field means a mask without ';' yields a single field, the picture.
    // An escaped pair keeps its backslash so the picture parser still sees the escape.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'\\' && i + 1 < mask.size()) {
            fields.last() += c;
            fields.last() += mask.at(++i);
        } else if (c == u';') {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// Delphi input characters and their QLineEdit counterparts (optional and required are swapped
// between the two notations for digits).
QChar qtInputChar(QChar delphi)
{
    switch (delphi.unicode()) {
    case u'L': return u'A';
    case u'l': return u'a';
    case u'A': return u'N';
    case u'a': return u'n';
    case u'C': return u'X';
    case u'c': return u'x';
    case u'0': return u'9';
    case u'9': return u'0';
    case u'#': return u'#';
    default: return {};
    }
}

const QString qtMetaCharacters = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");

} // namespace

EditMask::EditMask(const QString& mask) : source_(mask)
{
    const QStringList fields = splitFields(mask);
    // Only a second field of "0" drops the literals; any other value keeps them.
    if (fields.size() > 1 && fields.at(1).trimmed() == u"0")
        keepsLiterals_ = false;
    if (fields.size() > 2 && !fields.at(2).isEmpty())
        blank_ = fields.at(2).at(0);

    const QString& picture = fields.first();
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == u'\\' && i + 1 < picture.size()) {
            addLiteral(picture.at(++i));
        } else if (c == u'!') {
            // '!' adds nothing to inputMask_ or positions_. It only changes which end text() trims
            // and which side shown() pads.
            reverse_ = true;
        } else if (c == u'>' && i + 1 < picture.size() && picture.at(i + 1) == u'<') {
            inputMask_ += u'!';
            ++i;
        } else if (c == u'>' || c == u'<') {
            inputMask_ += c;
        } else if (const QChar qt = qtInputChar(c); !qt.isNull()) {
            positions_.append(Position{true, {}});
            inputMask_ += qt;
        } else {
            // Any other character becomes a literal, and '_' in the picture shows as a space.
            addLiteral(c == u'_' ? QChar(u' ') : c);
        }
    }
    if (!positions_.isEmpty())
        inputMask_ += u';' + QString(blank_);
}

void EditMask::addLiteral(QChar c)
{
    positions_.append(Position{false, c});
    // Escaped so Qt takes the character as literal text rather than a mask code.
    if (qtMetaCharacters.contains(c))
        inputMask_ += u'\\';
    inputMask_ += c;
}

QString EditMask::text(const QString& shown) const
{
    if (isEmpty())
        return shown;
    if (keepsLiterals_) {
        QString result;
        for (qsizetype i = 0; i < positions_.size(); ++i) {
            const Position& p = positions_.at(i);
            // Positions past the end of a short shown string count as blank.
            const QChar c = i < shown.size() ? shown.at(i) : blank_;
            result += p.input ? (c == blank_ ? QChar(u' ') : c) : p.literal;
        }
        return result;
    }
    QString typed;
    for (qsizetype i = 0; i < positions_.size(); ++i) {
        if (positions_.at(i).input)
            typed += i < shown.size() ? shown.at(i) : blank_;
    }
    // For example, mask "99/9999;0;_" shown as "03/____" collects "03____" and drops the trailing
    // blanks, giving "03". Shown as "03/2024", it gives "032024".
    if (reverse_) {
        qsizetype first = 0;
        while (first < typed.size() && typed.at(first) == blank_)
            ++first;
        typed.remove(0, first);
    } else {
        qsizetype end = typed.size();
        while (end > 0 && typed.at(end - 1) == blank_)
            --end;
        typed.truncate(end);
    }
    // Blanks left inside the text become spaces.
    typed.replace(blank_, u' ');
    return typed;
}

QString EditMask::shown(const QString& text) const
{
    if (isEmpty())
        return text;
    QString result;
    if (keepsLiterals_) {
        for (qsizetype i = 0; i < positions_.size(); ++i) {
            const Position& p = positions_.at(i);
            const QChar c = i < text.size() ? text.at(i) : QChar(u' ');
            result += p.input ? (c == u' ' ? blank_ : c) : p.literal;
        }
        return result;
    }
    qsizetype inputs = 0;
    for (const Position& p : positions_)
        inputs += p.input ? 1 : 0;
    // Text longer than the number of input positions is cut. Shorter text is padded on the right,
    // or on the left with "!".
    QString typed = text.left(inputs);
    typed = reverse_ ? typed.rightJustified(inputs, u' ') : typed.leftJustified(inputs, u' ');
    typed.replace(u' ', blank_);
    qsizetype next = 0;
    for (const Position& p : positions_)
        result += p.input ? typed.at(next++) : p.literal;
    return result;
}

int EditMask::firstBlank(const QString& shown) const
{
    // Indexes into shown match positions_, so the result is a cursor position in the displayed
    // text.
    for (int i = 0; i < positions_.size() && i < shown.size(); ++i)
        if (positions_[i].input && shown[i] == blank_)
            return i;
    return -1;
}
