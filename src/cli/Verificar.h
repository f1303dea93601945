#pragma once

#include "cli/Comando.h"

namespace cli {

// verificar CMPT [--novos]: the verification of a competence, the same run as its window's.
class Verificar : public ComandoBanco
{
public:
    Verificar();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
