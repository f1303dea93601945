#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {

struct ServiceLogin
{
    QString server; // empty: the engine of this process works on a local file
    QString user;
    QString password;
};

struct RestoreOptions
{
    int pageSize = 4096;
    int pageBuffers = 3000;
    bool replace = true;
    bool useAllSpace = true;
};

// A service left working on its own: the caller may ask whether it still works, or wait for it.
class RunningService
{
public:
    struct Handle;
    explicit RunningService(std::unique_ptr<Handle> handle);
    ~RunningService();
    RunningService(const RunningService&) = delete;
    RunningService& operator=(const RunningService&) = delete;

    bool running();
    // Returns when the service has ended; throws its failure.
    void wait();

private:
    std::unique_ptr<Handle> handle_;
};

// Backup and restore through Firebird's service manager. Verbose output reaches the caller one line
// at a time, so a window can show it while the service works.
class ServiceManager
{
public:
    using LineCallback = std::function<void(const QString& line)>;

    // Ignores limbo transactions and writes the non-transportable format.
    static void backup(const ServiceLogin& login, const QString& database, const QString& backupFile,
                       const LineCallback& onLine);
    // Starts a backup and returns at once, while the service works.
    static std::unique_ptr<RunningService> startBackup(const ServiceLogin& login, const QString& database,
                                                       const QString& backupFile);
    // A backup file that ends early is not an error of the service: gbak asks for the next volume,
    // gets no answer and ends, leaving the database it made shut down (MON$SHUTDOWN_MODE not 0).
    static void restore(const ServiceLogin& login, const QString& backupFile, const QString& database,
                        const RestoreOptions& options, const LineCallback& onLine);
};

} // namespace db
