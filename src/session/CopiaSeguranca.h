#pragma once

#include "rules/UFuncoes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDMQIRO01;
class TrabalhoEmCurso;
namespace db {
class RunningService;
}

enum class OperacaoCopia { Backup, Restauracao };

// Backup and restore of the main database through the service manager of whichever engine holds
// it: this machine's Firebird server, or the embedded engine of this process. Every output line of
// the service, and the closing lines of the log, reach the caller through `Log`.
//
// A restore never touches the live database until the backup has become a database that opens and
// holds its control row; only then the files are swapped, and any failure puts the live one back.
//
// Every backup is written under a working name ("<name>.XXXXXX.parcial", see TrabalhoEmCurso) and
// takes its own name only once the service has finished: a backup killed half-way never passes for
// a whole one. The restore builds the new database under a working name beside the live one. Each
// operation first clears what a killed one of its kind left, and says so in its log.
class CopiaSeguranca
{
public:
    using Log = std::function<void(const QString& linha)>;

    explicit CopiaSeguranca(TDMQIRO01& dm);

    // Both run on the machine that holds the databases only: the warning a network client gets,
    // empty when the operation may run here.
    static UFuncoes::Aviso Recusa(const TDMQIRO01& dm, OperacaoCopia operacao);

    // Backup file names in BACKUP beside the program (the folder is created when missing). When the
    // name is taken by the time the backup is whole, it takes the name with "_2", "_3"... before
    // the extension (Arquivo()), so no backup is ever overwritten.
    // The window's: BACKUP_QIRO01_yyyymmdd_hhmm_<NU_VERSAO_SISTEMA>.FBK (reads the control row).
    QString ArquivoBackup();
    // The submission generation's: BACKUP_QIRO01_yyyymmdd_hhmmss.FBK.
    QString ArquivoBackupRemessa() const;

    // Removes the half-written backups that killed processes left in BACKUP and in the program
    // folder (the upgrade's), each named in `log`.
    void LimparBackupsInterrompidos(const Log& log);

    // The backup service alone: `destino` once whole, or the next free name when another backup
    // took it meanwhile (Arquivo()). False on failure (Erro() says why); nothing of it is left.
    bool Copiar(const QString& destino, const Log& log);

    // The backup of the window and the command line: clears, names the file, copies, and ends the
    // log with the lines of success or of failure (a failure's reason before them).
    bool FazerBackup(const Log& log);
    // The backup made (the name intended, when it failed).
    QString Arquivo() const { return arquivo_; }
    // What the clerk reads at the end of the window's log: the file, its size, how long the last
    // FazerBackup took and how it ended.
    QStringList ResumoBackup(bool feito) const;

    // Restores `arquivoBackup` into a new file beside the database, checks it, then swaps it in:
    // the current file keeps its data under its dated name (QIRO01yyyymmdd.FDB, with a counter when
    // taken) and the main connection is opened again on the restored one. On failure the current
    // database stays in place and connected, and nothing of the attempt is left behind. The log
    // begins with the restore's heading and ends with its closing or failure lines.
    bool Restaurar(const QString& arquivoBackup, const Log& log);

    // Why the last operation failed, in the user's words; and Firebird's own text, for a log,
    // when Firebird said it.
    QString Erro() const { return erro_; }
    QString ErroFirebird() const { return erroFirebird_; }

    // The clock of the file names; tests set it.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

private:
    QString pastaBackup() const;
    void exigirSemOutrasConexoes();
    void falhou(const std::exception& e);
    void registrarMotivo(const Log& log) const;

    TDMQIRO01& dm_;
    QString arquivo_;
    qint64 duracaoMs_ = 0;
    QString erro_;
    QString erroFirebird_;
};

// A backup of the main database that runs on its own while the program goes on: the one taken
// before an upgrade. It too is written under a working name; it takes `destino` (or the next free
// name) once it has ended whole, which Terminado() finds without waiting and Concluir() waits for.
// The destructor waits too, so the program never ends in the middle of it.
class BackupEmSegundoPlano
{
public:
    // Nothing when the backup could not start.
    static std::unique_ptr<BackupEmSegundoPlano> Iniciar(TDMQIRO01& dm, const QString& destino);
    ~BackupEmSegundoPlano();

    bool Terminado();
    void Concluir();
    // The file made; empty until the backup has ended, or when it failed.
    QString Arquivo() const { return arquivo_; }

private:
    BackupEmSegundoPlano(std::unique_ptr<TrabalhoEmCurso> parcial, std::unique_ptr<db::RunningService> servico,
                         QString destino);

    std::unique_ptr<TrabalhoEmCurso> parcial_;
    std::unique_ptr<db::RunningService> servico_;
    QString destino_;
    QString arquivo_;
};
