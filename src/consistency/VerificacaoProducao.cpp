#include "consistency/VerificacaoProducao.h"

#include "data/Query.h"

#include <ibase.h>

namespace {

// Another transaction holds what the run must write: a lock, or an error row another run of the
// competence has written and not yet committed (this run deleted the record's own rows first).
bool emUso(const db::Error& e)
{
    return e.has(isc_lock_conflict) || e.has(isc_deadlock) || e.has(isc_update_conflict)
           || e.has(isc_unique_key_violation);
}

} // namespace

VerificacaoProducao::VerificacaoProducao(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto)
    : principal_(principal), tabs_(tabs), contexto_(std::move(contexto))
{
}

UFuncoes::Aviso VerificacaoProducao::Aviso(const ResultadoVerificacao& r)
{
    switch (r.situacao) {
    case ResultadoVerificacao::Concluida: return {};
    case ResultadoVerificacao::CompetenciaInvalida: return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoVerificacao::Duplicidade:
        return {QStringLiteral("ATENÇÃO! CORRIGIR DUPLICIDADE NO ATENDIMENTO CONSOLIDADO.\r\nSÓ SERÁ POSSÍVEL EXPORTAR APÓS A CORREÇÃO!"),
                QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case ResultadoVerificacao::SemRegistros:
        return {QStringLiteral("COMPETÊNCIA INFORMADA SEM ATENDIMENTO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoVerificacao::Interrompida: return {QStringLiteral("PROCESSO INTERROMPIDO PELO USUÁRIO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoVerificacao::EmAndamento:
        return {QStringLiteral("A COMPETÊNCIA ESTÁ SENDO VERIFICADA OU ALTERADA EM OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE EM INSTANTES."),
                QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoVerificacao::Falhou: break;
    }
    return {QStringLiteral("OCORREU UM ERRO INESPERADO!\r\n") + r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
}

ResultadoVerificacao VerificacaoProducao::Executar(const QString& texto, ModoVerificacao modo,
                                                   const AcompanhamentoVerificacao& a)
{
    const auto registrar = [&a](const QString& linha) {
        if (a.registrar)
            a.registrar(linha);
    };
    ResultadoVerificacao r;
    r.competencia = UFuncoes::CompetenciaInformada(texto);
    if (r.competencia.isEmpty()) {
        r.situacao = ResultadoVerificacao::CompetenciaInvalida;
        return r;
    }
    registrar(QStringLiteral("Início"));
    registrar(QString());
    registrar(QStringLiteral("Verificando Duplicidade..."));
    registrar(QString());
    try {
        DuplicadosConsolidados duplicados(principal_);
        r.duplicados = duplicados.Localizar(r.competencia);
        if (!r.duplicados.empty()) {
            registrar(QStringLiteral("Duplicidade Encontrada na Competência."));
            try {
                duplicados.AtualizarTabela(r.duplicados);
            } catch (const db::Error& e) {
                // The list of the last duplicates is for the user's eyes only: the run stops anyway.
                registrar(QStringLiteral("Não foi possível guardar a lista de duplicidades: ") + e.text().simplified());
            }
            registrar(QString());
            registrar(QStringLiteral("Fim"));
            r.situacao = ResultadoVerificacao::Duplicidade;
            return r;
        }
    } catch (const db::Error& e) {
        r.situacao = ResultadoVerificacao::Falhou;
        r.motivo = e.text().simplified();
        return r;
    }
    registrar(QStringLiteral("SEM Duplicidade!"));
    registrar(QString());

    // Everything the run writes goes in this transaction; it is committed only when the last
    // record was judged.
    db::Transaction transacao(principal_, db::Transaction::Access::Bulk);
    try {
        UConsistencia regras(principal_, tabs_, contexto_);
        const bool todos = modo == ModoVerificacao::Todos;
        const QString condicao = todos ? QStringLiteral(" WHERE DT_CMPT = :CMPT")
                                                                 : QStringLiteral(" WHERE DT_CMPT = :CMPT AND ST_ATENDIMENTO = '0'");
        // Every record of the competence loses its old errors in "Todos"; each judged one in
        // "Novo/Alterado". Locking them first also tells whether someone else is at it.
        db::Query apagarCompetencia(principal_, transacao,
                                    QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO IN"
                                                   " (SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT)"));
        db::Query apagarRegistro(principal_, transacao, QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = :SEQ"));
        db::Query inserir(principal_, transacao,
                          QStringLiteral("INSERT INTO TB_CONSISTENCIA (SQ_ATENDIMENTO, SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO)"
                                         " VALUES (:SQ, :SC, :CM, :CP)"));
        db::Query situacao(principal_, transacao,
                           QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = :ST WHERE SQ_ATENDIMENTO = :SEQ"));
        // Claims the selected records at once: a second run of the competence (or a save into it)
        // meets this lock and is refused before anything is judged, rather than halfway. The rows
        // it touches are the records to judge. In "Todos" the claim also marks them all as without
        // errors, so only the records in error are written again.
        db::Query reservar(principal_, transacao,
                           (todos ? QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2'")
                                  : QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = ST_ATENDIMENTO"))
                               + condicao);
        reservar.bind(QStringLiteral("CMPT"), r.competencia);
        r.total = reservar.execute();
        if (a.definirTotal)
            a.definirTotal(r.total);
        if (r.total == 0) {
            registrar(QString());
            registrar(QStringLiteral("SEM REGISTRO PARA VERIFICAR PENDÊNCIA!"));
            r.situacao = ResultadoVerificacao::SemRegistros;
            return r;
        }
        if (todos) {
            apagarCompetencia.bind(QStringLiteral("CMPT"), r.competencia);
            apagarCompetencia.execute();
        }
        registrar(QStringLiteral("Verificando Pendências..."));
        registrar(QString());
        regras.AbrirCompetencia(r.competencia);
        // The records are read as they are judged, so a big month never sits in memory.
        db::Query selecionar(principal_, transacao,
                             QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO") + condicao
                                 + QStringLiteral(" ORDER BY SQ_ATENDIMENTO"));
        selecionar.bind(QStringLiteral("CMPT"), r.competencia);
        selecionar.open();
        qint64 feitos = 0;
        while (selecionar.next()) {
            const qint64 sq = selecionar.row().at(0).toInt();
            if (a.parar && a.parar()) {
                selecionar.close();
                transacao.rollback();
                registrar(QString());
                registrar(QStringLiteral("Fim"));
                registrar(QString());
                registrar(QStringLiteral("PROCESSO INTERROMPIDO PELO USUÁRIO!"));
                registrar(QString());
                r.situacao = ResultadoVerificacao::Interrompida;
                return r;
            }
            if (!todos) {
                apagarRegistro.bind(QStringLiteral("SEQ"), sq);
                apagarRegistro.execute();
            }
            const std::vector<ErroConsistencia> erros = regras.ConsistirAtendimento(sq);
            // Each record's errors are numbered from 1 here: two workstations verifying at once
            // cannot mix their numbers.
            int numero = 0;
            for (const ErroConsistencia& e : erros) {
                inserir.bind({{QStringLiteral("SQ"), sq},
                              {QStringLiteral("SC"), ++numero},
                              {QStringLiteral("CM"), e.codigo},
                              {QStringLiteral("CP"), e.complemento.left(70)}});
                inserir.execute();
            }
            if (!erros.empty() || !todos) {
                situacao.bind({{QStringLiteral("ST"), erros.empty() ? QStringLiteral("2") : QStringLiteral("1")},
                               {QStringLiteral("SEQ"), sq}});
                situacao.execute();
            }
            if (erros.empty())
                ++r.semErro;
            else
                ++r.comErro;
            registrar(QStringLiteral("Nº do Atendimento: %1 - %2").arg(sq).arg(erros.empty() ? QStringLiteral("OK")
                                                                                               : QStringLiteral("ERRO")));
            if (a.avancar)
                a.avancar(++feitos);
        }
        transacao.commit();
    } catch (const db::Error& e) {
        r.situacao = emUso(e) ? ResultadoVerificacao::EmAndamento : ResultadoVerificacao::Falhou;
        r.motivo = e.text().simplified();
        registrar(QString());
        registrar(QStringLiteral("ERRO: ") + r.motivo);
        return r; // the transaction rolls back as it goes
    }
    registrar(QString());
    registrar(QStringLiteral("Total de Atendimentos: %1").arg(r.total));
    registrar(QStringLiteral("Total de Atendimentos - SEM ERRO: %1").arg(r.semErro));
    registrar(QStringLiteral("Total de Atendimentos - COM ERRO: %1").arg(r.comErro));
    registrar(QString());
    registrar(QStringLiteral("Fim - Verificação Concluída!"));
    return r;
}
