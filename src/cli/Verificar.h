#pragma once

#include "cli/Comando.h"

namespace cli {

// verificar CMPT [--novos]: the verification of a competence, the same run as its window's.
class Verificar : public ComandoBanco
{
public:
    Verificar();

protected:
    QString usoInvalido(const QCommandLineParser& parser) const override;
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

// The usage error of a competence that is neither MM/AAAA nor AAAAMM; empty for a good one.
QString CompetenciaInvalida(const QString& cmpt);

} // namespace cli
