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
