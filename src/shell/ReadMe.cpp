#include "shell/ReadMe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString readMeFolder(const QString& programFolder, const QString& executableFolder)
{
    const QDir executable(executableFolder);
    for (const QString& folder : {programFolder, executable.filePath(QStringLiteral("../share/doc/qiro01"))})
        if (QFileInfo::exists(QDir(folder).filePath(kReadMeFileName)))
            return QDir::cleanPath(folder);
    return programFolder;
}

QStringList readMeLines(const QString& programFolder)
{
    const QString path = QDir::toNativeSeparators(QDir(programFolder).filePath(kReadMeFileName));
    if (!QFileInfo::exists(path))
        return {QStringLiteral("ARQUIVO ") + path + QStringLiteral(" NÃO ENCONTRADO")};

    const QStringList failure{QStringLiteral("ERRO NA ABERTURA / LEITURA DO ARQUIVO")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure;

    QStringDecoder decode("windows-1252");
    QString text = decode(bytes);
    if (decode.hasError())
        return failure;
    // Line by line as a text reader does: CR LF (or a lone LF) ends a line, and the end of the
    // file ends the last one without adding an empty line after it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty() && bytes.isEmpty())
        return {};
    return text.split(u'\n');
}
