#pragma once

#include "data/Connection.h"
#include "data/Query.h"
#include "records/AtendimentoArquivo.h"

#include <optional>

// Reads the care records of a competence as the production files carry them, one at a time in key
// order (or by kind, then key), each with its patient and its live-birth declarations. Only the
// keys are sorted by the engine; each record is then read by its key, so a big month never sits in
// memory.
class LeituraAtendimentos
{
public:
    enum class Ordem {
        Sequencial,       // SQ_ATENDIMENTO
        TipoESequencial,  // TP_ATENDIMENTO, then SQ_ATENDIMENTO: consolidated records first
    };

    // `condicaoSituacao` narrows the records by status, as a condition on ST_ATENDIMENTO
    // ("ST_ATENDIMENTO >= '2'"); it is program text, never input. Empty: every status.
    LeituraAtendimentos(db::Connection& principal, db::Transaction& transacao, const QString& competencia,
                        const QString& condicaoSituacao, Ordem ordem = Ordem::Sequencial);

    // The next record; none at the end. Database errors reach the caller.
    std::optional<AtendimentoArquivo> Proximo();

private:
    db::Query chaves_;
    db::Query registro_;
    db::Query declaracoes_;
};
