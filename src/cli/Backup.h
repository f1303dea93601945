#pragma once

#include "cli/Comando.h"

namespace cli {

// backup: a backup of the main database into BACKUP beside the program, the same as the window's;
// the file's full path is the last line written.
class Backup : public ComandoBanco
{
public:
    Backup();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

// restaurar ARQUIVO.FBK: the main database replaced by a backup, the same restore as the window's;
// the database it replaces stays beside it under its dated name.
class Restaurar : public ComandoBanco
{
public:
    Restaurar();

protected:
    int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) override;
};

} // namespace cli
