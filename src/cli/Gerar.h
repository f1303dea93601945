#pragma once

#include "cli/Comando.h"

namespace cli {

// gerar CMPT: the submission of a competence, the same generation as its window's.
class Gerar : public ComandoBanco
{
public:
    Gerar();

protected:
    QString usoInvalido(const QCommandLineParser& parser) const override;
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
