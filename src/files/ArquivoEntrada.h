#pragma once

#include <QFile>
#include <QString>

// Files that come from outside are read only when they are regular files: a FIFO would keep the
// program waiting for a writer that never comes, a device such as /dev/zero never ends, a folder
// holds no lines. Links are followed to what they name.

// Opens `arquivo` (its file name already set) for reading. False, with the reason in the user's
// words, when the path names no regular file or cannot be opened; nothing is ever waited on.
bool AbrirArquivoRegular(QFile& arquivo, QString* erro = nullptr);

// Why the path cannot be read as an outside file; empty when it names a regular file.
QString ProblemaArquivoRegular(const QString& caminho);
