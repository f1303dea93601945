#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Reads a PDF back the way a person would see it: its text (pdftotext) and its page sizes (pdfinfo).
namespace pdf {

// Text of every page, in layout mode (columns kept apart by spaces) or in reading order.
QStringList paginas(const QString& arquivo, bool layout = true);
// Size of the first page in points.
QSizeF tamanhoDaPagina(const QString& arquivo);

} // namespace pdf
