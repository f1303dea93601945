#pragma once

#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "records/AtendimentoArquivo.h"

// Stores one care record loaded from a production file, as both imports store it: the patient
// inserted or updated by its prontuário, the record under the next GEN_ATENDIMENTO_SEQ number with
// status "0" and origin "I", and the live-birth declarations of an individual record (at most five).
// Columns that the files fill with zeros when empty (operator, CNPJs, beneficiary, CIDs, death
// document, TISS guide, QEV, house number, complement) are stored as null, as is every blank text.
// Everything runs in the caller's transaction; database errors reach the caller.
class GravacaoImportacao
{
public:
    GravacaoImportacao(db::Connection& principal, db::Transaction& transacao);

    void GravarPaciente(const QString& prontuario, const PacienteArquivo& paciente);
    // Answers the record's SQ_ATENDIMENTO. `tipoZyv` is the procedure's TP_ZYV.
    qint64 GravarAtendimento(const AtendimentoArquivo& atendimento, const QString& tipoZyv);

private:
    db::Transaction& transacao_;
    db::PreparedStatements escrita_;
    db::Generator gerador_;
};
