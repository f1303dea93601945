/*
 * Formats numbers in the Brazilian style, with "." between thousands and "," before decimals, by
 * first turning every value into a whole count of units of 10^-casas.
 */
#include "reports/Formatacao.h"

#include <cmath>

namespace rel {

namespace {

qint64 potenciaDeDez(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString agruparMilhares(qint64 magnitude)
{
    QString digitos = QString::number(magnitude);
    // Dots are inserted from the right every three digits, so 1234567 gives "1.234.567".
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return digitos;
}

// `unidades` in steps of 10^-casas.
QString formatarUnidades(qint64 unidades, int casas)
{
    const qint64 p = potenciaDeDez(casas);
    const qint64 magnitude = unidades < 0 ? -unidades : unidades;
    QString texto = agruparMilhares(magnitude / p);
    if (casas > 0)
        texto += QLatin1Char(',') + QString::number(magnitude % p).rightJustified(casas, QLatin1Char('0'));
    return unidades < 0 ? QLatin1Char('-') + texto : texto;
}

} // namespace

QString formatarInteiro(qint64 valor)
{
    return formatarUnidades(valor, 0);
}

QString formatarDecimal(double valor, int casas)
{
    casas = std::max(casas, 0);
    // The value is rounded to the nearest unit first, so 3.14159 with casas 2 becomes 314 units
    // and "3,14"; a negative casas is treated as 0.
    return formatarUnidades(std::llround(valor * double(potenciaDeDez(casas))), casas);
}

QString formatarDecimal(const db::Decimal& valor)
{
    return formatarUnidades(valor.units, std::max(valor.scale, 0));
}

QString formatarData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace rel
