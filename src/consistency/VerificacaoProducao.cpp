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

// What the run writes of the records it judges: their old error rows go, their new ones and their
// status come. The statements are prepared once for the run.
class GravacaoJulgamento
{
public:
    GravacaoJulgamento(db::Connection& principal, db::Transaction& transacao, bool todos)
        : todos_(todos),
          apagarCompetencia_(principal, transacao,
                             QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO IN"
                                            " (SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT)")),
          apagarRegistro_(principal, transacao, QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = :SEQ")),
          inserir_(principal, transacao,
                   QStringLiteral("INSERT INTO TB_CONSISTENCIA (SQ_ATENDIMENTO, SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO)"
                                  " VALUES (:SQ, :SC, :CM, :CP)")),
          situacao_(principal, transacao,
                    QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = :ST WHERE SQ_ATENDIMENTO = :SEQ"))
    {
    }

    // Every record of the competence loses its old errors in "Todos"; each judged one in
    // "Novo/Alterado", before it is judged.
    void ApagarErrosDaCompetencia(const QString& competencia)
    {
        if (!todos_)
            return;
        apagarCompetencia_.bind(QStringLiteral("CMPT"), competencia);
        apagarCompetencia_.execute();
    }

    void ApagarErrosDoRegistro(qint64 sq)
    {
        if (todos_)
            return;
        apagarRegistro_.bind(QStringLiteral("SEQ"), sq);
        apagarRegistro_.execute();
    }

    // Each record's errors are numbered from 1 here: two workstations verifying at once cannot mix
    // their numbers. "Todos" marked every record without errors when it claimed them.
    void GravarJulgamento(qint64 sq, const std::vector<ErroConsistencia>& erros)
    {
        int numero = 0;
        for (const ErroConsistencia& e : erros) {
            inserir_.bind({{QStringLiteral("SQ"), sq},
                           {QStringLiteral("SC"), ++numero},
                           {QStringLiteral("CM"), e.codigo},
                           {QStringLiteral("CP"), e.complemento.left(70)}});
            inserir_.execute();
        }
        if (!erros.empty() || !todos_) {
            situacao_.bind({{QStringLiteral("ST"), erros.empty() ? QStringLiteral("2") : QStringLiteral("1")},
                            {QStringLiteral("SEQ"), sq}});
            situacao_.execute();
        }
    }

private:
    bool todos_;
    db::Query apagarCompetencia_;
    db::Query apagarRegistro_;
    db::Query inserir_;
    db::Query situacao_;
};

// One run over a competence: the steps, in their order, and the result and memo they fill.
class Verificacao
{
public:
    Verificacao(db::Connection& principal, db::Connection& tabs, const ContextoConsistencia& contexto,
                ModoVerificacao modo, const AcompanhamentoVerificacao& acompanhamento, ResultadoVerificacao& r)
        : principal_(principal), tabs_(tabs), contexto_(contexto), todos_(modo == ModoVerificacao::Todos),
          a_(acompanhamento), r_(r)
    {
    }

    void Executar()
    {
        registrar(QStringLiteral("Início"));
        registrar(QString());
        if (!semDuplicidade())
            return;
        registrar(QStringLiteral("SEM Duplicidade!"));
        registrar(QString());
        if (!julgarCompetencia())
            return;
        registrarTotais();
    }

private:
    void registrar(const QString& linha) const
    {
        if (a_.registrar)
            a_.registrar(linha);
    }

    // The records of the run: the whole competence, or its new and changed ones.
    QString condicao() const
    {
        return todos_ ? QStringLiteral(" WHERE DT_CMPT = :CMPT") : QStringLiteral(" WHERE DT_CMPT = :CMPT AND ST_ATENDIMENTO = '0'");
    }

    // Consolidated duplicates stop the run before anything is judged.
    bool semDuplicidade()
    {
        registrar(QStringLiteral("Verificando Duplicidade..."));
        registrar(QString());
        try {
            DuplicadosConsolidados duplicados(principal_);
            r_.duplicados = duplicados.Localizar(r_.competencia);
            if (r_.duplicados.empty())
                return true;
            registrar(QStringLiteral("Duplicidade Encontrada na Competência."));
            try {
                duplicados.AtualizarTabela(r_.duplicados);
            } catch (const db::Error& e) {
                // The list of the last duplicates is for the user's eyes only: the run stops anyway.
                registrar(QStringLiteral("Não foi possível guardar a lista de duplicidades: ") + e.text().simplified());
            }
            registrar(QString());
            registrar(QStringLiteral("Fim"));
            r_.situacao = ResultadoVerificacao::Duplicidade;
        } catch (const db::Error& e) {
            r_.situacao = ResultadoVerificacao::Falhou;
            r_.motivo = e.text().simplified();
        }
        return false;
    }

    // Everything the run writes goes in one transaction; it is committed only when the last record
    // was judged.
    bool julgarCompetencia()
    {
        db::Transaction transacao(principal_, db::Transaction::Access::Bulk);
        try {
            UConsistencia regras(principal_, tabs_, contexto_);
            GravacaoJulgamento gravacao(principal_, transacao, todos_);
            if (!reservarRegistros(transacao))
                return false;
            gravacao.ApagarErrosDaCompetencia(r_.competencia);
            registrar(QStringLiteral("Verificando Pendências..."));
            registrar(QString());
            regras.AbrirCompetencia(r_.competencia);
            if (!julgarRegistros(transacao, regras, gravacao))
                return false;
            transacao.commit();
        } catch (const db::Error& e) {
            r_.situacao = emUso(e) ? ResultadoVerificacao::EmAndamento : ResultadoVerificacao::Falhou;
            r_.motivo = e.text().simplified();
            registrar(QString());
            registrar(QStringLiteral("ERRO: ") + r_.motivo);
            return false; // the transaction rolls back as it goes
        }
        return true;
    }

    // Claims the selected records at once: a second run of the competence (or a save into it) meets
    // this lock and is refused before anything is judged, rather than halfway. The rows it touches
    // are the records to judge. In "Todos" the claim also marks them all as without errors, so only
    // the records in error are written again. False: nothing to judge.
    bool reservarRegistros(db::Transaction& transacao)
    {
        db::Query reservar(principal_, transacao,
                           (todos_ ? QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2'")
                                   : QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = ST_ATENDIMENTO"))
                               + condicao());
        reservar.bind(QStringLiteral("CMPT"), r_.competencia);
        r_.total = reservar.execute();
        if (a_.definirTotal)
            a_.definirTotal(r_.total);
        if (r_.total > 0)
            return true;
        registrar(QString());
        registrar(QStringLiteral("SEM REGISTRO PARA VERIFICAR PENDÊNCIA!"));
        r_.situacao = ResultadoVerificacao::SemRegistros;
        return false;
    }

    // The records are read as they are judged, so a big month never sits in memory. False: the
    // user stopped the run and nothing of it stays.
    bool julgarRegistros(db::Transaction& transacao, UConsistencia& regras, GravacaoJulgamento& gravacao)
    {
        db::Query selecionar(principal_, transacao,
                             QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO") + condicao()
                                 + QStringLiteral(" ORDER BY SQ_ATENDIMENTO"));
        selecionar.bind(QStringLiteral("CMPT"), r_.competencia);
        selecionar.open();
        qint64 feitos = 0;
        while (selecionar.next()) {
            const qint64 sq = selecionar.row().at(0).toInt();
            if (a_.parar && a_.parar()) {
                selecionar.close();
                transacao.rollback();
                registrarInterrupcao();
                return false;
            }
            gravacao.ApagarErrosDoRegistro(sq);
            const std::vector<ErroConsistencia> erros = regras.ConsistirAtendimento(sq);
            gravacao.GravarJulgamento(sq, erros);
            if (erros.empty())
                ++r_.semErro;
            else
                ++r_.comErro;
            registrar(QStringLiteral("Nº do Atendimento: %1 - %2").arg(sq).arg(erros.empty() ? QStringLiteral("OK")
                                                                                                : QStringLiteral("ERRO")));
            if (a_.avancar)
                a_.avancar(++feitos);
        }
        return true;
    }

    void registrarInterrupcao()
    {
        registrar(QString());
        registrar(QStringLiteral("Fim"));
        registrar(QString());
        registrar(QStringLiteral("PROCESSO INTERROMPIDO PELO USUÁRIO!"));
        registrar(QString());
        r_.situacao = ResultadoVerificacao::Interrompida;
    }

    void registrarTotais() const
    {
        registrar(QString());
        registrar(QStringLiteral("Total de Atendimentos: %1").arg(r_.total));
        registrar(QStringLiteral("Total de Atendimentos - SEM ERRO: %1").arg(r_.semErro));
        registrar(QStringLiteral("Total de Atendimentos - COM ERRO: %1").arg(r_.comErro));
        registrar(QString());
        registrar(QStringLiteral("Fim - Verificação Concluída!"));
    }

    db::Connection& principal_;
    db::Connection& tabs_;
    const ContextoConsistencia& contexto_;
    const bool todos_;
    const AcompanhamentoVerificacao& a_;
    ResultadoVerificacao& r_;
};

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
    ResultadoVerificacao r;
    r.competencia = UFuncoes::CompetenciaInformada(texto);
    if (r.competencia.isEmpty()) {
        r.situacao = ResultadoVerificacao::CompetenciaInvalida;
        return r;
    }
    Verificacao(principal_, tabs_, contexto_, modo, a, r).Executar();
    return r;
}
