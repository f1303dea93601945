#pragma once

#include "cli/Comando.h"

namespace cli {

// importar TABELA ARQUIVO: the load of a single-file reference table, the same as its window's.
class Importar : public ComandoBanco
{
public:
    Importar();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

// importar-tup ARQUIVO.ZIP: the monthly procedure table, the same load as its window's.
class ImportarTup : public ComandoBanco
{
public:
    ImportarTup();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
