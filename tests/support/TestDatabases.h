#pragma once

#include "data/Connection.h"
#include "schema/Schema.h"
#include "support/TempFolder.h"

#include <memory>

// A fresh pair of databases for one test, copied from a template built once per test program (the
// same code as qiro01-setup builds them), in a temporary folder that goes away with the test.
class TestDatabases
{
public:
    explicit TestDatabases(int version = db::CurrentSchemaVersion);

    QString folder() const { return temp_.path(); } // holds QIRO01.FDB and QIRO01TABS.FDB
    db::DatabaseFiles files() const { return db::DatabaseFiles::inFolder(folder()); }
    // The settings file (QIRO01.ibb) of a program folder that opens these databases, as "Rede"
    // settings on this machine would name them.
    QByteArray settings() const
    {
        return QStringLiteral("[DB]\r\nPATH=%1\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%2\r\nIP=localhost\r\n"
                              "[CONFIGURACAO]\r\nEXIBIR=1\r\nSISTEMALOCAL=0\r\n")
            .arg(files().main, QString::fromLatin1(password))
            .toUtf8();
    }
    db::ConnectionParams mainParams() const;
    db::ConnectionParams referenceParams() const;
    std::unique_ptr<db::Connection> openMain() const;
    std::unique_ptr<db::Connection> openReference() const;

    static constexpr const char* user = "SYSDBA";
    static constexpr const char* password = "pluvianes";

private:
    TempFolder temp_;
};
