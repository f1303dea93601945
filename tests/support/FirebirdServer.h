#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QString>

// A private Firebird server on a free loopback port, for tests of a network ("Rede") installation.
// It runs from a folder of its own (configuration, lock files, a copy of the security database
// whose SYSDBA password is set to the test password) and stops when the object goes.
class FirebirdServer
{
public:
    // On `port` (0: a free one), SYSDBA's password `password` (the tests' own when empty).
    explicit FirebirdServer(int port = 0, const QString& password = {});
    ~FirebirdServer();

    // Empty when the server runs; otherwise why it could not start (see SKIP_WITHOUT_NETWORK).
    QString problem() const { return problem_; }
    int port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }

private:
    TempFolder root_;
    QProcess process_;
    int port_ = 0;
    QString problem_;
};
