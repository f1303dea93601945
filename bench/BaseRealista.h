#pragma once

// An installation of realistic size for benchmarks: two years of procedure tables in the reference
// database and two years of care records in the main one, with codes, relations and records that
// look and hang together like real ones (valid check digits, CIDs listed for their procedures,
// patients of the right sex, childbirths with live-birth documents, consolidated records of
// consolidated-bulletin procedures).
//
// Everything is derived from the options by a fixed seed: the same options give the same data, and
// PlanoBaseRealista answers which codes the generated tables hold without reading them.

#include "data/Connection.h"
#include "support/TestDatabases.h"

#include <QString>
#include <QStringList>
#include <vector>

struct OpcoesBase
{
    QString primeiraCompetencia = QStringLiteral("202401"); // YYYYMM
    int competencias = 24;         // procedure tables, one a month from the first
    int procedimentos = 5000;      // table procedures of each competence
    int cidsPorProcedimento = 60;  // on average; four in ten procedures list none, a few list thousands
    int cids = 14000;
    int genericos = 20;
    int municipios = 5570;
    int ceps = 60000;
    int operadoras = 300;
    int pacientes = 100000;
    int atendimentos = 100000;     // spread evenly over the competences
    int consolidadosPorCento = 5;  // the rest are individual records

    // The options as one line, for reports and for telling cached databases apart.
    QString descricao() const;

    // The sizes from the environment: QIRO_BENCH_PROCEDIMENTOS, QIRO_BENCH_COMPETENCIAS,
    // QIRO_BENCH_PACIENTES, QIRO_BENCH_ATENDIMENTOS and QIRO_BENCH_CIDS_POR_PROCEDIMENTO override
    // the defaults above.
    static OpcoesBase doAmbiente();
};

// One table procedure as generated: what it allows in every competence.
struct ProcedimentoGerado
{
    QString codigo;
    QString sexo;            // TP_SEXO: "I", "M", "F" or "N"
    bool ambulatorial = false; // modality "01"
    bool hospitalar = false;   // modality "02"
    QStringList registros;     // registration instruments; "01" makes it a consolidated-bulletin procedure
    bool detalhe048 = false;
    bool parto = false;
    int primeiroCid = 0;       // index into PlanoBase::cids of its first listed CID
    int quantidadeCids = 0;    // listed CIDs, consecutive from primeiroCid (wrapping round)

    bool consolidado() const { return registros.contains(QStringLiteral("01")); }
    // The i-th CID listed for the procedure and whether it is listed as principal.
    static bool cidPrincipal(int i) { return i % 4 != 3; }
};

struct PlanoBase
{
    QStringList competencias;                  // oldest first
    std::vector<ProcedimentoGerado> procedimentos; // in code order
    QStringList cids;                          // TB_CID, in code order
    QStringList genericos;                     // generic procedures (TP_ZYV "N")
    QString estabelecimento;                   // CO_VRAK of the establishment

    QString ultimaCompetencia() const { return competencias.isEmpty() ? QString() : competencias.last(); }
    QString cidListado(const ProcedimentoGerado& p, int i) const;
};

PlanoBase PlanoBaseRealista(const OpcoesBase& opcoes);

// The prontuário of the i-th generated patient (0-based), as stored.
QString ProntuarioGerado(int i);

// Fills a fresh pair of databases (as qiro01-setup creates them) and commits; the statistics of
// every index it loaded are refreshed afterwards. Throws db::Error on a database failure.
void GerarBaseRealista(db::Connection& tabs, db::Connection& principal, const OpcoesBase& opcoes);

// A pair of databases in a temporary folder of its own holding the generated data. Generating takes
// minutes; when QIRO_BENCH_CACHE names a folder, a generated pair is kept there and later copied
// instead of generated again. The cached pair is told apart by the options and by the schema it was
// generated with, so a new index or column is never measured against an old database.
class BaseRealista
{
public:
    explicit BaseRealista(const OpcoesBase& opcoes = OpcoesBase::doAmbiente());

    const OpcoesBase& opcoes() const { return opcoes_; }
    QString folder() const { return bancos_.folder(); }
    std::unique_ptr<db::Connection> openMain() const { return bancos_.openMain(); }
    std::unique_ptr<db::Connection> openReference() const { return bancos_.openReference(); }

    bool copiadaDoCache() const { return doCache_; }
    double segundos() const { return segundos_; } // generating, or copying from the cache
    QString pastaCache() const { return cache_; }  // empty when no cache is kept

private:
    OpcoesBase opcoes_;
    TestDatabases bancos_;
    QString cache_;
    bool doCache_ = false;
    double segundos_ = 0;
};
