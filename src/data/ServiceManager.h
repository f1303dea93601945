#pragma once

#include <QString>
#include <functional>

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

// Backup and restore through Firebird's service manager. Verbose output reaches the caller one line
// at a time, so a window can show it while the service works.
class ServiceManager
{
public:
    using LineCallback = std::function<void(const QString& line)>;

    // Ignores limbo transactions and writes the non-transportable format.
    static void backup(const ServiceLogin& login, const QString& database, const QString& backupFile,
                       const LineCallback& onLine);
    // Starts a backup and returns at once; the service finishes on its own.
    static void startBackup(const ServiceLogin& login, const QString& database, const QString& backupFile);
    static void restore(const ServiceLogin& login, const QString& backupFile, const QString& database,
                        const RestoreOptions& options, const LineCallback& onLine);
};

} // namespace db
