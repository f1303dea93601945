/*
 * Formats numbers with "." between thousands and "," before decimals by reworking the plain
 * decimal text, and dates as dd/MM/yyyy; the integer and double forms both pass through the
 * Decimal form.
 */
#include "print/Formatacao.h"

#include <cmath>

namespace rel {

QString formatarDecimal(const db::Decimal& valor)
{
    const QString simples = valor.rescaled(std::max(valor.scale, 0)).toString(); // "-1234.56"
    const bool negativo = simples.startsWith(QLatin1Char('-'));
    const QString corpo = negativo ? simples.mid(1) : simples;
    const qsizetype ponto = corpo.indexOf(QLatin1Char('.'));
    QString texto = ponto < 0 ? corpo : corpo.left(ponto);
    // Dots go in from the right every three digits, stopping before position 0: "1234567" gets one
    // at 4, then one at 1, giving "1.234.567".
    for (qsizetype i = texto.size() - 3; i > 0; i -= 3)
        texto.insert(i, QLatin1Char('.'));
    if (ponto >= 0)
        texto += QLatin1Char(',') + corpo.mid(ponto + 1);
    return negativo ? QLatin1Char('-') + texto : texto;
}

QString formatarInteiro(qint64 valor)
{
    return formatarDecimal(db::Decimal{valor, 0});
}

QString formatarDecimal(double valor, int casas)
{
    casas = std::max(casas, 0);
    const double escala = double(db::Decimal{1, 0}.rescaled(casas).units);
    return formatarDecimal(db::Decimal{std::llround(valor * escala), casas});
}

QString formatarData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace rel
