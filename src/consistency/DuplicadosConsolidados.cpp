#include "consistency/DuplicadosConsolidados.h"

#include "data/PreparedStatements.h"

namespace {

const QString kGrupos = QStringLiteral(
    "SELECT COUNT(*) AS TOTAL, CO_PROCEDIMENTO AS PROCEDIMENTO, DT_CMPT AS COMPETENCIA,"
    " CO_FONTE_REMUNERACAO AS FONTE, CO_OPERADORA AS OPERADORA"
    " FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND TP_ATENDIMENTO = 'C'"
    " GROUP BY CO_PROCEDIMENTO, DT_CMPT, CO_FONTE_REMUNERACAO, CO_OPERADORA HAVING COUNT(*) > 1"
    " ORDER BY CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO, CO_OPERADORA");

} // namespace

DuplicadosConsolidados::DuplicadosConsolidados(db::Connection& principal)
    : principal_(principal)
    , leitura_(principal, db::Transaction::Access::ReadOnly)
    , grupos_(principal, leitura_, kGrupos)
{
}

std::vector<GrupoDuplicado> DuplicadosConsolidados::Localizar(const QString& competencia)
{
    grupos_.bind(QStringLiteral("CMPT"), competencia);
    std::vector<GrupoDuplicado> grupos;
    grupos_.open();
    while (grupos_.next()) {
        const db::Row& r = grupos_.row();
        grupos.push_back({int(r.at(0).toInt()), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                          r.at(4).toString()});
    }
    // Nothing stays open between two questions: the next one sees whatever was saved meanwhile.
    leitura_.commit();
    return grupos;
}

bool DuplicadosConsolidados::Existem(const QString& competencia)
{
    return !Localizar(competencia).empty();
}

void DuplicadosConsolidados::AtualizarTabela(const std::vector<GrupoDuplicado>& grupos)
{
    // The delete and the inserts go in one transaction of their own: the main transaction may hold
    // a user's work, and a failure halfway must leave the previous list whole. The rows are numbered
    // here rather than by the generator, because setting a generator is not undone by a rollback;
    // it is brought to the last number only once the new list is committed.
    {
        db::Transaction escrita(principal_);
        db::Query apagar(principal_, escrita, QStringLiteral("DELETE FROM TB_ATENDIMENTOS_DUPLICADOS"));
        db::Query inserir(principal_, escrita,
                          QStringLiteral("INSERT INTO TB_ATENDIMENTOS_DUPLICADOS (SQ_DUPLICADO, DT_CMPT, CO_PROCEDIMENTO,"
                                         " CO_FONTE_REMUNERACAO, CO_OPERADORA, QT_ATENDIMENTO)"
                                         " VALUES (:SEQ, :DT_CMPT, :CO_PROCEDIMENTO, :CO_FONTE_REMUNERACAO, :CO_OPERADORA, :TOTAL)"));
        apagar.execute();
        int sequencia = 0;
        for (const GrupoDuplicado& g : grupos) {
            inserir.bind({{QStringLiteral("SEQ"), ++sequencia},
                          {QStringLiteral("DT_CMPT"), g.competencia},
                          {QStringLiteral("CO_PROCEDIMENTO"), g.procedimento},
                          {QStringLiteral("CO_FONTE_REMUNERACAO"), db::Value::textOrNull(g.fonte)},
                          {QStringLiteral("CO_OPERADORA"), db::Value::textOrNull(g.operadora)},
                          {QStringLiteral("TOTAL"), g.total}});
            inserir.execute();
        }
        escrita.commit(); // any failure before this point rolls back when `escrita` goes
    }
    db::Generator(principal_, QStringLiteral("GEN_DUPLICADO_SEQ")).set(qint64(grupos.size()));
}
