#pragma once

#include "cli/Comando.h"

namespace cli {

// exportar CMPT ARQUIVO: every care record of a competence in the QIRO01 export layout, the same
// export as its window's.
class Exportar : public ComandoBanco
{
public:
    Exportar();

protected:
    QString usoInvalido(const QCommandLineParser& parser) const override;
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
