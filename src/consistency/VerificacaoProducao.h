#pragma once

#include "consistency/UConsistencia.h"
#include "consistency/DuplicadosConsolidados.h"

#include <QString>
#include <functional>
#include <vector>

// "Verificar Pendência" of one competence: every record judged by the consistency rules, its error
// rows replaced and its status set ("1" with errors, "2" without). The whole run is one transaction:
// a stop, a failure or a killed process leaves the competence exactly as it was before the run.
// The window and the command line both drive it.

enum class ModoVerificacao { Todos, NovoAlterado };

// The run's news for whoever shows it. Every member may be empty.
struct AcompanhamentoVerificacao
{
    std::function<void(const QString&)> registrar; // one memo line
    std::function<void(qint64)> definirTotal;      // records selected
    std::function<void(qint64)> avancar;           // records judged so far
    std::function<bool()> parar;                   // asked before each record: true stops the run
};

struct ResultadoVerificacao
{
    enum Situacao {
        Concluida,
        CompetenciaInvalida,
        Duplicidade,   // consolidated duplicates: nothing judged (`duplicados` lists them)
        SemRegistros,  // no record to judge
        Interrompida,  // stopped: nothing changed
        EmAndamento,   // another workstation is verifying (or saving into) the competence
        Falhou,        // a database error: nothing changed (`motivo`)
    };
    Situacao situacao = Concluida;
    QString competencia;                  // YYYYMM
    qint64 total = 0, comErro = 0, semErro = 0;
    std::vector<GrupoDuplicado> duplicados;
    QString motivo;
};

class VerificacaoProducao
{
public:
    VerificacaoProducao(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto);

    ResultadoVerificacao Executar(const QString& competencia, ModoVerificacao modo,
                                  const AcompanhamentoVerificacao& acompanhamento = {});

    // The box the user is told at the end; nothing for a completed run (its memo says it all).
    static UFuncoes::Aviso Aviso(const ResultadoVerificacao& r);

private:
    db::Connection& principal_;
    db::Connection& tabs_;
    ContextoConsistencia contexto_;
};
