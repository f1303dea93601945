#pragma once

#include "cli/Comando.h"

namespace cli {

// importar-remessa ARQUIVO [--log ARQUIVO]: a production file in the remessa layout, the same import
// as its window's. A file with refused lines loads nothing; its error log goes to stdout or --log.
class ImportarRemessa : public ComandoBanco
{
public:
    ImportarRemessa();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

// importar-vyx ARQUIVO.VYX: the establishment file of a competence replaces its care records.
class ImportarVyx : public ComandoBanco
{
public:
    ImportarVyx();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
