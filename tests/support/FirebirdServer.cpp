/*
 * Builds a private Firebird root inside a temporary folder, sets SYSDBA's password in a copied
 * security database through isql, then starts the server from that root and waits until its
 * loopback port accepts connections. The constructor keeps the first failure in problem_ and
 * returns at once, so no later step runs against a half-built folder. The destructor stops the
 * process, first with a request and then by force. The helpers in the anonymous namespace pick a
 * port, probe it and copy a folder's files.
 */
#include "support/FirebirdServer.h"

#include "support/TestDatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const installed = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const securityDatabase = "/var/lib/firebird/3.0/system/security3.fdb";
const char* const serverProgram = "/usr/sbin/firebird";

// Binds to port 0 on loopback so the kernel assigns a port, then reads that number back; answers 0
// when bind or getsockname fails.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool listening(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Copies only the files directly inside `from`, not its subfolders, and answers false at the first
// copy that fails.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(f.canonicalFilePath(), QDir(to).filePath(f.fileName())))
            return false;
    return true;
}

} // namespace

FirebirdServer::FirebirdServer(int port, const QString& password)
{
    const QDir root(root_.path());
    const QString lock = root.filePath("lock");
    QDir().mkpath(lock);
    const QString security = root.filePath("security3.fdb");
    // Without the server program or a copy of the machine's security database there is nothing to
    // start, so the reason is kept and port_ is still 0.
    if (!QFile::exists(serverProgram) || !QFile::copy(securityDatabase, security)) {
        problem_ = QStringLiteral("Firebird server or its security database not available");
        return;
    }
    // The copy is made owner-writable so that the password change below can be written into it.
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    // The engine loads character sets only from inside its own root folder.
    copyFolder(QDir(installed).filePath("intl"), root.filePath("intl"));
    // Plugins and the message file are shared by symbolic link; only the character sets above need
    // real copies inside the root.
    QFile::link(QDir(installed).filePath("plugins"), root.filePath("plugins"));
    QFile::link(QDir(installed).filePath("firebird.msg"), root.filePath("firebird.msg"));
    QFile::copy(QDir(installed).filePath("plugins.conf"), root.filePath("plugins.conf"));
    QFile(root.filePath("databases.conf")).open(QIODevice::WriteOnly);

    // A port of 0 means one chosen by freePort.
    port_ = port ? port : freePort();
    QFile conf(root.filePath("firebird.conf"));
    conf.open(QIODevice::WriteOnly);
    // The server binds only to loopback on port_ and checks logins against the copied security
    // database.
    conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n")
                   .arg(port_)
                   .arg(security)
                   .toUtf8());
    conf.close();

    // FIREBIRD points both isql and the server at this root, and FIREBIRD_LOCK keeps their lock
    // files in this root's own folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", root.path());
    env.insert("FIREBIRD_LOCK", lock);

    // The password goes into the copied security database through an engine that reads this
    // folder's configuration, so the machine's own security database is never touched.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // isql opens the copied database directly; the statement arrives on standard input, and
    // closing the write channel afterwards lets isql read to the end and finish.
    isql.start("isql-fb", {"-user", TestDatabases::user, security});
    isql.write(QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp; COMMIT; EXIT;\n")
                   .arg(password.isEmpty() ? QString::fromLatin1(TestDatabases::password) : password)
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
    const QString output = QString::fromLocal8Bit(isql.readAll());
    // Either a nonzero exit code or a failed statement reported in the merged output counts as
    // failure.
    if (isql.exitCode() != 0 || output.contains("Statement failed")) {
        problem_ = QStringLiteral("could not set the test password: ") + output;
        return;
    }

    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(serverProgram, {});
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 15 s, giving up early when the server process has already
    // exited.
    while (!listening(port_) && waited.elapsed() < 15000 && process_.state() != QProcess::NotRunning)
        QThread::msleep(50);
    // A last probe decides; when the server never listened, its merged output becomes the reason.
    if (!listening(port_))
        problem_ = QStringLiteral("Firebird server did not start: ") + QString::fromLocal8Bit(process_.readAll());
}

FirebirdServer::~FirebirdServer()
{
    // Nothing to stop when the server never started or has already exited, as after an early
    // return in the constructor.
    if (process_.state() == QProcess::NotRunning)
        return;
    // The server gets 5 s to end after terminate, then is killed, with 2 s more for the process to
    // be reaped.
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(2000);
}
