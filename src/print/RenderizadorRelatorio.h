#pragma once

#include "print/Relatorio.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace rel {

// The band renderer: page header, column titles, group headers, details, group footers, summary
// and page footer, broken into A4 pages in the report's orientation. It paints on any paged
// device: the previewer's printer, a real printer, a PDF writer.
class RenderizadorRelatorio
{
public:
    explicit RenderizadorRelatorio(const Relatorio& relatorio) : relatorio_(relatorio) {}

    // A4 in the given orientation with the margins of every report.
    static QPageLayout layoutDaPagina(Orientacao orientacao);

    // Paints every page. Returns the number of pages, or 0 when the device could not be painted on.
    int renderizar(QPagedPaintDevice& dispositivo) const;

private:
    const Relatorio& relatorio_;
};

// Writes the report as a PDF file (protocols, "save as PDF"). The folder is created when missing;
// the file appears whole or not at all. On failure `erro` gets the message to show.
bool gravarPdf(const Relatorio& relatorio, const QString& arquivo, QString* erro = nullptr);

} // namespace rel
