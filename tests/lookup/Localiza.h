#pragma once

#include "lookup/FrmLocalizaBase.h"
#include "print/Relatorio.h"

#include <functional>
#include <memory>
#include <optional>

// Helpers of the lookup window tests.

std::unique_ptr<TFrmLocalizaBase> CriarLocaliza(care::Membro membro, TDMQIRO01& dm);

// The given columns of every row of the list (all batches read), joined by "/".
QStringList Chaves(TFrmLocalizaBase& janela, const QStringList& colunas);

// Types into the search input as a user would, key by key.
void Digitar(TFrmLocalizaBase& janela, const QString& texto);

// Runs `acao`, which opens a report previewer, and answers the report it showed (closing it).
std::optional<rel::Relatorio> CapturarRelatorio(const std::function<void()>& acao);

// The report as text, rendered to PDF and read back with pdftotext.
QString TextoDoRelatorio(const rel::Relatorio& relatorio);
