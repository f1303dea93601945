#pragma once

#include "data/Value.h"

#include <QDate>
#include <QString>

// Numbers and dates as every report prints them, in the Brazilian way: "." between thousands,
// "," before the decimals ("1.234,56"), dates as dd/MM/yyyy. The same text whatever the machine's
// locale, so a report reads the same on every installation.
namespace rel {

// "#,##0": 1234 -> "1.234".
QString formatarInteiro(qint64 valor);
// "#,##0.00" (or as many decimals as asked): 150.5 -> "150,50", 1234.56 -> "1.234,56".
// Halves are rounded away from zero.
QString formatarDecimal(double valor, int casas = 2);
// An exact database value (NUMERIC) in the same form, with its own scale.
QString formatarDecimal(const db::Decimal& valor);
// dd/MM/yyyy; an empty text for a missing date.
QString formatarData(const QDate& data);

} // namespace rel
