/*
 * Turns a file layout into what the help window displays: a title row, one row per field and a
 * summary line, plus a semicolon-separated text file written in Windows-1252. Csv is built from
 * Titulos and Linha, so the screen and the saved file always show the same columns in the same
 * order.
 */
#include "shell/TabelaLayout.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace TabelaLayout {

namespace {

// Quotes only when needed, doubling inner quotes: x;y becomes "x;y" and 5" becomes "5""" while
// plain text passes unchanged.
QString celulaCsv(QString valor)
{
    if (!valor.contains(u';') && !valor.contains(u'"'))
        return valor;
    return u'"' + valor.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString linhaCsv(const QStringList& celulas)
{
    QStringList csv;
    for (const QString& c : celulas)
        csv << celulaCsv(c);
    return csv.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QStringList Titulos()
{
    return {QStringLiteral("Campo"), QStringLiteral("Início"), QStringLiteral("Tamanho"), QStringLiteral("Preenchimento"),
            QStringLiteral("Descrição")};
}

QStringList Linha(const CampoLayout& campo)
{
    return {TextoLayout(campo.nome), QString::number(campo.inicio), QString::number(campo.tamanho),
            TextoPreenchimento(campo.preenchimento), TextoLayout(campo.descricao)};
}

QString Resumo(const LayoutArquivo& layout)
{
    QString resumo = QStringLiteral("%1 — %2 posições por linha").arg(TextoLayout(layout.arquivo)).arg(layout.largura());
    // A width of zero means the layout has no consolidated lines, and then nothing is added to the
    // summary.
    if (const int consolidado = layout.larguraConsolidado())
        resumo += QStringLiteral("; atendimento consolidado: posições 1 a %1").arg(consolidado);
    return resumo;
}

QString Csv(const LayoutArquivo& layout)
{
    QString csv = linhaCsv(Titulos());
    for (const CampoLayout& campo : layout.campos)
        csv += linhaCsv(Linha(campo));
    return csv;
}

QString NomeProposto(const LayoutArquivo& layout)
{
    return QStringLiteral("Layout - %1.csv").arg(TextoLayout(layout.titulo));
}

bool Salvar(const LayoutArquivo& layout, const QString& arquivo, QString& erro)
{
    QStringEncoder windows1252("windows-1252");
    const QByteArray bytes = windows1252.encode(Csv(layout));
    QSaveFile destino(arquivo);
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so any
    // failure leaves an earlier file untouched; the short-circuit stops at the first step that
    // fails.
    if (!destino.open(QIODevice::WriteOnly) || destino.write(bytes) != bytes.size() || !destino.commit()) {
        erro = destino.errorString();
        return false;
    }
    return true;
}

} // namespace TabelaLayout
