#pragma once

#include "session/CopiaSeguranca.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDMQIRO01;
namespace db {
class Connection;
}

// One step of the schema upgrade: the work on the reference database (may be empty) and the log
// lines written once the step's version is committed.
struct PassoAtualizacao
{
    int versao;
    std::function<void(db::Connection& referencia)> trabalho;
    QStringList linhas;
};

// Every step in ascending order of version.
const std::vector<PassoAtualizacao>& PassosAtualizacao();

// Brings the databases from `versaoLida` to the current version, step by step. Each step commits
// its version as soon as it is done, so a failure leaves the version of the last completed step
// and the next start resumes there. The reference-database work of a step can run again safely:
// a step that failed after that work was committed does not stop the next attempt.
class AtualizadorBanco
{
public:
    using Log = std::function<void(const QString& linha)>;

    AtualizadorBanco(db::Connection& principal, db::Connection& referencia);

    // True when every missing step ran.
    bool Executar(int versaoLida, const Log& log);
    QString Erro() const { return erro_; }

private:
    db::Connection& principal_;
    db::Connection& referencia_;
    QString erro_;
};

// Whether the databases must be brought up to the program's version before anything else.
struct DecisaoAtualizacao
{
    bool necessaria = false;  // the schema is older than the program, or its version cannot be read
    bool backupAntes = false; // the version was read and this machine holds the databases
    QString versaoLida;
};
DecisaoAtualizacao DecidirAtualizacao(TDMQIRO01& dm);

// Starts a server-side backup of the main database before an upgrade, into
// BACKUP_QIRO01_<versão>.GBK of the program folder, and does not wait for it: the upgrade runs
// meanwhile. The file takes that name once the backup has ended whole (the caller keeps the
// object until then, see BackupEmSegundoPlano). A backup that cannot start is silent: nothing comes
// back and the upgrade goes on without it.
std::unique_ptr<BackupEmSegundoPlano> IniciarBackupPreAtualizacao(TDMQIRO01& dm, const QString& versaoAtual);
