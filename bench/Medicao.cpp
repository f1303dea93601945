/*
 * Measurement helpers for the benchmarks. Sizes come from /proc/self/status fields, converted from
 * kB to MB, with -1 when unreadable, which mb() prints as "?". Memoria calls zerarPico() in
 * comecar(), so each reading in marcar() is peak growth since the start.
 */
#include "Medicao.h"

#include "data/Connection.h"
#include "data/Query.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <exception>

namespace {

// Takes the first number after "campo:" on its line, e.g. "VmRSS:   20480 kB" gives 20.0.
double campoStatusMb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon stops a field from matching a longer name that begins the same way.
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    return -1;
}

} // namespace

int doAmbiente(const char* nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariable(nome).toInt(&ok);
    // Negative values and text that is not a number both give padrao, e.g. "-3" or "abc".
    return ok && n >= 0 ? n : padrao;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double rssMb() { return campoStatusMb("VmRSS"); }
double picoMb() { return campoStatusMb("VmHWM"); }

// Writing 5 to clear_refs sets the peak back to the present size.
bool zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QString mb(double v) { return v < 0 ? QStringLiteral("?") : QString::number(v, 'f', 1) + QStringLiteral(" MB"); }

void Memoria::comecar()
{
    zerarPico();
    inicio = rssMb();
}

void Memoria::marcar(qint64 feitos, qint64 total)
{
    // Integer half: with total 7 the middle reading is taken at record 3.
    if (feitos == total / 2)
        metade = picoMb() - inicio;
    if (feitos == total)
        fim = picoMb() - inicio;
}

OpcoesBase OpcoesUmaCompetencia()
{
    OpcoesBase opcoes = OpcoesBase::doAmbiente();
    opcoes.competencias = 1;
    opcoes.atendimentos = doAmbiente("QIRO_BENCH_ATENDIMENTOS", 100000);
    opcoes.pacientes = doAmbiente("QIRO_BENCH_PACIENTES", 100000);
    opcoes.consolidadosPorCento = doAmbiente("QIRO_BENCH_CONSOLIDADOS", 30);
    return opcoes;
}

void ImprimirPlanos(db::Connection& principal, const char* titulo, const QStringList& consultas)
{
    std::printf("\n%s\n", titulo);
    for (const QString& sql : consultas) {
        try {
            db::Query q(principal, sql);
            std::printf("  %s\n    %s\n", qPrintable(sql.left(90)), qPrintable(q.plan().simplified()));
        } catch (const std::exception& e) {
            std::printf("  %s\n    (sem plano: %s)\n", qPrintable(sql.left(90)), e.what());
        }
    }
    principal.transaction().commit();
}
