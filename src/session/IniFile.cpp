/*
 * Keeps the INI file as a list of raw lines. load decodes Windows-1252 and splits the text into
 * lines. Lookups find a [section] header, then a key=value line below it, up to the next header.
 * setValue edits or inserts lines, and save encodes them again with CR LF. Sections and keys match
 * without regard to case, and only the first match counts. Nothing reaches the disk until save,
 * and without load the list starts empty.
 */
#include "session/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

IniFile::IniFile(const QString& path)
    : path_(path)
{
}

bool IniFile::exists() const
{
    return QFile::exists(path_);
}

bool IniFile::load()
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decode("windows-1252");
    const QString text = decode(f.readAll());
    // A read error that readAll hit is only visible here, after the decoding.
    if (f.error() != QFile::NoError)
        return false;
    // Lone LF ends are accepted too. "A=1\r\nB=2\r\n" splits into "A=1", "B=2" and "", and the
    // trailing empty line is dropped below.
    lines_ = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    return true;
}

bool IniFile::save()
{
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QStringEncoder encode("windows-1252");
    QByteArray bytes;
    for (const QString& line : lines_)
        bytes += encode(line) + "\r\n";
    f.write(bytes);
    if (!f.commit())
        return false;
    // The file holds the database password: only its owner and the group of the installation (the
    // clerks who share it) may read it.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return true;
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const QString t = lines_.at(i).trimmed();
        // "[ db ]" matches section "DB": the brackets are stripped, then the name is trimmed and
        // compared case-insensitively.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))
            && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        const QString t = lines_.at(i).trimmed();
        // Stops at the next header, so a key of a later section is never taken for this one.
        if (t.startsWith(QLatin1Char('[')))
            break;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without '=' and lines that start with '='.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return fallback;
    const QString& line = lines_.at(k);
    // Only the first '=' splits the line: "PASSWORD= a=b " gives "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // A missing key yields an empty string, whose toInt fails, so the fallback is used.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::boolValue(const QString& section, const QString& key, bool fallback) const
{
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    // "0" gives false, "2" gives true, and "sim" gives the fallback.
    return ok ? v != 0 : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        // A missing section is appended at the end of the file, with its key right after the
        // header.
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    // Finds the line where the section ends: the next header, or the end of the list.
    int end = s + 1;
    while (end < lines_.size() && !lines_.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    // With "[DB]", "PATH=x", "", "[CONF]", end stops first at 3, steps back to 2, and the new key
    // goes in at 2, before the blank line.
    while (end > s + 1 && lines_.at(end - 1).trimmed().isEmpty())
        --end; // keep a blank separator line after the section
    lines_.insert(end, line);
}
