/*
 * Finds which other process of this machine holds a lock on a file. It matches the file's device
 * and inode against the kernel's /proc/locks table. The holder is then named by its command name
 * and by the account that owns its /proc entry. OcupanteDoArquivo builds the file's id, passes
 * each table line through processoQueTrava and fills the struct, and descricao joins the parts
 * that are present.
 */
#include "session/OcupanteArquivo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 7507 fe:00:10952946 0 EOF"; a process waiting
// for the lock has "->" after the number and holds nothing.
std::optional<qint64> processoQueTrava(const QString& linha, const QString& arquivoId)
{
    // After simplified the fields split on single spaces. In the example, field 4 is the pid 7507
    // and field 5 the id "fe:00:10952946". A waiting line has "->" at field 1, which would shift
    // every later field by one.
    QStringList campos = linha.simplified().split(u' ');
    if (campos.size() < 6 || campos.at(1) == QLatin1String("->"))
        return std::nullopt;
    if (campos.at(5) != arquivoId)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = campos.at(4).toLongLong(&ok);
    // A pid that does not read as a number, or is zero or less, gives no process.
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

QString usuarioDoProcesso(qint64 pid)
{
    // The owner of /proc/PID is the account the process runs as. A process that is gone gives an
    // empty name, and a uid with no account entry gives the number itself.
    struct stat info{};
    if (::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(pid)).constData(), &info) != 0)
        return {};
    if (const passwd* conta = ::getpwuid(info.st_uid))
        return QString::fromLocal8Bit(conta->pw_name);
    return QString::number(info.st_uid);
}

} // namespace

QString OcupanteArquivo::descricao() const
{
    QStringList partes;
    if (!programa.isEmpty())
        partes << programa;
    if (!usuario.isEmpty())
        partes << QStringLiteral("DO USUÁRIO %1").arg(usuario);
    partes << QStringLiteral("PROCESSO %1").arg(processo);
    return partes.join(QStringLiteral(", "));
}

std::optional<OcupanteArquivo> OcupanteDoArquivo(const QString& arquivo)
{
    struct stat info{};
    if (::stat(QFile::encodeName(arquivo).constData(), &info) != 0)
        return std::nullopt;
    // The id is written the way /proc/locks writes it: major and minor as two hex digits, the
    // inode in decimal. For example, device 254,0 with inode 10952946 gives "fe:00:10952946".
    const QString arquivoId = QStringLiteral("%1:%2:%3")
                                  .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                                  .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                                  .arg(info.st_ino);
    QFile travas(QStringLiteral("/proc/locks"));
    if (!travas.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // /proc files report no size: read line by line until the end.
    QTextStream linhas(&travas);
    for (QString linha; linhas.readLineInto(&linha);) {
        const std::optional<qint64> pid = processoQueTrava(linha, arquivoId);
        // Locks of this process are passed by, so the program never names itself. Only the first
        // other holder found is returned.
        if (!pid || *pid == ::getpid())
            continue;
        QFile nome(QStringLiteral("/proc/%1/comm").arg(*pid));
        // The command name is trimmed of its trailing newline; it stays empty when /proc/PID/comm
        // cannot be read.
        const QString programa = nome.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(nome.readAll()).trimmed() : QString();
        return OcupanteArquivo{*pid, programa, usuarioDoProcesso(*pid)};
    }
    return std::nullopt;
}
