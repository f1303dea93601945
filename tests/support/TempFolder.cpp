/*
 * Creates a uniquely named folder under the system temporary directory and writes files into it,
 * creating any subfolders a file name contains.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempFolder::TempFolder()
    : dir_(QDir::temp().filePath(QStringLiteral("qiro01-test-XXXXXX")))
{
}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}
