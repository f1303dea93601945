#pragma once

#include <QString>
#include <optional>

// Another process of this machine that holds a file locked (the Firebird server, or a program on
// another engine), as the kernel's lock table tells it, so a refusal can say who keeps the file.
struct OcupanteArquivo
{
    qint64 processo = 0;
    QString programa; // the process's command name
    QString usuario;  // the account it runs as

    // "isql-fb, DO USUÁRIO root, PROCESSO 1234"
    QString descricao() const;
};

// The first process other than this one that holds a lock on `arquivo`; none when no process of
// this machine (that this one can see) holds it.
std::optional<OcupanteArquivo> OcupanteDoArquivo(const QString& arquivo);
