#pragma once

#include "cli/Comando.h"
#include "submission/GeracaoRemessa.h"

namespace cli {

// gerar CMPT: the submission of a competence, the same generation as its window's.
class Gerar : public ComandoBanco
{
public:
    Gerar();

protected:
    QString usoInvalido(const QCommandLineParser& parser) const override;
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
    // The submission is committed before its protocol and backup: a signal after that keeps it.
    QString mantidoAposSinal(bool concluido) const override;

private:
    QString pasta_;
    ResultadoGeracao resultado_;
};

} // namespace cli
