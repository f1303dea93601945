#pragma once

#include "rules/UFuncoes.h"

#include <QString>

class TDMQIRO01;

// What the configuration window shows and writes back to QIRO01.ibb.
struct DadosConfiguracao
{
    bool rede = false;
    QString servidor;
    QString usuario;
    QString senha;
    QString caminho;
};

// Reads the window's values from the file. A network setting shows the configured server; a local
// one shows "localhost"; an unknown one shows empty fields. `lido` tells whether the file could be
// read (when not, the fallbacks stand).
DadosConfiguracao LerDadosConfiguracao(const QString& arquivo, const QString& pastaSistema, bool* lido = nullptr);

// Writes USER_NAME, PASSWORD, PATH, IP and SISTEMALOCAL (trimmed), leaving every other line as it
// was. False when the file could not be written.
bool GravarDadosConfiguracao(const QString& arquivo, const DadosConfiguracao& dados);

// What must be corrected before the values can be confirmed: a network installation names its
// server. Empty when nothing.
UFuncoes::Aviso ValidarDadosConfiguracao(const DadosConfiguracao& dados);

// Tries the values as the program will use them at its next start (both databases, through the
// server or, for a Local installation without one, the embedded engine) and that the main database
// is this program's. Empty when they work; otherwise why not, in the user's words.
QString TestarDadosConfiguracao(const DadosConfiguracao& dados, const QString& pastaSistema);

// Writes the values to the data module's file and makes them the run's settings. A file that
// cannot be written changes nothing and comes back as the error to show: restarting without the new
// settings on disk would silently throw them away.
UFuncoes::Aviso AplicarDadosConfiguracao(TDMQIRO01& dm, const DadosConfiguracao& dados);
