#pragma once

#include <QString>
#include <QStringList>

// The members of ZIP archives from outside, as every import takes them out: into a folder of the
// run's own, flat, each member within one size limit.

// No real member of an official table or a production file comes near this; a member that would
// pass it is a ZIP bomb, refused before (by its declared size) or while (as it comes out) it is
// written.
inline constexpr qint64 TamanhoMaximoMembroZip = qint64(256) << 20;

// The file of that name in the folder, matched without regard to case as the official files come
// in either case; an exact match wins. Empty when the folder holds no such file.
QString LocalizarArquivo(const QString& pasta, const QString& nome);

// Extracts the archive's members whose file names are listed (any case; empty list: every member)
// into the folder, flat: a member's own folders inside the archive are dropped, so no member can
// land outside the folder. An existing file of the same name is replaced. An archive that is not a
// regular file, a member that is a symbolic link, or larger than `tamanhoMaximo` bytes (declared or
// as it comes out), or larger than the free space, refuses the archive; so does a damaged or
// password-protected one. False, with the reason in the user's words, when something could not be
// extracted whole (nothing of it stays); a member that is not in the archive is no failure here.
bool ExtrairMembros(const QString& arquivoZip, const QString& pasta, const QStringList& membros,
                    QString* erro = nullptr, qint64 tamanhoMaximo = TamanhoMaximoMembroZip);
