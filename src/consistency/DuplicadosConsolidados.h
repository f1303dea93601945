#pragma once

#include "data/Connection.h"
#include "data/Query.h"

#include <QString>
#include <vector>

// One procedure of a competence entered more than once as a consolidated record with the same
// payment source and operator. `fonte` and `operadora` are empty where the records leave them null.
struct GrupoDuplicado
{
    int total = 0;
    QString procedimento;
    QString competencia;
    QString fonte;
    QString operadora;

    friend bool operator==(const GrupoDuplicado&, const GrupoDuplicado&) = default;
};

// A competence may hold one consolidated record per procedure, payment source and operator; the
// consistency run and the consolidated export stop while it holds more. This finds the groups and
// keeps the last ones found in TB_ATENDIMENTOS_DUPLICADOS.
class DuplicadosConsolidados
{
public:
    explicit DuplicadosConsolidados(db::Connection& principal);

    // The groups of the competence (YYYYMM) with more than one consolidated record, ordered by
    // procedure, source and operator. Records without source or operator form a group of their own.
    std::vector<GrupoDuplicado> Localizar(const QString& competencia);
    bool Existem(const QString& competencia);

    // Replaces the contents of TB_ATENDIMENTOS_DUPLICADOS by the groups, numbered from 1 in their
    // order, and leaves GEN_DUPLICADO_SEQ at the last number. All or nothing: a failure throws and
    // the table keeps what it held.
    void AtualizarTabela(const std::vector<GrupoDuplicado>& grupos);

private:
    db::Connection& principal_;
    // Read on a transaction of its own, so that asking never starts (or waits on) the main one.
    db::Transaction leitura_;
    db::Query grupos_;
};
