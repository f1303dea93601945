// "Verificar Pendência" in mode Todos over one competence of realistic size (BaseRealista.h): by
// default one procedure-table competence and 100,000 care records in it (30% consolidated), 100,000
// patients shared by them, errors left by the generator as a hospital leaves them.
//
// The run (VerificacaoProducao::Executar) is set against a floor measured in the same process on
// the same base: the records of the competence read one by one with their patients (the SELECT the
// rules read a record with: TB_ATENDIMENTO left join TB_PACIENTE by key) and one status update
// written per record, with prepared statements, in one transaction that is rolled back. Whatever
// the rules add must stay within 3 times that floor (target), or the program ends with 1.
//
// Memory: the peak resident size is reset before the run (/proc/self/clear_refs) and read when the
// run has judged half of the records and when it has judged them all. Judging the second half must
// not make the process grow beyond a small slack: the records are written as they are judged, and
// nothing but the reference sets of the run should be kept. The floor's figures are printed next
// to them, so that the engine's own page cache is told apart from what the run keeps.
//
// The sizes come from the variables of BaseRealista.h (QIRO_BENCH_ATENDIMENTOS, QIRO_BENCH_PACIENTES,
// QIRO_BENCH_PROCEDIMENTOS, QIRO_BENCH_CIDS_POR_PROCEDIMENTO); the base always holds one
// competence. QIRO_BENCH_CONSOLIDADOS sets the consolidated share (30 per cent). QIRO_BENCH_CACHE
// keeps the generated base.

#include "BaseRealista.h"
#include "Medicao.h"
#include "consistency/VerificacaoProducao.h"
#include "data/Query.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

constexpr double kAlvoRazao = 3.0;
// What judging the second half of the records may add to the peak resident size: allocator and
// engine noise, not a copy of the records.
constexpr double kFolgaMemoriaMb = 16.0;

// --- the floor ---

const QString kLerRegistro = QStringLiteral(
    "SELECT A.*, P.NO_PACIENTE, P.DT_NASCIMENTO, P.TP_SEXO, P.DS_COMPLEMENTO, P.CO_MUNICIPIO AS MUNICIPIO_PACIENTE,"
    " P.SG_UF FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
    " WHERE A.SQ_ATENDIMENTO = :SEQ");

struct Piso
{
    double ms = 0;
    qint64 registros = 0, comPaciente = 0;
    Memoria memoria;
};

// Every record of the competence read with its patient and its status written, in one transaction
// rolled back at the end: the least a verification must do.
Piso medirPiso(db::Connection& principal, const QString& competencia)
{
    Piso p;
    p.memoria.comecar();
    QElapsedTimer relogio;
    relogio.start();
    db::Transaction transacao(principal);
    db::Query selecionar(principal, transacao,
                         QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT ORDER BY SQ_ATENDIMENTO"));
    selecionar.bind(QStringLiteral("CMPT"), competencia);
    std::vector<qint64> registros;
    for (const db::Row& l : selecionar.fetchAll())
        registros.push_back(l.at(0).toInt());
    db::Query ler(principal, transacao, kLerRegistro);
    db::Query situacao(principal, transacao, QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = :ST WHERE SQ_ATENDIMENTO = :SEQ"));
    const qint64 total = qint64(registros.size());
    for (const qint64 sq : registros) {
        ler.bind(QStringLiteral("SEQ"), sq);
        const std::optional<db::Row> linha = ler.fetchOne();
        if (!linha)
            continue;
        // A value of the record and one of its patient are read, as the rules read them.
        const bool temPaciente = !(*linha)["NO_PACIENTE"].isNull();
        p.comPaciente += temPaciente;
        situacao.bind({{QStringLiteral("ST"), (*linha)["TP_ATENDIMENTO"].toString() == u"C" ? QStringLiteral("2") : QStringLiteral("1")},
                       {QStringLiteral("SEQ"), sq}});
        situacao.execute();
        p.memoria.marcar(++p.registros, total);
    }
    transacao.rollback();
    p.ms = ms(relogio);
    return p;
}

void planos(db::Connection& principal)
{
    const QStringList consultas = {
        kLerRegistro,
        QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = :ST WHERE SQ_ATENDIMENTO = :SEQ"),
        QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO IN (SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT)"),
        // The rules' searches of other records of the same patient.
        QStringLiteral("SELECT FIRST 1 1 FROM TB_ATENDIMENTO WHERE NU_PRONTUARIO = :PRONT AND CO_PROCEDIMENTO = :PROC"
                       " AND CO_FONTE_REMUNERACAO IS NOT DISTINCT FROM :FONTE AND CO_MODALIDADE = '01'"
                       " AND SQ_ATENDIMENTO <> :SEQ AND DT_ADMISSAO = :ADM"),
        QStringLiteral("SELECT FIRST 2 DT_ADMISSAO, DT_SAIDA FROM TB_ATENDIMENTO WHERE NU_PRONTUARIO = :PRONT AND CO_PROCEDIMENTO = :PROC"
                       " AND CO_MODALIDADE = '02' AND ((:ADM < DT_SAIDA AND DT_ADMISSAO < :SAI) OR (DT_ADMISSAO = :ADM AND DT_SAIDA = :SAI))"
                       " ORDER BY DT_ADMISSAO, DT_SAIDA"),
    };
    ImprimirPlanos(principal, "Planos das instruções por registro:", consultas);
}

int executar()
{
    const OpcoesBase opcoes = OpcoesUmaCompetencia();
    std::printf("Base: %s\n", qPrintable(opcoes.descricao()));
    std::fflush(stdout);
    BaseRealista base(opcoes);
    std::printf("  %s em %.1f s\n", base.copiadaDoCache() ? "copiada do cache" : "gerada", base.segundos());

    const PlanoBase plano = PlanoBaseRealista(opcoes);
    const QString competencia = plano.ultimaCompetencia();
    auto principal = base.openMain();
    auto tabs = base.openReference();

    const qint64 noBanco = principal->selectValue(QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C"),
                                                  {{QStringLiteral("C"), competencia}}).toInt();
    const qint64 individuais = principal->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C AND TP_ATENDIMENTO = 'I'"),
        {{QStringLiteral("C"), competencia}}).toInt();
    const qint64 pacientesDistintos = principal->selectValue(
        QStringLiteral("SELECT COUNT(DISTINCT NU_PRONTUARIO) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C"),
        {{QStringLiteral("C"), competencia}}).toInt();
    const qint64 errosAntes = principal->selectValue(QStringLiteral("SELECT COUNT(*) FROM TB_CONSISTENCIA")).toInt();
    principal->transaction().commit();
    std::printf("Competência %s: %lld registros (%lld individuais, %.0f%%), %lld pacientes distintos, %lld linhas de erro antes\n",
                qPrintable(competencia), noBanco, individuais, noBanco ? 100.0 * double(individuais) / double(noBanco) : 0.0,
                pacientesDistintos, errosAntes);
    planos(*principal);
    std::fflush(stdout);

    // The floor twice, the faster kept: the first also brings the pages into the engine's cache.
    Piso piso = medirPiso(*principal, competencia);
    const Piso segundo = medirPiso(*principal, competencia);
    std::printf("\nPiso: %.0f ms e %.0f ms (%lld registros, %lld com paciente)\n", piso.ms, segundo.ms, piso.registros,
                piso.comPaciente);
    if (segundo.ms < piso.ms)
        piso = segundo;
    std::fflush(stdout);

    // The run itself, committed: the base is a copy of its own.
    VerificacaoProducao verificacao(*principal, *tabs, {plano.estabelecimento, QDate::currentDate()});
    Memoria memoria;
    qint64 total = 0, linhasMemo = 0;
    AcompanhamentoVerificacao acompanhamento;
    acompanhamento.registrar = [&](const QString&) { ++linhasMemo; };
    acompanhamento.definirTotal = [&](qint64 n) { total = n; };
    acompanhamento.avancar = [&](qint64 feitos) { memoria.marcar(feitos, total); };
    memoria.comecar();
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoVerificacao r = verificacao.Executar(competencia, ModoVerificacao::Todos, acompanhamento);
    const double tempo = ms(relogio);
    const qint64 errosDepois = principal->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM TB_CONSISTENCIA C JOIN TB_ATENDIMENTO A ON A.SQ_ATENDIMENTO = C.SQ_ATENDIMENTO"
                       " WHERE A.DT_CMPT = :C"), {{QStringLiteral("C"), competencia}}).toInt();
    const qint64 pendentes = principal->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C AND ST_ATENDIMENTO NOT IN ('1', '2')"),
        {{QStringLiteral("C"), competencia}}).toInt();
    principal->transaction().commit();

    const double razao = piso.ms > 0 ? tempo / piso.ms : 0;
    std::printf("\nVerificação (Todos): situação %d%s\n", int(r.situacao),
                r.motivo.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + r.motivo + u')'));
    std::printf("  registros            %lld\n", r.total);
    std::printf("  com erro / sem erro  %lld / %lld (%lld linhas de erro gravadas; %lld registros sem situação)\n", r.comErro,
                r.semErro, errosDepois, pendentes);
    std::printf("  linhas do memo       %lld\n", linhasMemo);
    std::printf("  piso                 %.0f ms (%.3f ms por registro)\n", piso.ms, piso.registros ? piso.ms / double(piso.registros) : 0);
    std::printf("  verificação          %.0f ms (%.3f ms por registro)\n", tempo, r.total ? tempo / double(r.total) : 0);
    std::printf("  razão                %.2f (alvo <= %.0f)\n", razao, kAlvoRazao);
    std::printf("  memória (pico acima do início)  piso: %s em %lld, %s em %lld | verificação: %s em %lld, %s em %lld\n",
                qPrintable(mb(piso.memoria.metade)), piso.registros / 2, qPrintable(mb(piso.memoria.fim)), piso.registros,
                qPrintable(mb(memoria.metade)), total / 2, qPrintable(mb(memoria.fim)), total);

    bool ok = true;
    const bool concluida = r.situacao == ResultadoVerificacao::Concluida && r.total == noBanco && r.comErro + r.semErro == r.total
                           && pendentes == 0;
    std::printf("\n%s  a verificação julgou todos os %lld registros da competência\n", concluida ? "PASS" : "FAIL", noBanco);
    ok = ok && concluida;
    const bool rapida = concluida && razao <= kAlvoRazao;
    std::printf("%s  verificação / piso = %.2f (alvo <= %.0f)\n", rapida ? "PASS" : "FAIL", razao, kAlvoRazao);
    ok = ok && rapida;
    const double segundaMetade = memoria.fim - memoria.metade;
    const bool memoriaOk = memoria.metade >= 0 && memoria.fim >= 0 && segundaMetade <= kFolgaMemoriaMb;
    std::printf("%s  memória: a segunda metade dos registros acrescentou %s ao pico (folga %.0f MB)\n", memoriaOk ? "PASS" : "FAIL",
                qPrintable(mb(segundaMetade)), kFolgaMemoriaMb);
    ok = ok && memoriaOk;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return executar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 2;
    }
}
