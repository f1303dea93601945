#pragma once

#include <QString>

// Where the two databases are, as connection strings: "Local" opens the files by path (the
// embedded engine, or the local server when one holds them); "Rede" reaches them through the server
// named by `servidor` ("host" or "host/port").
struct StringsConexao
{
    QString principal;  // QIRO01.FDB
    QString referencia; // QIRO01TABS.FDB
};

constexpr int SistemaLocalLocal = 0;
constexpr int SistemaLocalRede = 1;

// The folder part of a configured database path. Only the folder counts: the file name in the
// setting is ignored. Both "\" and "/" separate folders, since a server may be a Windows machine. A
// local path without a folder, or a relative one, is taken from the program folder.
QString PastaDoBanco(const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema);

StringsConexao MontarStringsConexao(const QString& servidor, const QString& caminhoBanco, int sistemaLocal,
                                    const QString& pastaSistema);

// The database file path as the server sees it: the connection string without its "server:" part.
QString CaminhoNoServidor(const QString& stringConexao, int sistemaLocal);
