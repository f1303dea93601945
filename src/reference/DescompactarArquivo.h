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
// land outside the folder. An existing file of the same name is replaced. False, with the reason,
// when the archive cannot be read or a member cannot be extracted whole; a member that is not in
// the archive is no failure here.
bool ExtrairMembros(const QString& arquivoZip, const QString& pasta, const QStringList& membros,
                    QString* erro = nullptr);

// Extracts the member file from the archive into the folder and answers whether it is there
// afterwards. A copy left in the folder by an earlier run is deleted first, so that a damaged
// archive cannot pass it off as fresh. Writes its log lines through `registrar`, ending with the
// failure lines when the member did not arrive.
bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta,
                         const std::function<void(const QString&)>& registrar, const QString& membro);
