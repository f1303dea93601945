/*
 * Rewrites a statement's ":NAME" parameters into "?" in one left-to-right pass. Quoted text and
 * comments are copied unchanged, and the pass records which name each "?" stands for. blockBody
 * limits the rewrite of an EXECUTE BLOCK to the text before its AS.
 */
#include "data/NamedParameters.h"

#include <QRegularExpression>

namespace db {

namespace {

// ASCII letters and "_" only, so a colon before a digit or a second colon is copied as plain text.
bool startsName(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return startsName(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('$');
}

// Where the body of an EXECUTE BLOCK begins: there ":NAME" is one of the block's own variables, and
// only the input list before it takes parameters. -1 for any other statement.
qsizetype blockBody(const QString& statement)
{
    static const QRegularExpression head(QStringLiteral("^\\s*EXECUTE\\s+BLOCK\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(statement);
    if (!m.hasMatch())
        return -1;
    qsizetype i = m.capturedEnd();
    // Parentheses are counted so an AS inside the input or RETURNS list is passed over; the first
    // whole-word AS at depth zero starts the body. Example: in "EXECUTE BLOCK (A INT = :A) AS
    // BEGIN ... :A ... END" only the first ":A" becomes "?".
    int depth = 0;
    for (; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && statement.mid(i, 2).compare(QStringLiteral("AS"), Qt::CaseInsensitive) == 0
                 && !continuesName(statement.at(i - 1)) && (i + 2 >= statement.size() || !continuesName(statement.at(i + 2))))
            return i;
    }
    return -1;
}

} // namespace

NamedParameters NamedParameters::parse(const QString& statement)
{
    NamedParameters result;
    const qsizetype body = blockBody(statement);
    const qsizetype n = statement.size();
    result.sql.reserve(n);
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        result.sql += statement.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = statement.at(i);
        // Literals and quoted names are copied whole; an unclosed one runs to the end of the
        // statement.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (end < n) {
                if (statement.at(end) == c) {
                    if (end + 1 < n && statement.at(end + 1) == c) {
                        end += 2; // doubled quote inside the literal
                        continue;
                    }
                    break;
                }
                ++end;
            }
            copyUntil(std::min(end + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && statement.at(i + 1) == QLatin1Char('-')) {
            // The comment is copied up to its newline, which the plain branch copies next.
            const qsizetype end = statement.indexOf(QLatin1Char('\n'), i);
            copyUntil(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && i + 1 < n && statement.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && startsName(statement.at(i + 1)) && (body < 0 || i < body)) {
            qsizetype end = i + 1;
            while (end < n && continuesName(statement.at(end)))
                ++end;
            // Upper-cased, so ":x" and ":X" are one parameter: "A = :x OR B = :y OR C = :X" gives
            // names [X, Y] and placeholders [0, 1, 0].
            const QString name = statement.mid(i + 1, end - i - 1).toUpper();
            qsizetype index = result.names.indexOf(name);
            if (index < 0) {
                index = result.names.size();
                result.names.append(name);
            }
            result.placeholders.push_back(int(index));
            result.sql += QLatin1Char('?');
            i = end;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

bool isPlainIdentifier(const QString& name)
{
    // At most 31 characters, the first a letter or "_".
    if (name.isEmpty() || name.size() > 31 || !startsName(name.at(0)))
        return false;
    for (const QChar c : name)
        if (!continuesName(c))
            return false;
    return true;
}

} // namespace db
