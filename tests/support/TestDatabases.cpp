#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <map>

namespace {

void construir(const QString& pasta, int version)
{
    db::createDatabases(pasta, TestDatabases::user, TestDatabases::password, version);
}

// Under ctest the templates of a run live in one folder shared by every test process (emptied when
// the run starts): the first process that needs a version builds it, under a lock, and renames it
// into place whole; the others copy it. A test program started by hand builds its own.
QString templateFolder(int version)
{
    static std::map<int, QString> known;
    if (const auto it = known.find(version); it != known.end())
        return it->second;

    const QString shared = qEnvironmentVariable("QIRO_TEST_TEMPLATES");
    if (shared.isEmpty()) {
        static std::map<int, std::unique_ptr<QTemporaryDir>> own;
        auto& dir = own[version];
        dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("qiro01-template-XXXXXX")));
        construir(dir->path(), version);
        return known[version] = dir->path();
    }

    QDir().mkpath(shared);
    const QString folder = QDir(shared).filePath(QString::number(version));
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFileInfo::exists(folder)) {
        QTemporaryDir building(folder + QStringLiteral("-XXXXXX"));
        construir(building.path(), version);
        if (QDir().rename(building.path(), folder))
            building.setAutoRemove(false);
    }
    return known[version] = folder;
}

} // namespace

TestDatabases::TestDatabases(int version)
{
    const db::DatabaseFiles from = db::DatabaseFiles::inFolder(templateFolder(version));
    const db::DatabaseFiles to = files();
    QFile::copy(from.main, to.main);
    QFile::copy(from.reference, to.reference);
    QFile(to.main).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile(to.reference).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

db::ConnectionParams TestDatabases::mainParams() const
{
    return {files().main, user, password};
}

db::ConnectionParams TestDatabases::referenceParams() const
{
    return {files().reference, user, password};
}

std::unique_ptr<db::Connection> TestDatabases::openMain() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(mainParams());
    return c;
}

std::unique_ptr<db::Connection> TestDatabases::openReference() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(referenceParams());
    return c;
}
