#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn in code: simple shapes in the program's colours.
namespace Figuras {

QIcon Botao(const QString& chave); // icon of a big button, by its object name
QPixmap Marca(int lado);           // the program's mark (banner and background)
QPixmap Portal(int altura);        // the clickable portal picture of the banner
QIcon Janela();                    // window icon

} // namespace Figuras
