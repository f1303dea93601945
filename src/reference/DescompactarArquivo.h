#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// ZIP archives of the import windows, and the member files they hold.

// The file of that name in the folder, matched without regard to case as the official files come
// in either case; an exact match wins. Empty when the folder holds no such file.
QString LocalizarArquivo(const QString& pasta, const QString& nome);

// Extracts the archive's members whose file names are listed (any case; empty list: every member)
// into the folder, flat: a member's own folders inside the archive are dropped, so no member can
// land outside the folder. An existing file of the same name is replaced. A member that is a
// symbolic link, or larger than `tamanhoMaximo` bytes (declared or as it comes out), or larger
// than the free space, refuses the archive; so does a damaged or password-protected one. False,
// with the reason in the user's words, when something could not be extracted whole (nothing of it
// stays); a member that is not in the archive is no failure here.
bool ExtrairMembros(const QString& arquivoZip, const QString& pasta, const QStringList& membros,
                    QString* erro = nullptr, qint64 tamanhoMaximo = -1);

// Extracts the member file from the archive into the folder (the import's own temporary folder)
// and answers whether it is there afterwards. Writes its log lines through `registrar`, ending with
// the failure lines when the member did not arrive; `motivo` then says why, in the user's words.
bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta,
                         const std::function<void(const QString&)>& registrar, const QString& membro,
                         qint64 tamanhoMaximo = -1, QString* motivo = nullptr);
