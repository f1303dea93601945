#include "data/ServiceManager.h"

#include "data/Engine.h"
#include "data/FirebirdApi.h"

#include <fcntl.h>
#include <optional>
#include <unistd.h>

using namespace Firebird;

namespace db {

namespace {

// gbak asks for the next volume on its process's console when a backup file ends early (or a disk
// fills); with the embedded engine that process is this program, whose console must never be
// asked: stdin reads nothing while such a service is attached, so gbak gets no answer and ends.
class WithoutConsoleInput
{
public:
    WithoutConsoleInput()
        : saved_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0))
    {
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull >= 0 && devNull != STDIN_FILENO) {
            ::dup2(devNull, STDIN_FILENO);
            ::close(devNull);
        }
    }
    ~WithoutConsoleInput()
    {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    WithoutConsoleInput(const WithoutConsoleInput&) = delete;
    WithoutConsoleInput& operator=(const WithoutConsoleInput&) = delete;

private:
    int saved_;
};

class Service
{
public:
    explicit Service(const ServiceLogin& login)
    {
        if (login.server.isEmpty())
            console_.emplace();
        fbapi::Xpb spb(IXpbBuilder::SPB_ATTACH);
        spb.text(isc_spb_user_name, login.user).text(isc_spb_password, login.password).tag(isc_spb_utf8_filename);
        const QByteArray name =
            (login.server.isEmpty() ? QStringLiteral("service_mgr") : login.server + QStringLiteral(":service_mgr")).toUtf8();
        handle_ = fbapi::guarded([&](auto* st) {
            return fbapi::provider()->attachServiceManager(st, name.constData(), spb.length(), spb.buffer());
        });
    }

    ~Service()
    {
        if (!handle_)
            return;
        try {
            fbapi::guarded([&](auto* st) { handle_->detach(st); });
        } catch (const Error&) {
            handle_->release();
        }
    }

    void start(fbapi::Xpb& spb)
    {
        fbapi::guarded([&](auto* st) { handle_->start(st, spb.length(), spb.buffer()); });
    }

    bool running()
    {
        const unsigned char items[] = {isc_info_svc_running};
        unsigned char buffer[16] = {};
        fbapi::guarded([&](auto* st) { handle_->query(st, 0, nullptr, sizeof items, items, sizeof buffer, buffer); });
        return buffer[0] == isc_info_svc_running && isc_portable_integer(buffer + 1, 4) != 0;
    }

    // Hands every output line to `onLine` until the service reports the end of its output. A
    // cancellation (a signal) lets go of the service between two lines: it fails as a cancelled
    // statement does.
    void readLines(const ServiceManager::LineCallback& onLine)
    {
        const unsigned char items[] = {isc_info_svc_line};
        unsigned char buffer[16384];
        for (;;) {
            if (cancelRequested()) {
                abandonService();
                throw Error(QStringLiteral("OPERAÇÃO INTERROMPIDA."), {isc_cancelled});
            }
            fbapi::guarded([&](auto* st) { handle_->query(st, 0, nullptr, sizeof items, items, sizeof buffer, buffer); });
            bool more = false;
            const unsigned char* p = buffer;
            const unsigned char* end = buffer + sizeof buffer;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    const auto length = static_cast<unsigned short>(isc_portable_integer(p, 2));
                    p += 2;
                    if (length > 0) {
                        more = true;
                        if (onLine)
                            onLine(QString::fromUtf8(reinterpret_cast<const char*>(p), length));
                    }
                    p += length;
                } else if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                    more = true;
                } else {
                    break;
                }
            }
            if (!more)
                break;
        }
        // A signal that came while the last lines were read still stops the step: what the
        // service made is not taken.
        if (cancelRequested())
            throw Error(QStringLiteral("OPERAÇÃO INTERROMPIDA."), {isc_cancelled});
    }

private:
    std::optional<WithoutConsoleInput> console_;
    IService* handle_ = nullptr;
};

void fillBackup(fbapi::Xpb& spb, const QString& database, const QString& backupFile, bool verbose)
{
    spb.tag(isc_action_svc_backup)
        .text(isc_spb_dbname, database)
        .text(isc_spb_bkp_file, backupFile)
        .integer(isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    if (verbose)
        spb.tag(isc_spb_verbose);
}

} // namespace

struct RunningService::Handle
{
    explicit Handle(const ServiceLogin& login)
        : service(login)
    {
    }
    Service service;
};

RunningService::RunningService(std::unique_ptr<Handle> handle)
    : handle_(std::move(handle))
{
}

RunningService::~RunningService() = default;

bool RunningService::running()
{
    return handle_->service.running();
}

void RunningService::wait()
{
    // Without verbose output the service has no line to hand back: the question returns when it ends.
    handle_->service.readLines({});
}

void ServiceManager::backup(const ServiceLogin& login, const QString& database, const QString& backupFile,
                            const LineCallback& onLine)
{
    Service service(login);
    fbapi::Xpb spb(IXpbBuilder::SPB_START);
    fillBackup(spb, database, backupFile, true);
    service.start(spb);
    service.readLines(onLine);
}

std::unique_ptr<RunningService> ServiceManager::startBackup(const ServiceLogin& login, const QString& database,
                                                            const QString& backupFile)
{
    auto handle = std::make_unique<RunningService::Handle>(login);
    fbapi::Xpb spb(IXpbBuilder::SPB_START);
    fillBackup(spb, database, backupFile, false);
    handle->service.start(spb);
    return std::make_unique<RunningService>(std::move(handle));
}

void ServiceManager::restore(const ServiceLogin& login, const QString& backupFile, const QString& database,
                             const RestoreOptions& options, const LineCallback& onLine)
{
    Service service(login);
    fbapi::Xpb spb(IXpbBuilder::SPB_START);
    int flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.useAllSpace)
        flags |= isc_spb_res_use_all_space;
    spb.tag(isc_action_svc_restore)
        .text(isc_spb_bkp_file, backupFile)
        .text(isc_spb_dbname, database)
        .integer(isc_spb_res_page_size, options.pageSize)
        .integer(isc_spb_res_buffers, options.pageBuffers)
        .integer(isc_spb_options, flags)
        .tag(isc_spb_verbose);
    service.start(spb);
    service.readLines(onLine);
}

} // namespace db
