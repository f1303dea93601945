#pragma once

#include "consistency/UConsistencia.h"

#include <QString>
#include <vector>

// What the verification would say of one stored record, asked right after the clerk saved it:
// the same rules, the messages worded as the error report words them. Nothing is stored, and the
// record keeps its status.
class ConferenciaAtendimento
{
public:
    struct Erro
    {
        int codigo = 0;
        QString mensagem;
        QString complemento;
    };

    ConferenciaAtendimento(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto);

    // The record's errors in rule order; empty when it passes, or when it is gone. Database errors
    // reach the caller.
    std::vector<Erro> Conferir(qint64 sqAtendimento);

private:
    db::Connection& principal_;
    db::Connection& tabs_;
    UConsistencia regras_;
};
