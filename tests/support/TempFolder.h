#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed when the test ends.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes bytes as they are (the program's text files are Windows-1252 with CR LF).
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};
