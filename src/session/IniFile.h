#pragma once

#include <QString>
#include <QStringList>

// A Windows INI file read and written line by line, so keys keep the order in which they were
// written (the program's own first-start file lists them in a fixed order) and lines the program
// does not know survive a save. Text is Windows-1252 with CR LF line ends.
class IniFile
{
public:
    explicit IniFile(const QString& path);

    bool exists() const;
    // Reads the file; false when it cannot be read.
    bool load();
    // Writes the whole file at once (a failure leaves the old file as it was).
    bool save();

    // The trimmed value, or `fallback` when the section or key is missing.
    QString value(const QString& section, const QString& key, const QString& fallback = QString()) const;
    int intValue(const QString& section, const QString& key, int fallback) const;
    bool boolValue(const QString& section, const QString& key, bool fallback) const;
    bool contains(const QString& section, const QString& key) const;

    // Replaces the key's value in place, or appends it at the end of its section (creating the
    // section at the end of the file when needed).
    void setValue(const QString& section, const QString& key, const QString& value);

    const QString& path() const { return path_; }

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QString path_;
    QStringList lines_;
};
