#pragma once

#include "session/DMQIRO01.h"

#include <functional>

// What the start-up asks of whoever runs it: the program shows boxes and its configuration window,
// the command line prints and has no window.
struct InteracaoInicio
{
    std::function<void(const UFuncoes::Aviso&)> avisar;
    // Lets the user correct the settings; false when the run must end instead. Empty: there is no
    // way to correct them here.
    std::function<bool()> configurar;
};

enum class ResultadoInicio { Pronto, Encerrar };

// The start-up sequence: settings, connection to both databases (with one chance to correct the
// settings), control row. With `gravarConfiguracao` false nothing is written and a first start
// simply takes the first-start values. After Encerrar, dm.UltimoErroConexao() says why a
// connection failed.
ResultadoInicio IniciarConexao(TDMQIRO01& dm, const InteracaoInicio& interacao, bool gravarConfiguracao = true);

// A load killed while it had switched a table's indexes off (to rebuild them once at its end)
// leaves them off. They are switched on again, before anything reads the table, unless a load
// holds the table right now (its rows cannot be locked). Answers the indexes switched on.
QStringList ReativarIndicesInativos(db::Connection& banco);
