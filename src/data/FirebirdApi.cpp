#include "data/FirebirdApi.h"

#include "data/Engine.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <ibase.h>
#include <unistd.h>

namespace db::fbapi {

namespace {

bool engineStarted = false;

// The embedded engine keeps its lock files in a folder shared by every process that opens a
// database. The packaged default belongs to the server's account; an ordinary user gets a folder of
// their own so the program runs without extra rights. The engine's exclusive file lock still keeps
// two engines from opening the same database.
void chooseLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QFileInfo packaged(QStringLiteral("/tmp/firebird"));
    if (!packaged.exists() || (packaged.isWritable() && packaged.isExecutable()))
        return;
    const QString own = QDir::temp().filePath(QStringLiteral("qiro01-firebird-%1").arg(getuid()));
    QDir().mkpath(own);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

// The client library ends every attachment of the process when SIGINT or SIGTERM arrives, so the
// next call fails at whatever point the program was. The program decides what a signal does: the
// library's shutdown is declined and the program's own handler stops the work in order.
int declineShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

// The engine's own threads must be stopped while its code is still loaded: left to the library's
// exit handlers, one of them may still run when the engine is unmapped and the process ends in a
// crash after all its work was done. Registered after the library loaded, so it runs first.
void endEngineInOrder()
{
    if (db::serviceAbandoned())
        return; // the shutdown would wait for the backup or restore the engine still runs
    fb_shutdown(10000, fb_shutrsn_exit_called);
}

} // namespace

Firebird::IMaster* master()
{
    static Firebird::IMaster* instance = [] {
        engineStarted = true;
        chooseLockFolder();
        Firebird::IMaster* m = Firebird::fb_get_master_interface();
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, declineShutdownOnSignal, fb_shut_confirmation, nullptr);
        std::atexit(endEngineInOrder);
        return m;
    }();
    return instance;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* instance = master()->getDispatcher();
    return instance;
}

QString statusText(Firebird::IStatus* status)
{
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    return QString::fromUtf8(buffer).trimmed();
}

Error errorOf(Firebird::IStatus* status)
{
    std::vector<long> codes;
    int osError = 0;
    // The status vector: pairs of an argument kind and its value, a counted string taking three.
    for (const intptr_t* v = status->getErrors(); v && *v != isc_arg_end;) {
        switch (v[0]) {
        case isc_arg_gds:
            codes.push_back(long(v[1]));
            v += 2;
            break;
        case isc_arg_unix:
            osError = int(v[1]);
            v += 2;
            break;
        case isc_arg_cstring:
            v += 3;
            break;
        default:
            v += 2;
        }
    }
    // Stopped on purpose (a signal): the engine's English says nothing more than this.
    if (std::find(codes.begin(), codes.end(), long(isc_cancelled)) != codes.end())
        return Error(QStringLiteral("OPERAÇÃO INTERROMPIDA."), std::move(codes), osError);
    return Error(statusText(status), std::move(codes), osError);
}

Xpb::Xpb(unsigned kind)
{
    builder_ = guarded([&](auto* st) { return util()->getXpbBuilder(st, kind, nullptr, 0); });
}

Xpb::~Xpb()
{
    if (builder_)
        builder_->dispose();
}

Xpb& Xpb::tag(unsigned char t)
{
    guarded([&](auto* st) { builder_->insertTag(st, t); });
    return *this;
}

Xpb& Xpb::text(unsigned char t, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    guarded([&](auto* st) { builder_->insertString(st, t, bytes.constData()); });
    return *this;
}

Xpb& Xpb::integer(unsigned char t, int value)
{
    guarded([&](auto* st) { builder_->insertInt(st, t, value); });
    return *this;
}

unsigned Xpb::length()
{
    return guarded([&](auto* st) { return builder_->getBufferLength(st); });
}

const unsigned char* Xpb::buffer()
{
    return guarded([&](auto* st) { return builder_->getBuffer(st); });
}

} // namespace db::fbapi

namespace db {

QString waitForEngineStartLock(std::chrono::milliseconds limit)
{
    fbapi::master(); // settles the lock folder
    const QByteArray folder = qEnvironmentVariableIsSet("FIREBIRD_LOCK") ? qgetenv("FIREBIRD_LOCK") : QByteArray("/tmp/firebird");
    const QString file = QDir(QFile::decodeName(folder)).filePath(QStringLiteral("fb_init"));
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const auto until = std::chrono::steady_clock::now() + limit;
    bool free = false;
    while (!(free = ::flock(fd, LOCK_SH | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (free)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return free ? QString() : file;
}

bool isCancelled(const Error& error)
{
    return error.has(isc_cancelled);
}

bool configureEngine(const QString& rootFolder, const QString& lockFolder)
{
    if (fbapi::engineStarted)
        return false;
    qputenv("FIREBIRD", QFile::encodeName(rootFolder));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
    return true;
}

} // namespace db
