#pragma once

#include "cli/Comando.h"

namespace cli {

// erros CMPT --csv ARQUIVO | --pdf ARQUIVO: the error report of a competence, the errors its last
// verification stored, written as a spreadsheet file or as the printed report.
class Erros : public ComandoBanco
{
public:
    Erros();

protected:
    QString usoInvalido(const QCommandLineParser& parser) const override;
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
