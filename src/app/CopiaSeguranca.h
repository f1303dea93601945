#pragma once

#include "rules/UFuncoes.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TDMQIRO01;

enum class OperacaoCopia { Backup, Restauracao };

// Backup and restore of the main database through the service manager of whichever engine holds
// it: this machine's Firebird server, or the embedded engine of this process. Every output line of
// the service, and the closing lines of the log, reach the caller through `Log`.
//
// A restore never touches the live database until the backup has become a database that opens and
// holds its control row; only then the files are swapped, and any failure puts the live one back.
class CopiaSeguranca
{
public:
    using Log = std::function<void(const QString& linha)>;

    explicit CopiaSeguranca(TDMQIRO01& dm);

    // Both run on the machine that holds the databases only: the warning a network client gets,
    // empty when the operation may run here.
    static UFuncoes::Aviso Recusa(const TDMQIRO01& dm, OperacaoCopia operacao);

    // Backup file names in BACKUP beside the program (the folder is created when missing); when
    // the name is taken, "_2", "_3"... goes before the extension, so no backup is ever overwritten.
    // The window's: BACKUP_QIRO01_yyyymmdd_hhmm_<NU_VERSAO_SISTEMA>.FBK (reads the control row).
    QString ArquivoBackup();
    // The submission generation's: BACKUP_QIRO01_yyyymmdd_hhmmss.FBK.
    QString ArquivoBackupRemessa() const;

    // The backup service alone, into `destino`. False on failure (Erro() says why); a file the
    // failed backup had begun is removed.
    bool Copiar(const QString& destino, const Log& log);

    // The backup of the window and the command line: names the file, copies, and ends the log with
    // the lines of success or of failure. Arquivo() is the file named.
    bool FazerBackup(const Log& log);
    QString Arquivo() const { return arquivo_; }

    // Restores `arquivoBackup` into a new file beside the database, checks it, then swaps it in:
    // the current file keeps its data under its dated name (QIRO01yyyymmdd.FDB, with a counter when
    // taken) and the main connection is opened again on the restored one. On failure the current
    // database stays in place and connected, and nothing of the attempt is left behind. The log
    // begins with the restore's heading and ends with its closing or failure lines.
    bool Restaurar(const QString& arquivoBackup, const Log& log);

    // Why the last operation failed.
    QString Erro() const { return erro_; }

    // The clock of the file names; tests set it.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

private:
    QString pastaBackup() const;
    void exigirSemOutrasConexoes();

    TDMQIRO01& dm_;
    QString arquivo_;
    QString erro_;
};
