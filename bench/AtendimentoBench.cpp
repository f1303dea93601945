// The care-record entry over an installation of realistic size (BaseRealista.h), in its latest
// competence, with the values a user types there: procedures of the table with the CIDs they list,
// prontuários of stored patients, payment sources, operators, municipalities and CEPs of the
// reference tables, ambulatory, hospital and childbirth records.
//
// - every rule run when a field of the individual or consolidated entry page is left: 50 ms each,
//   at the median and at the worst call;
// - the save of a new record (its checks, the patient, the record and its DNVs in one transaction),
//   individual and consolidated: 50 ms;
// - the search page: from "Pesquisar" until the grid holds its first rows (the cells of the first
//   30 read as a grid paints them) and the count label has its number: 300 ms. The grid must hold a
//   batch, not every row found.
//
// Each measure prints its first call (statements prepared then), its median and its worst, and
// PASS or FAIL against its target; the program ends with 1 when any target failed.
// QIRO_BENCH_CHAMADAS sets the calls of each field rule (200), QIRO_BENCH_GRAVACOES the saves of
// each kind (100), QIRO_BENCH_PESQUISAS the runs of each search (10); the sizes of the base come
// from the variables of BaseRealista.h, and QIRO_BENCH_CACHE keeps the generated base.

#include "BaseRealista.h"
#include "care/Atendimento.h"
#include "care/AtendimentoConsolidado.h"
#include "care/CadastroAtendimento.h"
#include "care/PesquisaAtendimento.h"
#include "editing/QueryModel.h"
#include "rules/UFuncoes.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

// Median and worst call of each field rule must both stay strictly below this many milliseconds,
// as dentroDoAlvo checks.
constexpr double kAlvoRegra = 50;
constexpr double kAlvoGravacao = 50;
constexpr double kAlvoPesquisa = 300;
// Rows whose cells pintarPrimeirasLinhas reads. A grid holding fewer rows is read only up to its
// own count.
constexpr int kLinhasVisiveis = 30;
// Width the measure names are padded to, so that the number columns of secao's header and
// relatar's lines line up.
constexpr int kLarguraNome = 66;

// Reads a positive count from the environment. An unset, unparsable, zero or negative value gives
// `padrao`: "abc" or "0" for QIRO_BENCH_CHAMADAS both give 200.
int doAmbiente(const char* nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariable(nome).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

// --- timing ---

template <typename F>
double cronometrar(F&& f)
{
    QElapsedTimer relogio;
    relogio.start();
    f();
    // Elapsed nanoseconds over 1e6 give milliseconds with a fraction: 2,500,000 ns becomes 2.5 ms.
    return double(relogio.nsecsElapsed()) / 1e6;
}

// One line of the report and one entry of the final verdict: the times of every call in call
// order, plus what went wrong along the way.
struct Medida
{
    QString nome;
    double alvo = 0; // ms; 0: shown for the breakdown only
    // Milliseconds per call in the order they ran, so front() is the first call, the one that
    // prepared the statements.
    std::vector<double> tempos;
    int comAviso = 0;   // calls whose answer carried a warning (or a save that did not store)
    QString observacao; // the first such warning, or anything else worth a line
    bool defeito = false; // a wrong result: a failure whatever the time
};

// Takes the vector by value so the sort leaves the caller's call order intact. Four times {1, 2,
// 3, 10} give (2 + 3) / 2 = 2.5; five give the third smallest.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A defect fails whatever the times. A measure with no target passes. Otherwise both the median
// and the worst call must be strictly below the target, and a measure with no times fails.
bool dentroDoAlvo(const Medida& m)
{
    if (m.defeito)
        return false;
    if (m.alvo <= 0)
        return true;
    return !m.tempos.empty() && mediana(m.tempos) < m.alvo && *std::max_element(m.tempos.begin(), m.tempos.end()) < m.alvo;
}

// Every reported measure, appended by relatar, which main walks at the end to list failures and
// choose the exit code.
std::vector<Medida> medidas;

// Prints a section title and the column header that relatar's rows follow.
void secao(const char* titulo)
{
    std::printf("\n%s\n", titulo);
    std::printf("  %s %5s %9s %9s %9s %7s\n", qPrintable(QStringLiteral("medida").leftJustified(kLarguraNome)), "n",
                "1ª (ms)", "mediana", "pior", "alvo");
}

// Prints one row and then records the measure in `medidas`. Every measure that should count toward
// the exit code must pass through here.
void relatar(const Medida& m)
{
    const double med = mediana(m.tempos);
    const double pior = m.tempos.empty() ? 0 : *std::max_element(m.tempos.begin(), m.tempos.end());
    const double primeira = m.tempos.empty() ? 0 : m.tempos.front();
    QString resultado;
    // PASS or FAIL appears only for measures with a target or a defect. Breakdown-only measures
    // leave the column blank.
    if (m.alvo > 0 || m.defeito)
        resultado = dentroDoAlvo(m) ? QStringLiteral("PASS") : QStringLiteral("FAIL");
    const QString alvo = m.alvo > 0 ? QStringLiteral("< %1").arg(m.alvo) : QStringLiteral("-");
    std::printf("  %s %5zu %9.2f %9.2f %9.2f %7s  %s", qPrintable(m.nome.leftJustified(kLarguraNome)), m.tempos.size(), primeira, med, pior,
                qPrintable(alvo), qPrintable(resultado));
    // The count of warned calls and the first warning take precedence. A plain observation, such
    // as a search's counts, shows only when no call was warned.
    if (m.comAviso > 0)
        std::printf("  (%d com aviso: %s)", m.comAviso, qPrintable(m.observacao));
    else if (!m.observacao.isEmpty())
        std::printf("  (%s)", qPrintable(m.observacao));
    std::printf("\n");
    // Flushes each line so progress is visible while later, slower sections still run.
    std::fflush(stdout);
    medidas.push_back(m);
}

// --- values from the generated installation ---

struct CepGerado
{
    QString cep, municipio, uf;
};

struct Operadora
{
    QString registro, cnpj;
};

// Formats a date as the pages type it: two-digit day, two-digit month and four-digit year,
// separated by slashes.
QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Draws the values a user would type, from the generated plan and from the reference and main
// tables. All random picks come from one seeded generator, so the same base and the same order of
// calls give the same values on every run.
class Valores
{
public:
    // Sorts the plan's procedures into the lists the measures draw from, and loads the reference
    // codes and a few stored patients and records. It throws when any list a measure draws from is
    // empty, because `um` on an empty list would index element 0 of nothing.
    Valores(const PlanoBase& plano, const OpcoesBase& opcoes, db::Connection& tabs, db::Connection& principal)
        : plano_(plano), opcoes_(opcoes), sorteio_(20261213)
    {
        // A procedure can land in several lists at once, for example both consolidados and
        // comCids. The pointers refer into plano.procedimentos, so the plan must outlive this
        // object.
        for (const ProcedimentoGerado& p : plano.procedimentos) {
            todos.push_back(&p);
            if (p.parto)
                partos.push_back(&p);
            else if (p.hospitalar)
                hospitalares.push_back(&p);
            // An individual ambulatory record needs an individual instrument.
            if (p.ambulatorial && !p.parto && (p.registros.contains(QStringLiteral("02")) || p.registros.contains(QStringLiteral("06"))))
                ambulatoriais.push_back(&p);
            if (p.consolidado())
                consolidados.push_back(&p);
            if (p.quantidadeCids > 0) {
                comCids.push_back(&p);
                if (!p.codigo.startsWith(QStringLiteral("02")))
                    comCidsForaDo02.push_back(&p);
            } else if (!p.codigo.startsWith(QStringLiteral("02"))) {
                semCids.push_back(&p);
            }
            if (p.codigo.startsWith(QStringLiteral("02")))
                grupo02.push_back(&p);
            // Outside group 02 a blank main CID is judged by the procedure's CID list.
            if (!p.codigo.startsWith(QStringLiteral("02")) && (!maisCids || p.quantidadeCids > maisCids->quantidadeCids))
                maisCids = &p;
        }
        competencia = plano.ultimaCompetencia();
        // The competence is a yyyyMM string. Appending "01" and parsing as yyyyMMdd gives the
        // first day of that month.
        inicio = QDate::fromString(competencia + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
        // The month is being typed in the first days of the next one.
        hoje = inicio.addMonths(1).addDays(4);

        // Codes are trimmed because the table columns may come back padded, and the rules compare
        // them as typed.
        for (const db::Row& r : tabs.select(QStringLiteral("SELECT CO_CEP, CO_MUNICIPIO, SG_UF FROM TB_CEP")))
            ceps.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed()});
        for (const db::Row& r : tabs.select(QStringLiteral("SELECT CO_MUNICIPIO FROM TB_MUNICIPIO")))
            municipios << r.at(0).toString().trimmed();
        for (const db::Row& r : tabs.select(QStringLiteral("SELECT CO_OPERADORA, NU_CNPJ FROM TB_OPERADORA")))
            operadoras.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed()});
        for (const db::Row& r : tabs.select(QStringLiteral("SELECT CO_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA")))
            motivos << r.at(0).toString().trimmed();
        for (const db::Row& r : tabs.select(QStringLiteral("SELECT CO_FONTE_REMUNERACAO FROM TB_FONTE_REMUNERACAO")))
            fontes << r.at(0).toString().trimmed();
        // Closes the reference connection's transaction opened by the reads above before the
        // measures start.
        tabs.transaction().commit();
        // Caps the QEV sample at 5000 values, enough for SairQev to draw from.
        for (const db::Row& r : principal.select(QStringLiteral("SELECT FIRST 5000 NU_QEV FROM TB_PACIENTE WHERE NU_QEV IS NOT NULL")))
            qevs << r.at(0).toString().trimmed();
        // A patient with records and a record of the middle of the table, for the searches by them.
        const qint64 individuais = principal.selectValue(QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE TP_ATENDIMENTO = 'I'")).toInt();
        if (const std::optional<db::Row> r = principal.selectOne(
                QStringLiteral("SELECT FIRST 1 SKIP :METADE SQ_ATENDIMENTO, NU_PRONTUARIO FROM TB_ATENDIMENTO WHERE TP_ATENDIMENTO = 'I'"
                               " ORDER BY SQ_ATENDIMENTO"),
                {{QStringLiteral("METADE"), individuais / 2}})) {
            numeroAtendido = r->at(0).toString();
            // Round-trips through a number to drop leading zeros, as prontuarioDigitado does, so
            // the search gets the value a user types.
            prontuarioAtendido = QString::number(r->at(1).toString().toLongLong());
        }
        principal.transaction().commit();
        if (ceps.empty() || municipios.isEmpty() || operadoras.empty() || motivos.isEmpty() || fontes.isEmpty() || qevs.isEmpty()
            || ambulatoriais.empty() || hospitalares.empty() || partos.empty() || consolidados.empty() || comCidsForaDo02.empty()
            || semCids.empty() || grupo02.empty())
            throw std::runtime_error("a base gerada não tem os valores que o benchmark usa");
    }

    // A draw in 0..n-1. For n of 0 or 1 it returns 0 without touching the generator.
    int ate(int n) { return n <= 1 ? 0 : int(sorteio_() % unsigned(n)); }
    // Any element of a list. The list must be non-empty, which the constructor's check ensures for
    // every list it names.
    template <typename Lista>
    const auto& um(const Lista& lista) { return lista[ate(int(lista.size()))]; }

    // A principal CID listed for the procedure in every competence; a common one when it lists none.
    QString cidPrincipal(const ProcedimentoGerado& p)
    {
        // With no listed CIDs, any CID of the plan will do.
        if (p.quantidadeCids == 0)
            return plano_.cids.at(ate(int(plano_.cids.size())));
        // Draws a slot of the procedure's list. When that slot is not one flagged as principal, it
        // takes the slot before it.
        int i = ate(p.quantidadeCids);
        if (!ProcedimentoGerado::cidPrincipal(i))
            --i;
        return plano_.cidListado(p, i);
    }
    QString cidQualquer() { return plano_.cids.at(ate(int(plano_.cids.size()))); }
    // A stored prontuário: that of generated patient number 0..pacientes-1.
    QString prontuarioArmazenado() { return ProntuarioGerado(ate(opcoes_.pacientes)); }
    // As typed: the number without the zeros the field adds.
    QString prontuarioDigitado() { return QString::number(prontuarioArmazenado().toLongLong()); }
    // Prontuários no generated patient holds: the generated ones step by three from 104729.
    QString prontuarioNovo() { return QString::number(104729 + 3LL * opcoes_.pacientes + 3LL * ++novos_ + 1); }
    // A random day of the competence month, from its first day to its last.
    QDate diaDoMes() { return inicio.addDays(ate(inicio.daysInMonth())); }
    const CepGerado& cep() { return um(ceps); }

    // A patient not yet stored, with a new prontuário and a CEP, municipality and UF taken from
    // one row of TB_CEP so they agree. The values fill DadosPaciente in its field order, and the
    // empty braces leave those fields blank.
    DadosPaciente pacienteNovo(const QString& sexo, int idadeMinima, int idadeMaxima)
    {
        static const QStringList femininos = {"MARIA", "ANA", "FRANCISCA", "JULIANA", "PATRICIA", "ALINE"};
        static const QStringList masculinos = {"JOSE", "JOAO", "ANTONIO", "CARLOS", "PAULO", "LUCAS"};
        static const QStringList sobrenomes = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "CONCEICAO", "DAVILA"};
        // "F" or "M" forces the sex; anything else, the procedure's blank sex included, flips a
        // coin.
        const bool feminino = sexo == u"F" || (sexo != u"M" && ate(2) == 0);
        const CepGerado& c = cep();
        // Age is inclusive of both bounds: 0 to 90 draws from 91 ages.
        const int idade = idadeMinima + ate(idadeMaxima - idadeMinima + 1);
        return {prontuarioNovo(),
                {},
                um(feminino ? femininos : masculinos) + u' ' + um(sobrenomes) + u' ' + um(sobrenomes),
                data(inicio.addYears(-idade).addDays(-ate(365))),
                feminino ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"),
                QStringLiteral("RUA DAS FLORES"),
                QString::number(1 + ate(2000)),
                {},
                c.cep,
                c.municipio,
                c.uf};
    }

    const PlanoBase& plano_;
    const OpcoesBase& opcoes_;
    // Seeded with a fixed value in the constructor, so the sequence of draws repeats between runs.
    std::mt19937 sorteio_;
    // Count of new prontuários handed out, so that prontuarioNovo never returns the same number
    // twice.
    int novos_ = 0;

    std::vector<const ProcedimentoGerado*> todos, ambulatoriais, hospitalares, partos, consolidados, comCids,
        comCidsForaDo02, semCids, grupo02;
    const ProcedimentoGerado* maisCids = nullptr;
    QString competencia;
    QDate inicio, hoje;
    std::vector<CepGerado> ceps;
    QStringList municipios, motivos, fontes, qevs;
    // The middle individual record's number and its patient's prontuário without leading zeros,
    // used by the search cases. Both are empty when no individual record exists.
    QString numeroAtendido, prontuarioAtendido;
    std::vector<Operadora> operadoras;
};

// --- field rules ---

// Runs `n` calls of a rule: `preparar` sets up the page as the user left it (not timed), `sair` is
// the rule, timed; `achou`, when given, tells whether the rule found what it looks up, so that a
// lookup that found nothing is not taken for a fast one.
void medirRegra(const QString& nome, int n, const std::function<void(int)>& preparar, const std::function<RespostaCampo()>& sair,
                const std::function<bool()>& achou = {})
{
    // Each rule is measured with the same 50 ms target. The warning count and observation start
    // empty.
    Medida m{nome, kAlvoRegra, {}, 0, {}};
    for (int i = 0; i < n; ++i) {
        preparar(i);
        RespostaCampo r;
        // Only `sair` is timed. The page setup in `preparar` and the lookup check in `achou` stay
        // outside the clock.
        m.tempos.push_back(cronometrar([&] { r = sair(); }));
        if (!r.avisos.isEmpty()) {
            // Counts every warned call but keeps the text of only the first, joined on " / " when
            // it holds several.
            if (m.comAviso++ == 0)
                m.observacao = r.avisos.join(QStringLiteral(" / "));
        }
        // The first miss marks a defect and replaces the observation. Later misses change nothing,
        // and the measure then fails whatever its times.
        if (achou && !achou() && !m.defeito) {
            m.defeito = true;
            m.observacao = QStringLiteral("NÃO ACHOU O QUE PROCURA");
        }
    }
    relatar(m);
}

void regrasIndividuais(Valores& v, UFuncoes::Consultas& consultas, const ContextoAtendimento& contexto, int n)
{
    // One rules object serves every call of this section, so only the first call of each rule pays
    // for preparing its statements.
    RegrasAtendimento regras(consultas, contexto);
    DadosAtendimento a;
    // Starts each call from a blank record, as after "Novo", with a fresh admission day of the
    // competence.
    const auto novo = [&] {
        regras.Novo();
        a = DadosAtendimento{};
        a.admissao = data(v.diaDoMes());
    };
    // A table procedure the user typed or picked: the page knows its kind.
    const auto comProcedimento = [&](const ProcedimentoGerado& p) {
        a.procedimento = p.codigo;
        regras.ProcedimentoEscolhido(p.codigo, QStringLiteral("S"));
    };
    // An ambulatory record: discharged the day it was admitted, in the latest competence.
    const auto ambulatorio = [&](const ProcedimentoGerado& p) {
        comProcedimento(p);
        a.modalidade = QStringLiteral("01");
        a.saida = a.admissao;
    };

    secao("Regras de saída de campo: atendimento individual");
    // The header check gets a stored prontuário with its zeros as the field holds it; the next
    // case gets it as typed.
    medirRegra("SairCabecalho", n, [&](int) { novo(); a.paciente.prontuario = v.prontuarioArmazenado(); },
               [&] { return regras.SairCabecalho(a); });
    // The lookup counts as found when it filled in the patient's name.
    medirRegra("SairProntuario (paciente cadastrado)", n, [&](int) { novo(); a.paciente.prontuario = v.prontuarioDigitado(); },
               [&] { return regras.SairProntuario(a); }, [&] { return !a.paciente.nome.isEmpty(); });
    // A prontuário no generated patient holds, so the rule takes the path for an unknown patient.
    medirRegra("SairProntuario (prontuário novo)", n, [&](int) { novo(); a.paciente.prontuario = v.prontuarioNovo(); },
               [&] { return regras.SairProntuario(a); });
    medirRegra("SairAdmissao", n, [&](int) { novo(); }, [&] { return regras.SairAdmissao(a); });

    medirRegra("SairQev", n, [&](int) { novo(); a.paciente.qev = v.um(v.qevs); }, [&] { return regras.SairQev(a); });
    medirRegra("SairNome", n, [&](int) { novo(); a.paciente = v.pacienteNovo({}, 0, 90); }, [&] { return regras.SairNome(a); });
    medirRegra("SairNascimento", n, [&](int) { novo(); a.paciente = v.pacienteNovo({}, 0, 90); },
               [&] { return regras.SairNascimento(a); });
    medirRegra("SairLogradouro", n, [&](int) { novo(); a.paciente.logradouro = QStringLiteral("AV. SÃO JOÃO, Nº 10 - APTO 3"); },
               [&] { return regras.SairLogradouro(a); });
    // A known CEP must fill in the municipality; a blank one means the lookup missed.
    medirRegra("SairCep", n, [&](int) { novo(); a.paciente.cep = v.cep().cep; }, [&] { return regras.SairCep(a); },
               [&] { return !a.paciente.municipio.isEmpty(); });
    // A known municipality must fill in the UF.
    medirRegra("SairMunicipio", n, [&](int) { novo(); a.paciente.municipio = v.um(v.municipios); },
               [&] { return regras.SairMunicipio(a); }, [&] { return !a.paciente.uf.isEmpty(); });

    medirRegra("SairProcedimento (código da tabela)", n, [&](int) { novo(); a.procedimento = v.um(v.todos)->codigo; },
               [&] { return regras.SairProcedimento(a); });
    medirRegra("SairProcedimento (genérico)", n, [&](int) { novo(); a.procedimento = v.um(v.plano_.genericos); },
               [&] { return regras.SairProcedimento(a); });
    medirRegra("SairDescricaoGenerico (genérico descrito)", n,
               [&](int) { novo(); a.procedimento = v.um(v.plano_.genericos); a.descricaoGenerico = QStringLiteral("CURATIVO ESPECIAL"); },
               [&] { return regras.SairDescricaoGenerico(a); });
    medirRegra("SairDescricaoGenerico (procedimento da tabela)", n, [&](int) { novo(); a.procedimento = v.um(v.todos)->codigo; },
               [&] { return regras.SairDescricaoGenerico(a); });
    // Codes "1" and "2" come without a leading zero: i = 1 and 2 give "1", and i = 0, 3, 6 give
    // "2", so two calls in three get "1".
    medirRegra("SairModalidade", n, [&](int i) { novo(); a.modalidade = i % 3 ? QStringLiteral("1") : QStringLiteral("2"); },
               [&] { return regras.SairModalidade(a); });
    medirRegra("SairQuantidade", n, [&](int) { novo(); a.modalidade = QStringLiteral("01"); a.quantidade = QString::number(1 + v.ate(9)); },
               [&] { return regras.SairQuantidade(a); });

    // An ambulatory record whose main CID is one the procedure lists.
    medirRegra("SairCidPrincipal (CID listado)", n,
               [&](int) { novo(); const auto* p = v.um(v.comCids); ambulatorio(*p); a.cidPrincipal = v.cidPrincipal(*p); },
               [&] { return regras.SairCidPrincipal(a); });
    // Left empty, the rule asks whether the procedure requires a main CID in the discharge's competence.
    medirRegra("SairCidPrincipal (vazio, procedimento com CIDs)", n,
               [&](int) { novo(); ambulatorio(*v.um(v.comCidsForaDo02)); }, [&] { return regras.SairCidPrincipal(a); });
    medirRegra("SairCidPrincipal (vazio, procedimento sem CIDs)", n, [&](int) { novo(); ambulatorio(*v.um(v.semCids)); },
               [&] { return regras.SairCidPrincipal(a); });
    // Every procedure of group 02 is ambulatory here, and the rule's answer for it differs from
    // the other groups.
    medirRegra("SairCidPrincipal (vazio, grupo 02: detalhe 048)", n, [&](int) { novo(); ambulatorio(*v.um(v.grupo02)); },
               [&] { return regras.SairCidPrincipal(a); });
    // The procedure with the longest CID list outside group 02 is the worst case for checking a
    // blank main CID against that list.
    medirRegra(QStringLiteral("SairCidPrincipal (vazio, %1: %2 CIDs)").arg(v.maisCids->codigo).arg(v.maisCids->quantidadeCids), n,
               [&](int) { novo(); ambulatorio(*v.maisCids); }, [&] { return regras.SairCidPrincipal(a); });
    medirRegra("SairCidSecundario", n, [&](int) { novo(); a.cidSecundario = v.cidQualquer(); },
               [&] { return regras.SairCidSecundario(a); });

    // Cycles the sources without zero padding: i = 0 gives "1", i = 12 gives "13" and i = 13
    // starts over at "1". Discharge equals admission so the rule has a competence to judge by.
    medirRegra("SairFonte (01 a 13)", n,
               [&](int i) { novo(); a.fonte = QString::number(i % 13 + 1); a.saida = a.admissao; },
               [&] { return regras.SairFonte(a); });
    medirRegra("SairCnpjFonte (13, CNPJ do consórcio)", n,
               [&](int) { novo(); a.fonte = QStringLiteral("13"); a.cnpjFonte = v.um(v.operadoras).cnpj; },
               [&] { return regras.SairCnpjFonte(a); });
    medirRegra("SairTiss (01)", n, [&](int) { novo(); a.fonte = QStringLiteral("01"); a.tiss = QStringLiteral("123456789012"); },
               [&] { return regras.SairTiss(a); });
    // The operator's registration goes through toInt so its leading zeros drop, as a user types
    // it. The lookup counts as found when it filled in the operator's CNPJ.
    medirRegra("SairOperadora (01, registro ANS)", n,
               [&](int) { novo(); a.fonte = QStringLiteral("01"); a.operadora = QString::number(v.um(v.operadoras).registro.toInt()); },
               [&] { return regras.SairOperadora(a); }, [&] { return !a.cnpjOperadora.isEmpty(); });
    medirRegra("SairCnpjOperadora (01)", n,
               [&](int) { novo(); a.fonte = QStringLiteral("01"); a.cnpjOperadora = v.um(v.operadoras).cnpj; },
               [&] { return regras.SairCnpjOperadora(a); });
    medirRegra("SairBeneficiario (01)", n,
               [&](int) { novo(); a.fonte = QStringLiteral("01"); a.beneficiario = QStringLiteral("1234567890123456"); },
               [&] { return regras.SairBeneficiario(a); });

    // A hospital stay: a hospital procedure with modality 02, discharge on a day of the month,
    // admission 0 to 9 days earlier, and a new patient of the procedure's sex aged 1 to 90.
    const auto internacao = [&] {
        novo();
        const auto* p = v.um(v.hospitalares);
        comProcedimento(*p);
        a.modalidade = QStringLiteral("02");
        const QDate saida = v.diaDoMes();
        a.saida = data(saida);
        a.admissao = data(saida.addDays(-v.ate(10)));
        a.paciente = v.pacienteNovo(p->sexo, 1, 90);
    };
    medirRegra("SairSaida (internação)", n, [&](int) { internacao(); }, [&] { return regras.SairSaida(a); });
    medirRegra("SairDiasUti", n, [&](int) { internacao(); a.diasUti = QString::number(v.ate(10)); },
               [&] { return regras.SairDiasUti(a); });
    medirRegra("SairMotivoSaida", n, [&](int) { internacao(); a.motivoSaida = v.um(v.motivos); },
               [&] { return regras.SairMotivoSaida(a); });
    medirRegra("SairDocumentoObito (óbito 41)", n,
               [&](int) { internacao(); a.motivoSaida = QStringLiteral("41"); a.documentoObito = QStringLiteral("12345678901"); },
               [&] { return regras.SairDocumentoObito(a); });
}

void regrasConsolidadas(Valores& v, UFuncoes::Consultas& consultas, const ContextoAtendimento& contexto, int n)
{
    RegrasConsolidado regras(consultas, contexto);
    // The competence yyyyMM becomes MMyyyy, the order the consolidated page's field holds.
    const QString mesAno = v.competencia.mid(4, 2) + v.competencia.left(4);
    DadosConsolidado c;
    // A consolidated record as typed, filled in DadosConsolidado's field order: the competence, a
    // consolidated procedure, a quantity of 1 to 500, source 02 and a blank last field.
    const auto novo = [&] { c = {mesAno, v.um(v.consolidados)->codigo, QString::number(1 + v.ate(500)), QStringLiteral("02"), {}}; };

    secao("Regras de saída de campo: atendimento consolidado");
    medirRegra("SairCompetencia", n, [&](int) { novo(); }, [&] { return regras.SairCompetencia(c); });
    medirRegra("SairProcedimento (boletim consolidado)", n, [&](int) { novo(); }, [&] { return regras.SairProcedimento(c); });
    medirRegra("SairProcedimento (qualquer da tabela)", n, [&](int) { novo(); c.procedimento = v.um(v.todos)->codigo; },
               [&] { return regras.SairProcedimento(c); });
    medirRegra("SairQuantidade", n, [&](int) { novo(); }, [&] { return regras.SairQuantidade(c); });
    // Cycles "1" to "12" without padding: i = 11 gives "12" and i = 12 gives "1".
    medirRegra("SairFonte (01 a 12)", n, [&](int i) { novo(); c.fonte = QString::number(i % 12 + 1); },
               [&] { return regras.SairFonte(c); });
    medirRegra("SairOperadora (01)", n,
               [&](int) { novo(); c.fonte = QStringLiteral("01"); c.operadora = v.um(v.operadoras).registro; },
               [&] { return regras.SairOperadora(c); });
}

// --- saves ---

// A stored patient as the page shows it after the prontuário was typed; the first of `sexo`
// ("F", "M", else any) whose age in years lies between the bounds.
DadosPaciente pacienteArmazenado(Valores& v, UFuncoes::Consultas& consultas, const QString& sexo, int idadeMinima, int idadeMaxima)
{
    // Draws stored patients until one fits the sex and age. After more than 1000 misses it returns
    // the latest patient whatever it is, so the loop always ends.
    for (int tentativa = 0;; ++tentativa) {
        const std::optional<DadosPaciente> p = LerPaciente(consultas.Principal(), v.prontuarioArmazenado());
        // Each drawn prontuário belongs to a generated patient, so a miss means the base is not
        // the one the plan describes.
        if (!p)
            throw std::runtime_error("prontuário gerado sem paciente");
        const QDate nascimento = QDate::fromString(p->nascimento, QStringLiteral("dd/MM/yyyy"));
        // Age counts whole 365-day years up to the competence's first day, with leap days ignored.
        const int idade = int(nascimento.daysTo(v.inicio) / 365);
        // "F" matches any stored sex starting with F, such as "FEMININO"; a sex other than "F" or
        // "M" accepts anyone.
        const bool sexoOk = (sexo != u"F" && sexo != u"M") || p->sexo.startsWith(sexo);
        if ((sexoOk && idade >= idadeMinima && idade <= idadeMaxima) || tentativa > 1000)
            return *p;
    }
}

// The payment-source fields of an individual record: mostly the public system, also health plans
// (operator, TISS form, beneficiary), own plans and the public consortium.
void fonteIndividual(Valores& v, DadosAtendimento& a, int i)
{
    // The source follows i modulo 8: 0 is a health plan with all its fields, 1 is 06, 2 is 13, 3
    // is 03, and 4 to 7, half of all records, are 02. For example, i = 9 gives source 06.
    switch (i % 8) {
    case 0: {
        const Operadora& op = v.um(v.operadoras);
        a.fonte = QStringLiteral("01");
        a.operadora = op.registro;
        a.cnpjOperadora = op.cnpj;
        // The TISS number has 12 digits and the beneficiary number 16, since each random part
        // stays below 1e9 added to a base of that length.
        a.tiss = QString::number(100000000000LL + v.ate(1000000000));
        a.beneficiario = QString::number(1000000000000000LL + v.ate(1000000000));
        break;
    }
    case 1:
        a.fonte = QStringLiteral("06");
        a.cnpjOperadora = v.um(v.operadoras).cnpj;
        break;
    case 2:
        a.fonte = QStringLiteral("13");
        a.cnpjFonte = v.um(v.operadoras).cnpj;
        break;
    case 3: a.fonte = QStringLiteral("03"); break;
    default: a.fonte = QStringLiteral("02"); break;
    }
}

enum class TipoGravacao { AmbulatorialCadastrado, AmbulatorialNovo, Internacao, Parto };

// Builds a complete record of the chosen kind, the way a user fills the page before clicking
// "Gravar". `i` spreads the optional fields over the calls.
DadosAtendimento registroIndividual(Valores& v, UFuncoes::Consultas& consultas, TipoGravacao tipo, int i)
{
    DadosAtendimento a;
    const ProcedimentoGerado* p = nullptr;
    switch (tipo) {
    case TipoGravacao::AmbulatorialCadastrado:
    case TipoGravacao::AmbulatorialNovo: {
        p = v.um(v.ambulatoriais);
        // Only the new-patient kind uses pacienteNovo. The other kinds look up a stored patient,
        // which costs a read outside the timed part.
        a.paciente = tipo == TipoGravacao::AmbulatorialNovo ? v.pacienteNovo(p->sexo, 0, 90)
                                                            : pacienteArmazenado(v, consultas, p->sexo, 0, 95);
        a.admissao = data(v.diaDoMes());
        a.modalidade = QStringLiteral("01");
        a.quantidade = QString::number(1 + v.ate(3));
        break;
    }
    case TipoGravacao::Internacao:
    case TipoGravacao::Parto: {
        const bool parto = tipo == TipoGravacao::Parto;
        p = parto ? v.um(v.partos) : v.um(v.hospitalares);
        // Childbirth takes a stored female patient aged 14 to 45. A hospital stay takes a stored
        // patient of the procedure's sex aged 1 to 95.
        a.paciente = parto ? pacienteArmazenado(v, consultas, QStringLiteral("F"), 14, 45)
                           : pacienteArmazenado(v, consultas, p->sexo, 1, 95);
        const QDate saida = v.diaDoMes();
        // Admission falls 1 to 7 days before discharge, so every stay spans at least one night.
        a.admissao = data(saida.addDays(-1 - v.ate(7)));
        a.saida = data(saida);
        a.modalidade = QStringLiteral("02");
        a.quantidade = QStringLiteral("1");
        // Every tenth stay (i = 0, 10, 20…) has 2 ICU days; the others leave the field blank.
        a.diasUti = i % 10 == 0 ? QStringLiteral("2") : QString();
        a.motivoSaida = parto ? QStringLiteral("61") : QStringLiteral("12");
        if (parto) {
            // Each childbirth gets an 11-digit DNV, and every twentieth a second one.
            a.dnv[0] = QString::number(10000000000LL + v.ate(1000000000));
            if (i % 20 == 0)
                a.dnv[1] = QString::number(20000000000LL + v.ate(1000000000));
        }
        break;
    }
    }
    a.procedimento = p->codigo;
    a.cidPrincipal = v.cidPrincipal(*p);
    // Every fourth record (i = 0, 4, 8…) carries a secondary CID.
    if (i % 4 == 0)
        a.cidSecundario = v.cidQualquer();
    fonteIndividual(v, a, i);
    return a;
}

void gravacoes(Valores& v, db::Connection& principal, db::Connection& tabs, const ContextoAtendimento& contexto, int n)
{
    // One save page with its rules for every save, so statements are prepared once per measure
    // set, as in a window kept open.
    CadastroAtendimento cadastro(principal, tabs);
    RegrasAtendimento regras(cadastro.Consultas(), contexto);
    RegrasConsolidado consolidado(cadastro.Consultas(), contexto);

    secao("Gravar: verificações do registro e gravação de um registro novo");
    {
        // A valid ambulatory record for a stored patient. Any error it raises is counted as a
        // warning, with the first error list kept.
        Medida m{QStringLiteral("ValidarAtendimento (só as verificações, ambulatorial)"), kAlvoGravacao, {}, 0, {}};
        for (int i = 0; i < n; ++i) {
            DadosAtendimento a = registroIndividual(v, cadastro.Consultas(), TipoGravacao::AmbulatorialCadastrado, i);
            regras.Novo();
            ErrosAtendimento e;
            m.tempos.push_back(cronometrar([&] { e = regras.ValidarAtendimento(a); }));
            if (!e.vazia() && m.comAviso++ == 0)
                m.observacao = e.linhas.join(QStringLiteral(" / "));
        }
        relatar(m);
    }
    {
        // "Gravar" with the main CID left blank on a procedure that lists CIDs: the list of errors.
        Medida m{QStringLiteral("ValidarAtendimento (CID principal vazio, procedimento com CIDs)"), kAlvoGravacao, {}, 0, {}};
        for (int i = 0; i < n; ++i) {
            DadosAtendimento a = registroIndividual(v, cadastro.Consultas(), TipoGravacao::AmbulatorialCadastrado, i);
            // Every tenth call (i = 0, 10…) uses the procedure with the most CIDs; the others use
            // any procedure outside group 02 that lists CIDs.
            a.procedimento = (i % 10 == 0 ? v.maisCids : v.um(v.comCidsForaDo02))->codigo;
            a.cidPrincipal.clear();
            regras.Novo();
            ErrosAtendimento e;
            m.tempos.push_back(cronometrar([&] { e = regras.ValidarAtendimento(a); }));
            // Here the errors are the expected answer, so a record accepted without errors is what
            // gets counted.
            if (e.vazia() && m.comAviso++ == 0)
                m.observacao = QStringLiteral("aceito sem o CID principal");
        }
        relatar(m);
    }
    const std::pair<TipoGravacao, const char*> tipos[] = {
        {TipoGravacao::AmbulatorialCadastrado, "ambulatorial, paciente cadastrado"},
        {TipoGravacao::AmbulatorialNovo, "ambulatorial, paciente novo"},
        {TipoGravacao::Internacao, "internação, paciente cadastrado"},
        {TipoGravacao::Parto, "parto com DNV, paciente cadastrada"},
    };
    for (const auto& [tipo, nome] : tipos) {
        // Each kind of save is its own measure, with its own target check and line.
        Medida m{QStringLiteral("GravarIndividual (%1)").arg(QString::fromUtf8(nome)), kAlvoGravacao, {}, 0, {}};
        // GravarIndividual runs ValidarAtendimento first: the time is that of the click on "Gravar".
        for (int i = 0; i < n; ++i) {
            DadosAtendimento a = registroIndividual(v, cadastro.Consultas(), tipo, i);
            regras.Novo();
            ResultadoGravacao<CampoAtendimento> r;
            m.tempos.push_back(cronometrar([&] { r = cadastro.GravarIndividual(regras, a, 0); }));
            // Any save that did not reach Concluido is counted, and its error lines or, if none,
            // its warning text are kept.
            if (r.situacao != ResultadoGravacao<CampoAtendimento>::Concluido && m.comAviso++ == 0)
                m.observacao = r.erros.vazia() ? r.aviso.texto : r.erros.linhas.join(QStringLiteral(" / "));
        }
        relatar(m);
    }
    {
        const QString mesAno = v.competencia.mid(4, 2) + v.competencia.left(4);
        Medida m{QStringLiteral("GravarConsolidado (registro consolidado novo)"), kAlvoGravacao, {}, 0, {}};
        for (int i = 0; i < n; ++i) {
            // Each call saves a new consolidated record of a random consolidated procedure and a
            // quantity of 1 to 500 in the latest competence.
            DadosConsolidado c{mesAno, v.um(v.consolidados)->codigo, QString::number(1 + v.ate(500)), QStringLiteral("02"), {}};
            // Every fifth save (i = 0, 5…) uses a health plan, with the operator's stored
            // registration.
            if (i % 5 == 0) {
                c.fonte = QStringLiteral("01");
                c.operadora = v.um(v.operadoras).registro;
            }
            ResultadoGravacao<CampoConsolidado> r;
            m.tempos.push_back(cronometrar([&] { r = cadastro.GravarConsolidado(consolidado, c, 0); }));
            if (r.situacao != ResultadoGravacao<CampoConsolidado>::Concluido && m.comAviso++ == 0)
                m.observacao = r.erros.vazia() ? r.aviso.texto : r.erros.linhas.join(QStringLiteral(" / "));
        }
        relatar(m);
    }
}

// --- the search page ---

// What a grid shows of its first rows: every cell of the first `kLinhasVisiveis`.
void pintarPrimeirasLinhas(db::QueryModel& modelo)
{
    // Reads every cell of at most kLinhasVisiveis rows, so the timing includes whatever the model
    // fetches to paint them.
    const int linhas = std::min(kLinhasVisiveis, modelo.rowCount());
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < modelo.columnCount(); ++c)
            (void)modelo.data(modelo.index(r, c));
}

struct CasoPesquisa
{
    const char* nome;
    TipoAtendimento tipo;
    int criterio;
    QString valor;
};

void pesquisas(Valores& v, db::Connection& principal, db::Connection& tabs, int n)
{
    // The search criterion takes the competence as MM/yyyy, unlike the consolidated entry page.
    const QString mesAno = v.competencia.mid(4, 2) + QLatin1Char('/') + v.competencia.left(4);
    using I = CriterioIndividual;
    using C = CriterioConsolidado;
    const ProcedimentoGerado* procedimento = v.um(v.ambulatoriais);
    // Covers every individual criterion, an empty name and no selection, both of which list
    // everything, a name in a different letter case, and both consolidated competence cases.
    const CasoPesquisa casos[] = {
        {"individual, nome do paciente vazio (todos)", TipoAtendimento::Individual, int(I::NomePaciente), {}},
        {"individual, nome do paciente \"MARIA\"", TipoAtendimento::Individual, int(I::NomePaciente), QStringLiteral("MARIA")},
        {"individual, nome do paciente \"souza\" (outra caixa)", TipoAtendimento::Individual, int(I::NomePaciente),
         QStringLiteral("souza")},
        {"individual, competência (a última)", TipoAtendimento::Individual, int(I::Competencia), mesAno},
        {"individual, prontuário", TipoAtendimento::Individual, int(I::Prontuario), v.prontuarioAtendido},
        {"individual, procedimento (código inteiro)", TipoAtendimento::Individual, int(I::Procedimento), procedimento->codigo},
        {"individual, procedimento (início \"0301\")", TipoAtendimento::Individual, int(I::Procedimento), QStringLiteral("0301")},
        {"individual, data da admissão", TipoAtendimento::Individual, int(I::DataAdmissao), data(v.inicio.addDays(9))},
        {"individual, número do atendimento", TipoAtendimento::Individual, int(I::NumeroAtendimento), v.numeroAtendido},
        {"individual, sem seleção (todos)", TipoAtendimento::Individual, int(I::SemSelecao), {}},
        {"consolidado, competência (a última)", TipoAtendimento::Consolidado, int(C::Competencia), mesAno},
        {"consolidado, competência vazia (todos)", TipoAtendimento::Consolidado, int(C::Competencia), {}},
    };

    secao("Página de pesquisa: de \"Pesquisar\" às primeiras linhas na grade e ao número de encontrados");
    for (const CasoPesquisa& caso : casos) {
        // One page for all the runs, as the window keeps one: its statements are prepared once.
        PesquisaAtendimento pesquisa(principal, tabs, caso.tipo);
        const FiltroPesquisa filtro = MontarFiltro(caso.tipo, {caso.criterio, caso.valor, 0});
        Medida m{QStringLiteral("Pesquisar: %1").arg(QString::fromUtf8(caso.nome)), kAlvoPesquisa, {}, 0, {}};
        // Times opening the summary of the first row's patient. It runs only for individual cases
        // that found rows.
        Medida resumo{QStringLiteral("  resumo do paciente da primeira linha"), kAlvoPesquisa, {}, 0, {}};
        qint64 encontrados = 0;
        int lidas = 0;
        for (int i = 0; i < n; ++i) {
            // Clears the page before each run so every run searches from scratch, like a fresh
            // click on "Pesquisar".
            pesquisa.Limpar();
            m.tempos.push_back(cronometrar([&] {
                pesquisa.Pesquisar(filtro);
                pintarPrimeirasLinhas(pesquisa.Resultado());
                // The count is fetched inside the timed block because the label must show its
                // number before the search counts as done.
                encontrados = pesquisa.Encontrados(); // the count label
            }));
            // Rows the grid actually holds after painting, read outside the clock. The check below
            // compares this with the rows found.
            lidas = pesquisa.Resultado().rowCount();
            if (caso.tipo == TipoAtendimento::Individual && lidas > 0)
                resumo.tempos.push_back(cronometrar([&] {
                    pesquisa.MostrarResumo(0);
                    pintarPrimeirasLinhas(pesquisa.Resumo());
                }));
        }
        // The grid holds a batch, and the label the number of rows its statement gives.
        const qint64 contados =
            principal.selectValue(QStringLiteral("SELECT COUNT(*) FROM (%1) R").arg(pesquisa.Resultado().statement()),
                                  pesquisa.Parametros()).toInt();
        principal.transaction().commit();
        m.observacao = QStringLiteral("%1 encontrados, %2 lidos para a grade").arg(encontrados).arg(lidas);
        // A wrong count is a defect, and the measure fails whatever its time.
        if (encontrados != contados) {
            m.observacao += QStringLiteral("; CONTAGEM ERRADA: %1 no banco").arg(contados);
            m.defeito = true;
        }
        // Above 200 rows found, a grid holding every one of them means no batching: 5000 found
        // with 100 held passes, while 5000 found with 5000 held fails.
        if (encontrados > 200 && lidas >= encontrados) {
            m.observacao += QStringLiteral("; A GRADE LEU TODAS AS LINHAS");
            m.defeito = true;
        }
        relatar(m);
        // Summary times exist only when an individual search found rows.
        if (!resumo.tempos.empty())
            relatar(resumo);
    }

    // The grid's statement alone, as the page built it, for the search of every record: the rest of
    // the search's time is its count.
    secao("Pesquisa de todos os registros individuais, por partes (sem alvo)");
    {
        PesquisaAtendimento pesquisa(principal, tabs, TipoAtendimento::Individual);
        const FiltroPesquisa todos = MontarFiltro(TipoAtendimento::Individual, {int(I::NomePaciente), {}, 0});
        // Target 0 makes this measure breakdown only: it prints times but never fails.
        Medida total{QStringLiteral("Pesquisar (grade e contagem)"), 0, {}, 0, {}};
        for (int i = 0; i < n; ++i) {
            pesquisa.Limpar();
            total.tempos.push_back(cronometrar([&] {
                pesquisa.Pesquisar(todos);
                pintarPrimeirasLinhas(pesquisa.Resultado());
            }));
        }
        // Taken after the last run, so the statement and parameters are exactly those the page
        // ran.
        const QString grade = pesquisa.Resultado().statement();
        const db::Params params = pesquisa.Parametros();
        db::QueryModel modelo(principal, 100);
        // The observation holds the grid's statement, so the report shows which query was timed.
        Medida primeiras{QStringLiteral("só a consulta da grade, até as primeiras linhas"), 0, {}, 0, grade};
        for (int i = 0; i < n; ++i)
            primeiras.tempos.push_back(cronometrar([&] {
                modelo.run(grade, params);
                pintarPrimeirasLinhas(modelo);
            }));
        relatar(total);
        relatar(primeiras);
        // The difference of medians estimates the count's share, since the only step total has and
        // primeiras lacks is the count.
        std::printf("  a contagem leva o resto: cerca de %.0f ms (mediana)\n", mediana(total.tempos) - mediana(primeiras.tempos));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The base's sizes come from the environment through OpcoesBase.
    const OpcoesBase opcoes = OpcoesBase::doAmbiente();
    std::printf("%s\n", qPrintable(opcoes.descricao()));
    // Builds the base, or copies it from the cache when QIRO_BENCH_CACHE allows, before any
    // connection opens.
    BaseRealista base(opcoes);
    std::printf("base %s em %.1f s\n", base.copiadaDoCache() ? "copiada do cache" : "gerada", base.segundos());

    auto referencia = base.openReference();
    auto principalAberto = base.openMain();
    db::Connection& tabs = *referencia;
    db::Connection& principal = *principalAberto;
    // Rebuilds the plan from the same options so its procedures and CIDs match the generated
    // base's contents.
    const PlanoBase plano = PlanoBaseRealista(opcoes);
    // Throws, ending the program, when the base lacks any value the measures draw from.
    Valores valores(plano, opcoes, tabs, principal);
    // Every rule and save sees the same establishment and the same "today", five days into the
    // month after the competence.
    const ContextoAtendimento contexto{plano.estabelecimento, valores.hoje};
    std::printf("competência %s, hoje %s, estabelecimento %s\n", qPrintable(valores.competencia),
                qPrintable(data(valores.hoje)), qPrintable(plano.estabelecimento));

    const int chamadas = doAmbiente("QIRO_BENCH_CHAMADAS", 200);
    const int gravacoesPorTipo = doAmbiente("QIRO_BENCH_GRAVACOES", 100);
    const int execucoes = doAmbiente("QIRO_BENCH_PESQUISAS", 10);
    {
        // The rules of a page share its window's statements, as the entry page does.
        UFuncoes::Consultas consultas(tabs, principal);
        regrasIndividuais(valores, consultas, contexto, chamadas);
        regrasConsolidadas(valores, consultas, contexto, chamadas);
    }
    gravacoes(valores, principal, tabs, contexto, gravacoesPorTipo);
    pesquisas(valores, principal, tabs, execucoes);

    // Measures without a target can still fail here, through a defect such as a wrong count or a
    // lookup that found nothing.
    std::vector<const Medida*> falhas;
    for (const Medida& m : medidas)
        if (!dentroDoAlvo(m))
            falhas.push_back(&m);
    std::printf("\n%s\n", falhas.empty() ? "todas as medidas dentro dos alvos" : "FORA DO ALVO:");
    for (const Medida* m : falhas)
        std::printf("  %s\n", qPrintable(m->nome.trimmed()));
    // Exit code 1 when any measure failed, so a script can tell the result without reading the
    // report.
    return falhas.empty() ? 0 : 1;
}
