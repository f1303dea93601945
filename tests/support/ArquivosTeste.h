#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Files as the official ones come: Windows-1252 lines ended by CR LF, alone or in a ZIP archive.
QByteArray LinhasWindows1252(const QStringList& linhas);

using MembrosZip = std::vector<std::pair<QString, QByteArray>>;
void CriarZip(const QString& caminho, const MembrosZip& membros);
MembrosZip LerZip(const QString& caminho);

// The damage the readers of outside files are tested against, made from a valid file's bytes.
namespace Dano {

QByteArray SoCr(QByteArray bytes);              // every CR LF a lone CR, as old Mac editors leave it
QByteArray SoLf(QByteArray bytes);              // every CR LF a lone LF
QByteArray ComMarcaUtf8(const QByteArray& bytes); // an editor's UTF-8 byte order mark first
// The last line cut in its middle, without its line end: a download or a copy that stopped short.
QByteArray CortadoNoMeio(const QByteArray& bytes);
// The byte at a 0-based offset replaced.
QByteArray Trocado(QByteArray bytes, qsizetype posicao, char byte);

// An archive whose member says it holds `tamanho` bytes (1 GiB unless told) and holds a few: what
// a ZIP bomb looks like to an extraction that checks the declared sizes before writing.
void CriarZipBomba(const QString& caminho, const QString& membro, quint32 tamanho = 1u << 30);

// A FIFO with no writer, and a link to /dev/zero: files that never end or never begin.
QString CriarFifo(const QString& caminho);
QString LigarAoZero(const QString& caminho);

} // namespace Dano
