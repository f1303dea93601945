#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Turns ":NAME" parameters into the "?" placeholders Firebird expects. Literals, quoted names and
// comments are left alone, so a colon inside them is not a parameter.
struct NamedParameters
{
    QString sql;                 // the statement with "?" placeholders
    QStringList names;           // distinct names, upper case, in order of first use
    std::vector<int> placeholders; // for each "?", the index into `names`

    static NamedParameters parse(const QString& statement);
};

// True for a plain SQL name (letters, digits, "_", "$", starting with a letter): the only form in
// which the program puts a table, column or generator name into a statement.
bool isPlainIdentifier(const QString& name);

} // namespace db
