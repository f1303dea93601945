#include "Medicao.h"

#include <QByteArray>
#include <QFile>

namespace {

double campoStatusMb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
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
    if (feitos == total / 2)
        metade = picoMb() - inicio;
    if (feitos == total)
        fim = picoMb() - inicio;
}
