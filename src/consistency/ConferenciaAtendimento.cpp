/*
 * Checks one stored care record against the consistency rules held in a UConsistencia. It reopens
 * the competence's reference sets only when the record's competence differs from the one last
 * opened. Each error code is then worded by consistencia::Mensagens, read from the tables
 * connection.
 */
#include "consistency/ConferenciaAtendimento.h"

#include "consistency/MensagensConsistencia.h"

ConferenciaAtendimento::ConferenciaAtendimento(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto)
    : principal_(principal), tabs_(tabs), regras_(principal, tabs, std::move(contexto))
{
}

std::vector<ConferenciaAtendimento::Erro> ConferenciaAtendimento::Conferir(qint64 sqAtendimento)
{
    const std::optional<db::Row> linha = principal_.selectOne(
        QStringLiteral("SELECT DT_CMPT FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SEQ"), {{QStringLiteral("SEQ"), sqAtendimento}});
    // A record that no longer exists yields an empty list, the same answer as a record that
    // passes.
    if (!linha)
        return {};
    // The reference sets of a competence are read once, while the clerk stays in it.
    const QString competencia = linha->at(0).toString().trimmed();
    // The competence is trimmed before the comparison, so padding in DT_CMPT does not force a
    // reopen on every call.
    if (regras_.Competencia() != competencia)
        regras_.AbrirCompetencia(competencia);

    std::vector<Erro> erros;
    const std::vector<ErroConsistencia> achados = regras_.ConsistirAtendimento(sqAtendimento);
    // Returns early, so Mensagens is built only when there is something to word.
    if (achados.empty())
        return erros;
    consistencia::Mensagens mensagens(tabs_);
    for (const ErroConsistencia& e : achados)
        erros.push_back({e.codigo, mensagens.texto(e.codigo), e.complemento});
    return erros;
}
