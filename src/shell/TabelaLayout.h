#pragma once

#include "files/LayoutArquivo.h"

#include <QString>
#include <QStringList>

// What AJUDA → LAYOUT shows of a layout and the text file it saves, from the same tables the
// readers and writers use.
namespace TabelaLayout {

// "Campo", "Início", "Tamanho", "Preenchimento", "Descrição"
QStringList Titulos();
// The row of a field, in the order of the titles.
QStringList Linha(const CampoLayout& campo);
// The file's name and width, and where a consolidated line ends when the layout has such lines.
QString Resumo(const LayoutArquivo& layout);

// The titles and one row per field, separated by ";" (as a spreadsheet of the region opens it),
// a value with ";" or a quote quoted; CR LF after every line.
QString Csv(const LayoutArquivo& layout);
// "Layout - " + the layout's title + ".csv"
QString NomeProposto(const LayoutArquivo& layout);
// Writes Csv() in Windows-1252, whole or not at all; false with the reason in `erro`.
bool Salvar(const LayoutArquivo& layout, const QString& arquivo, QString& erro);

} // namespace TabelaLayout
