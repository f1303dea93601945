#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TDMQIRO01;

// Opens the municipality lookup over `janela`, with or without its print panel, and answers the
// code of the row chosen with "Selecionar" (nothing when it was closed without a choice).
std::function<std::optional<QString>()> LocalizacaoMunicipio(TDMQIRO01& dm, QWidget* janela, bool impressao);
