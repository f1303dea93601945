#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The process a working folder or file belongs to: enough for another process, later, to tell
// whether it still runs. The process number alone is not: the system gives it again to a later
// process, which its start tells apart; and the start is counted from the machine's own start.
struct ProcessoDono
{
    qint64 processo = 0;
    quint64 inicio = 0; // the process's start, in clock ticks after the machine's start
    QString partida;    // which start of the machine (its boot id)
    QString maquina;    // host name
    uint usuario = 0;   // the account it runs as (uid)

    static ProcessoDono Atual();
    // The process `pid` as it is now; nothing when no such process runs.
    static std::optional<ProcessoDono> DoProcesso(qint64 pid);

    // The record's text ("processo=1234" and so on, a line each), and back; nothing when a line is
    // missing or does not read.
    QByteArray Texto() const;
    static std::optional<ProcessoDono> DeTexto(const QByteArray& texto);

    enum class Situacao {
        EmExecucao,     // the same process still runs
        Encerrado,      // it ended (or the machine started again since)
        DeOutroUsuario, // not ours to judge or to touch
        DeOutraMaquina, // its processes cannot be seen from here
    };
    // How this process sees the owner.
    Situacao Avaliar() const;
};

// A working folder or file that a step makes while it runs and removes when it ends: the
// generation's private folder, the procedure table's extraction folder, the restored database
// before the swap, a backup being written. Beside it a record, "<name>.processo", names the
// process that made it. The record is written before the item exists and removed after it is
// gone, so a killed step always leaves its item with a record; the next run of the step finds it
// with LimparTrabalhosAbandonados.
class TrabalhoEmCurso
{
public:
    enum class Tipo { Pasta, Arquivo };

    // Claims a new name in `pasta` from `modelo`, whose "XXXXXX" becomes a part of its own
    // (".gerando_202403_XXXXXX"); a folder is made at once, a file is the caller's to make at
    // caminho(). The folder `pasta` must exist.
    TrabalhoEmCurso(const QString& pasta, const QString& modelo, Tipo tipo);
    // Removes whatever is still at caminho() (an item renamed to its final name is not there any
    // more), then the record.
    ~TrabalhoEmCurso();
    TrabalhoEmCurso(const TrabalhoEmCurso&) = delete;
    TrabalhoEmCurso& operator=(const TrabalhoEmCurso&) = delete;

    bool valido() const { return !caminho_.isEmpty(); }
    // Leaves the item and its record where they are, for a later run to find as a killed one's.
    void Manter() { caminho_.clear(); }
    QString erro() const { return erro_; } // why no name could be claimed
    QString caminho() const { return caminho_; }

    static QString Registro(const QString& caminho) { return caminho + QStringLiteral(".processo"); }

private:
    QString caminho_;
    QString erro_;
};

using LogTrabalho = std::function<void(const QString& linha)>;
// Moves out of an abandoned item what must outlive it (a previous generation's submission files).
// False keeps the item and its record where they are, for a later run.
using ResgateTrabalho = std::function<bool(const QString& caminho, const LogTrabalho& log)>;

// Clears the working items of `pasta` whose names match `filtro` ("qiro01-tup-*") and whose
// process, of this user on this machine, no longer runs: each is rescued (when `resgate` is given),
// removed with its record, and named in one line of `log`. A running process's items, another
// user's and another machine's are left as they are. Answers how many items were removed.
int LimparTrabalhosAbandonados(const QString& pasta, const QString& filtro, const LogTrabalho& log,
                               const ResgateTrabalho& resgate = {});
