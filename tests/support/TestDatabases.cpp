#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace {

QString templateFolder(int version)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> templates;
    auto& dir = templates[version];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("qiro01-template-XXXXXX")));
        db::createDatabases(dir->path(), TestDatabases::user, TestDatabases::password, version);
    }
    return dir->path();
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
