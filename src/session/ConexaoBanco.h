#pragma once

#include "data/DbError.h"

#include <QString>
#include <chrono>

namespace db {
class Connection;
}

// Where the two databases are, as connection strings: "server:folder/QIRO01.FDB" through the server
// named by `servidor` ("host" or "host/port": for "Rede" the network's server, for "Local" the one of
// this machine, "localhost"), or, for a Local installation without a server, the plain paths the
// embedded engine opens.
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

// Through the server, in either mode.
StringsConexao MontarStringsConexao(const QString& servidor, const QString& caminhoBanco, int sistemaLocal,
                                    const QString& pastaSistema);
// The files themselves, for the embedded engine of a Local installation.
StringsConexao MontarStringsEmbutidas(const QString& caminhoBanco, const QString& pastaSistema);

// The database file path as the server sees it: the connection string without the "server:" part
// that `servidor` (empty: the embedded engine) put in front of it.
QString CaminhoNoServidor(const QString& stringConexao, const QString& servidor);

// Opens the reference database and then the main one with the settings. "Local" asks the Firebird
// server of this machine first, so that a program started on the server machine never takes the
// files from the workstations; when that server is not there, refuses the user or password, or
// cannot open the files, the embedded engine opens them (a single-machine installation, or a
// machine whose Firebird server belongs to another program). Answers the server that holds them,
// empty for the embedded engine. On failure both are closed and the error that decides is thrown:
// for Local, the embedded engine's (it tells about this machine's files), or BancoOcupado when
// another engine of this machine keeps the files.
QString AbrirBancos(db::Connection& referencia, db::Connection& principal, const QString& servidor,
                    const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema, const QString& usuario,
                    const QString& senha);

// The files of a Local installation are kept by another engine of this machine, which will not
// share them: the server (that did not take this program's connection) or another program; or a
// Firebird process of this machine holds the engine's start-up lock and would hold this one too.
class BancoOcupado : public db::Error
{
public:
    BancoOcupado(const db::Error& doMotor, const QString& motivo);
    QString motivo() const { return motivo_; }

private:
    QString motivo_;
};

// Before the embedded engine's first use: waits, at most 30 s, for the engine's start-up lock that
// another Firebird process of this machine holds; throws BancoOcupado, naming the lock and who
// holds it, when it stays held (instead of waiting for good).
void AguardarMotorLivre(std::chrono::milliseconds espera = std::chrono::seconds(30));

// Why a connection failed, in the user's words, from Firebird's error codes; Firebird's own text
// for any other failure.
QString MotivoFalhaConexao(const db::Error& erro);
// Nothing answered at the server's address: no server runs there, or the machine is unreachable.
bool SemServidor(const db::Error& erro);
// The attachment went away under the program: the server stopped, the network fell, or the
// database or the attachment was shut down.
bool ConexaoPerdida(const db::Error& erro);
