/*
 * Runs pdftotext and pdfinfo as child processes and parses their standard output: pages are split
 * at form feeds, and the size is matched from pdfinfo's "Page size" line.
 */
#include "support/PdfTexto.h"

#include <QProcess>
#include <QRegularExpression>

namespace pdf {

namespace {

QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    // Waits at most 60 s; after a timeout or a failed start, whatever output arrived is used,
    // possibly none.
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

} // namespace

QStringList paginas(const QString& arquivo, bool layout)
{
    QStringList argumentos;
    if (layout)
        argumentos << QStringLiteral("-layout");
    argumentos << QStringLiteral("-enc") << QStringLiteral("UTF-8") << arquivo << QStringLiteral("-");
    QStringList resultado = executar(QStringLiteral("pdftotext"), argumentos).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed, which leaves an empty trailing piece; that
    // piece is dropped.
    if (!resultado.isEmpty() && resultado.last().trimmed().isEmpty())
        resultado.removeLast();
    return resultado;
}

QSizeF tamanhoDaPagina(const QString& arquivo)
{
    const QString info = executar(QStringLiteral("pdfinfo"), {arquivo});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace pdf
