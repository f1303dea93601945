#pragma once

#include "data/DbError.h"

#include <QString>

// Why a database step failed, in the user's words: the reasons of the backup and restore service
// (a file that is no backup, one cut short, one of a newer Firebird, a full disk), then those of a
// connection (MotivoFalhaConexao: a server that went away, a file not found...); Firebird's own
// text for anything else. The caller keeps Firebird's text for its log.
QString MotivoErroBanco(const db::Error& erro);

// A backup file that ends before the end of the copy, whoever finds it.
QString MotivoBackupIncompleto();

// The line a log keeps Firebird's own text in, beside the reason told to the user.
QString LinhaMensagemFirebird(const QString& texto);
