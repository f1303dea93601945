// Builds (or copies from QIRO_BENCH_CACHE) the installation of realistic size of BaseRealista.h,
// prints how long that took and the rows of every table, then asks the validity questions of the
// care-record entry in the latest competence and prints the time per call: a question that reads
// more than an index range shows up here long before it costs a user the 50 ms of a field rule.
// Each question's median and worst call must stay under 5 ms (PASS/FAIL; the program ends with 1
// when one does not). QIRO_BENCH_CHAMADAS sets the calls per question (2,000 by default).

#include "BaseRealista.h"
#include "data/NamedParameters.h"
#include "rules/UFuncoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

int chamadas()
{
    bool ok = false;
    const int n = qEnvironmentVariable("QIRO_BENCH_CHAMADAS").toInt(&ok);
    return ok && n > 0 ? n : 2000;
}

void contarLinhas(db::Connection& c, const char* banco)
{
    std::printf("\n%s\n", banco);
    const std::vector<db::Row> tabelas = c.select(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
        " AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME"));
    for (const db::Row& t : tabelas) {
        const QString nome = t.at(0).toString();
        if (!db::isPlainIdentifier(nome))
            continue;
        const qint64 n = c.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(nome)).toInt();
        std::printf("  %-30s %10lld\n", qPrintable(nome), n);
    }
    c.transaction().commit();
}

struct Pergunta
{
    const char* nome;
    std::function<bool(int)> fazer;
};

// A validity question is asked for every field of a record as it is typed and for every record of
// a consistency run: one of them must never cost a user a noticeable pause.
constexpr double limiteMs = 5.0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const OpcoesBase opcoes = OpcoesBase::doAmbiente();
    std::printf("%s\n", qPrintable(opcoes.descricao()));
    BaseRealista base(opcoes);
    std::printf("%s em %.1f s%s\n", base.copiadaDoCache() ? "copiada do cache" : "gerada", base.segundos(),
                base.pastaCache().isEmpty() ? " (QIRO_BENCH_CACHE não definido: nada guardado)" : "");

    auto referencia = base.openReference();
    auto principalAberto = base.openMain();
    db::Connection& tabs = *referencia;
    db::Connection& principal = *principalAberto;
    contarLinhas(tabs, "QIRO01TABS.FDB");
    contarLinhas(principal, "QIRO01.FDB");

    // Keys that vary from call to call, taken from what the generator put in the tables.
    const PlanoBase plano = PlanoBaseRealista(opcoes);
    const QString cmpt = plano.ultimaCompetencia();
    std::vector<const ProcedimentoGerado*> todos, comCids, semCids, grupo02, foraDo02;
    const ProcedimentoGerado* maisCids = nullptr;
    for (const ProcedimentoGerado& p : plano.procedimentos) {
        todos.push_back(&p);
        (p.quantidadeCids > 0 ? comCids : semCids).push_back(&p);
        (p.codigo.startsWith(QStringLiteral("02")) ? grupo02 : foraDo02).push_back(&p);
        if (!maisCids || p.quantidadeCids > maisCids->quantidadeCids)
            maisCids = &p;
    }
    auto de = [](const std::vector<const ProcedimentoGerado*>& v, int i) { return v[size_t(i * 7919) % v.size()]; };
    // A principal CID listed for the procedure.
    auto listado = [&](const ProcedimentoGerado& p, int i) {
        int k = i % p.quantidadeCids;
        if (!ProcedimentoGerado::cidPrincipal(k))
            --k;
        return plano.cidListado(p, k);
    };
    // A CID the procedure does not list: just past the end of its range.
    const QString naoListado = plano.cidListado(*maisCids, maisCids->quantidadeCids);

    UFuncoes::Consultas consultas(tabs, principal);
    QString zyv;
    const std::vector<Pergunta> perguntas = {
        {"LocalizarProcedimento (código inteiro)", [&](int i) { return consultas.LocalizarProcedimento(de(todos, i)->codigo, zyv); }},
        {"LocalizarProcedimento (seis dígitos)",
         [&](int i) { return consultas.LocalizarProcedimento(de(todos, i)->codigo.left(6), zyv); }},
        {"ProcedimentoCompativelCid (CID listado)",
         [&](int i) { const auto* p = de(comCids, i); return consultas.ProcedimentoCompativelCid(p->codigo, listado(*p, i), "S", cmpt); }},
        {"ProcedimentoCompativelCid (não listado, maior lista)",
         [&](int) { return consultas.ProcedimentoCompativelCid(maisCids->codigo, naoListado, "S", cmpt); }},
        {"ProcedimentoCompativelCid (sem lista)",
         [&](int i) { return consultas.ProcedimentoCompativelCid(de(semCids, i)->codigo, plano.cids.at(i % plano.cids.size()), "S", cmpt); }},
        {"ProcedimentoCompativelCid (CID vazio)",
         [&](int i) { return consultas.ProcedimentoCompativelCid(de(todos, i)->codigo, {}, "S", cmpt); }},
        {"ProcedimentoCompativelModalidade",
         [&](int i) { return consultas.ProcedimentoCompativelModalidade(de(todos, i)->codigo, i % 2 ? "01" : "02", cmpt); }},
        {"ProcedimentoCompativelRegistro (01)",
         [&](int i) { return consultas.ProcedimentoCompativelRegistro(de(todos, i)->codigo, "01"); }},
        {"ProcedimentoCompativelDetalhe (048)",
         [&](int i) { return consultas.ProcedimentoCompativelDetalhe(de(grupo02, i)->codigo, cmpt, "048"); }},
        {"ProcedimentoCompativelSexo",
         [&](int i) { return consultas.ProcedimentoCompativelSexo(de(todos, i)->codigo, cmpt, i % 2 ? "F" : "M"); }},
        {"ExisteRegistro TB_CID",
         [&](int i) { return consultas.ExisteRegistro("TB_CID", "CO_CID", plano.cids.at((i * 131) % plano.cids.size())); }},
        // The same questions where the answer is not the usual one, or about an older month: a
        // question that finds nothing must not read more to be sure of it.
        {"LocalizarProcedimento (código inexistente)",
         [&](int i) { return consultas.LocalizarProcedimento(QStringLiteral("09%1").arg(i % 100000000, 8, 10, QLatin1Char('0')), zyv); }},
        {"ProcedimentoCompativelSexo (primeira competência)",
         [&](int i) { return consultas.ProcedimentoCompativelSexo(de(todos, i)->codigo, plano.competencias.first(), i % 2 ? "F" : "M"); }},
        {"ProcedimentoCompativelSexo (competência sem tabela)",
         [&](int i) { return consultas.ProcedimentoCompativelSexo(de(todos, i)->codigo, QStringLiteral("209912"), "M"); }},
        {"ProcedimentoCompativelModalidade (primeira competência)",
         [&](int i) { return consultas.ProcedimentoCompativelModalidade(de(todos, i)->codigo, i % 2 ? "01" : "02", plano.competencias.first()); }},
        {"ProcedimentoCompativelRegistro (02, 03, 06)",
         [&](int i) { return consultas.ProcedimentoCompativelRegistro(de(todos, i)->codigo, QStringList{"02", "03", "06"}.at(i % 3)); }},
        {"ProcedimentoCompativelDetalhe (048, fora do grupo 02)",
         [&](int i) { return consultas.ProcedimentoCompativelDetalhe(de(foraDo02, i)->codigo, cmpt, "048"); }},
        {"ProcedimentoCompativelCid (CID vazio, primeira competência)",
         [&](int i) { return consultas.ProcedimentoCompativelCid(de(todos, i)->codigo, {}, "S", plano.competencias.first()); }},
        {"ExisteProcedimentoGenerico (genérico)",
         [&](int i) { return consultas.ExisteProcedimentoGenerico(plano.genericos.at(i % plano.genericos.size())); }},
        {"ExisteProcedimentoGenerico (procedimento da tabela)",
         [&](int i) { return consultas.ExisteProcedimentoGenerico(de(todos, i)->codigo); }},
    };

    const int n = chamadas();
    std::printf("\nperguntas na competência %s (%d chamadas cada, preparadas antes de medir; limite %.0f ms)\n", qPrintable(cmpt),
                n, limiteMs);
    std::printf("  %-58s %10s %10s %10s %12s\n", "pergunta", "média", "mediana", "pior", "verdadeiras");
    double piorDeTodas = 0;
    int falhas = 0;
    std::vector<double> tempos(static_cast<size_t>(n));
    for (const Pergunta& p : perguntas) {
        p.fazer(0);
        double soma = 0;
        int verdadeiras = 0;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            verdadeiras += p.fazer(i) ? 1 : 0;
            tempos[size_t(i)] = double(relogio.nsecsElapsed()) / 1000.0;
            soma += tempos[size_t(i)];
        }
        std::sort(tempos.begin(), tempos.end());
        const double mediana = tempos[size_t(n) / 2], pior = tempos.back();
        piorDeTodas = std::max(piorDeTodas, pior);
        const bool passa = mediana < limiteMs * 1000 && pior < limiteMs * 1000;
        falhas += passa ? 0 : 1;
        std::printf("  %-58s %7.1f µs %7.1f µs %7.1f µs %7d/%d %s\n", p.nome, soma / n, mediana, pior, verdadeiras, n,
                    passa ? "PASS" : "FAIL");
    }
    std::printf("\npior chamada: %.2f ms (limite por pergunta %.0f ms; uma regra de campo tem 50 ms para todas as suas perguntas)\n",
                piorDeTodas / 1000.0, limiteMs);
    return falhas == 0 ? 0 : 1;
}

