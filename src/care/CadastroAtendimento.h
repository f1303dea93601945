#pragma once

#include "care/AtendimentoConsolidado.h"
#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "rules/UFuncoes.h"

#include <optional>

// The columns an individual save writes, derived from the value as typed: the competence of the
// discharge (or of the admission), the ambulatory discharge, the status "new", NULL for every
// empty text. `tipoZyv` is the procedure's TP_ZYV.
db::Params ColunasIndividual(const DadosAtendimento& a, const QString& tipoZyv);
// The same for a consolidated row; `generico` when the procedure is a generic one.
db::Params ColunasConsolidado(const DadosConsolidado& c, bool generico);
// The DNVs a save keeps: the filled ones in the order they were typed, numbered from 1. None for a
// record whose procedure is not a childbirth.
QStringList DnvsGravadas(const DadosAtendimento& a);

// What a save did: stored (with the record's number), refused by its checks (the lines and where
// the focus goes), or failed in the database (the box to show; nothing was written).
template <typename Campo>
struct ResultadoGravacao
{
    enum Situacao { Concluido, Invalido, Falhou };
    Situacao situacao = Concluido;
    qint64 sq = 0;
    ListaErros<Campo> erros;
    int classe = -1;
    UFuncoes::Aviso aviso;
};

// A stored individual record as the entry page shows it.
struct AtendimentoCarregado
{
    DadosAtendimento dados;
    QString tipoZyv;
    QString status;
};

// Loading, saving and deleting care records of both kinds. A save writes the patient, the record
// and its DNVs in one transaction: all of it is stored, or nothing. Every statement is prepared
// once for the life of the object.
class CadastroAtendimento
{
public:
    CadastroAtendimento(db::Connection& principal, db::Connection& tabs);

    UFuncoes::Consultas& Consultas() { return consultas_; }

    // `sq` 0 writes a new record under the next number of GEN_ATENDIMENTO_SEQ; another number
    // changes that record, which must still be stored (else "changed by another user").
    ResultadoGravacao<CampoAtendimento> GravarIndividual(RegrasAtendimento& regras, DadosAtendimento& a, qint64 sq);
    ResultadoGravacao<CampoConsolidado> GravarConsolidado(RegrasConsolidado& regras, const DadosConsolidado& c,
                                                          qint64 sq);

    std::optional<AtendimentoCarregado> CarregarIndividual(qint64 sq);
    std::optional<DadosConsolidado> CarregarConsolidado(qint64 sq);

    // Deletes the record (its DNVs and consistency rows go with it); false when it could not be
    // deleted, nothing changed then.
    bool Excluir(qint64 sq);

    // The boxes of a failed save, by the class of the database error.
    static UFuncoes::Aviso AvisoFalha(int classe, const QString& chaveDuplicada);

private:
    qint64 gravar(qint64 sq, const QString& tipo, db::Params colunas);
    void gravarPaciente(const DadosPaciente& p);
    void gravarDnvs(qint64 sq, const QStringList& dnvs);
    std::optional<db::Row> linha(qint64 sq, const QString& tipo);
    template <typename Campo>
    void falhou(ResultadoGravacao<Campo>& r, const QString& chaveDuplicada, const std::exception& erro);

    db::Connection& principal_;
    UFuncoes::Consultas consultas_;
    db::PreparedStatements escrita_;
    db::Generator gerador_;
};
