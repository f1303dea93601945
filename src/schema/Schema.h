#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;

// The schema version this program works with (TB_CONTROLE.NU_VERSAO_SISTEMA).
constexpr int CurrentSchemaVersion = 2033;

// The two database files of an installation, both in one folder.
struct DatabaseFiles
{
    QString main;      // QIRO01.FDB: establishment, patients, care records, submissions
    QString reference; // QIRO01TABS.FDB: national reference tables and consistency messages

    static DatabaseFiles inFolder(const QString& folder);
};

// Creates both files with every table, key, index and generator, and the delivered contents, as a
// database of `version` had them (older versions exist so the upgrade can be exercised). Refuses to
// touch a file that already exists.
void createDatabases(const QString& folder, const QString& user, const QString& password,
                     int version = CurrentSchemaVersion);

QStringList mainSchema();
QStringList referenceSchema(int version = CurrentSchemaVersion);

// Indexes added after databases were delivered: part of the schema of a new database, and created
// at the start of a program on an older one where missing (createMissingIndexes, which answers the
// names it created and lets a failure through).
QStringList mainIndexes();
QStringList referenceIndexes();
QStringList createMissingIndexes(Connection& connection, const QStringList& indexes);

// The statements that create the procedure-detail table, used as they stand by the upgrade and by
// the procedure-table import.
QStringList procedureDetailTable();

} // namespace db
