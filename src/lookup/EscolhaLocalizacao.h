#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TDMQIRO01;

// Opens a lookup modally over `pai`, set up by `preparar`, and answers the code of the row chosen
// with "Selecionar" (nothing when it was closed without a choice). The chosen row is the current
// one: looking it up again by its name could land on another row of the same name.
template <typename Janela>
std::optional<QString> EscolherNaLocalizacao(TDMQIRO01& dm, QWidget* pai,
                                             const std::function<void(Janela&)>& preparar = {})
{
    Janela janela(dm, pai);
    if (preparar)
        preparar(janela);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString codigo = janela.Codigo();
    if (codigo.isEmpty())
        return std::nullopt;
    return codigo;
}
