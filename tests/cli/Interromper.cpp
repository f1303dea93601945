/*
 * Runs the built CLI in a forked child with stdout on a pipe and stderr on a pseudo-terminal,
 * polls both, and passes everything read so far to the caller's predicate after each poll. The
 * first time it returns true, the child is stopped, given back normal priority, signalled and
 * resumed, and a timer starts. Reading ends when both sources close or after 120 seconds. The
 * child is then reaped, and its status, timing and output are returned.
 */
#include "Interromper.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

Interrompida interromper(const QStringList& argumentos, int sinal,
                         const std::function<bool(const QString& saida, const QString& erro)>& emAndamento)
{
    int terminal = -1, lado = -1;
    int tubo[2];
    if (openpty(&terminal, &lado, nullptr, nullptr, nullptr) != 0 || pipe(tubo) != 0)
        return {};
    std::vector<QByteArray> args{QByteArray(QIRO_CLI_PROGRAMA)};
    for (const QString& a : argumentos)
        args.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        setpriority(PRIO_PROCESS, 0, 19);
        dup2(tubo[1], STDOUT_FILENO);
        dup2(lado, STDERR_FILENO);
        close(tubo[0]);
        close(tubo[1]);
        close(terminal);
        close(lado);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Without closing the parent's copies of these ends, reads would never see end of file once
    // the child closes its own.
    close(lado);
    close(tubo[1]);

    Interrompida r;
    QByteArray saida, erro;
    QElapsedTimer desdeOSinal;
    QElapsedTimer total;
    total.start();
    pollfd fontes[2] = {{tubo[0], POLLIN, 0}, {terminal, POLLIN, 0}};
    int abertas = 2;
    while (abertas > 0 && total.elapsed() < 120000) {
        if (poll(fontes, 2, 200) < 0)
            break;
        for (pollfd& f : fontes) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char bloco[4096];
            const ssize_t n = read(f.fd, bloco, sizeof bloco);
            // End of file or a read error retires that source; the loop stops when both are gone.
            if (n <= 0) {
                close(f.fd);
                f.fd = -1;
                --abertas;
                continue;
            }
            (f.fd == tubo[0] ? saida : erro).append(bloco, n);
        }
        if (!desdeOSinal.isValid()
            && emAndamento(QString::fromUtf8(saida), QString::fromUtf8(erro).remove(u'\r'))) {
            kill(pid, SIGSTOP);
            setpriority(PRIO_PROCESS, id_t(pid), 0); // it ends at the priority of a command run by hand
            kill(pid, sinal);
            desdeOSinal.start();
            kill(pid, SIGCONT);
        }
    }
    int estado = 0;
    // Still running at the 120-second limit, so it is killed to keep the blocking waitpid from
    // hanging.
    if (waitpid(pid, &estado, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &estado, 0);
    }
    if (desdeOSinal.isValid())
        r.msAteSair = desdeOSinal.elapsed();
    for (pollfd& f : fontes)
        if (f.fd >= 0)
            close(f.fd);
    // A child ended by a signal reports 128 plus its number, so SIGINT gives 130, as a shell
    // would.
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    r.saida = QString::fromUtf8(saida);
    r.erro = QString::fromUtf8(erro).remove(u'\r');
    return r;
}

bool barraEmAndamento(const QString&, const QString& erro)
{
    // Matches "] 42%" but not "] 0%" or "] 100%", so only a bar past its start and short of its
    // end counts.
    static const QRegularExpression percentual(QStringLiteral("\\] [1-9][0-9]?%"));
    return percentual.match(erro).hasMatch();
}
