/*
 * Exact decimal arithmetic on scaled integers, and the conversions between the alternatives a
 * Value holds. A Decimal parses text into units, moves between scales with rounding and compares
 * after bringing both sides to the larger scale; each Value converter reads whichever alternative
 * is held and answers 0, empty text or an invalid date or time when it cannot convert.
 */
#include "data/Value.h"

#include <cmath>

namespace db {

namespace {

// Returns 10^n by repeated multiplication; an n of zero or below gives 1.
qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Decimal Decimal::fromString(const QString& text, int scale, bool* ok)
{
    QString t = text.trimmed();
    // A comma is taken as the decimal point, so "150,5" and "150.5" parse alike.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // Empty text, or a lone sign or point, fails; each remaining character must be a digit.
    bool good = !t.isEmpty() && (!whole.isEmpty() || !fraction.isEmpty());
    for (const QChar c : whole + fraction)
        good = good && c.isDigit();
    // Digits past the scale are accepted only when all are zeros: "1.230" at scale 2 parses,
    // "1.234" fails rather than being rounded.
    if (fraction.size() > scale)
        good = good && fraction.mid(scale).count(QLatin1Char('0')) == fraction.size() - scale;
    if (ok)
        *ok = good;
    if (!good)
        return {0, scale};
    // The fraction is cut or padded to exactly scale digits: "150.5" at scale 2 gives fraction
    // "50" and units 150*100+50 = 15050.
    fraction = fraction.left(scale).leftJustified(scale, QLatin1Char('0'));
    const qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * power10(scale)
        + (fraction.isEmpty() ? 0 : fraction.toLongLong());
    return {negative ? -units : units, scale};
}

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return {units * power10(newScale - scale), newScale};
    const qint64 divisor = power10(scale - newScale);
    // Round half away from zero, as the database does when it narrows a scale.
    const qint64 half = divisor / 2;
    // Adding half the divisor before integer division rounds away from zero: 155 at scale 2 to
    // scale 1 gives (155+5)/10 = 16, and -155 gives (-155-5)/10 = -16.
    return {(units + (units >= 0 ? half : -half)) / divisor, newScale};
}

QString Decimal::toString() const
{
    const qint64 p = power10(scale);
    // The magnitude is split and the sign added once at the front: units -15050 at scale 2 gives
    // 150 and 50, then "-150.50".
    const qint64 magnitude = units < 0 ? -units : units;
    QString s = QString::number(magnitude / p);
    if (scale > 0)
        s += QLatin1Char('.') + QString::number(magnitude % p).rightJustified(scale, QLatin1Char('0'));
    return units < 0 ? QLatin1Char('-') + s : s;
}

double Decimal::toDouble() const
{
    return double(units) / double(power10(scale));
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Both sides move to the larger scale first, so 1.5 (15 at scale 1) equals 1.50 (150 at scale
    // 2).
    const int s = std::max(a.scale, b.scale);
    return a.rescaled(s).units == b.rescaled(s).units;
}

Value::Value(const QDate& v)
{
    // An invalid date leaves the value NULL; the time and timestamp constructors below do the
    // same.
    if (v.isValid())
        data_ = v;
}

Value::Value(const QTime& v)
{
    if (v.isValid())
        data_ = v;
}

Value::Value(const QDateTime& v)
{
    if (v.isValid())
        data_ = v;
}

Value Value::textOrNull(const QString& v)
{
    return v.trimmed().isEmpty() ? Value() : Value(v);
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return std::get<QString>(data_);
    case Type::Integer:
        return QString::number(std::get<qint64>(data_));
    case Type::Decimal:
        return std::get<Decimal>(data_).toString();
    case Type::Double:
        return QString::number(std::get<double>(data_));
    case Type::Date:
        return std::get<QDate>(data_).toString(QStringLiteral("dd/MM/yyyy"));
    case Type::Time:
        return std::get<QTime>(data_).toString(QStringLiteral("hh:mm:ss"));
    case Type::Timestamp:
        return std::get<QDateTime>(data_).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return {};
}

qint64 Value::toInt(bool* ok) const
{
    bool good = true;
    qint64 result = 0;
    switch (type()) {
    case Type::Integer:
        result = std::get<qint64>(data_);
        break;
    case Type::Decimal:
        // Rescaling to zero rounds half away from zero, so 2.50 gives 3 and -2.50 gives -3.
        result = std::get<Decimal>(data_).rescaled(0).units;
        break;
    case Type::Double:
        result = qint64(std::llround(std::get<double>(data_)));
        break;
    case Type::Text:
        // Text must hold a whole number after trimming; "12.5" fails and answers 0 with ok false.
        result = std::get<QString>(data_).trimmed().toLongLong(&good);
        break;
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return good ? result : 0;
}

Decimal Value::toDecimal(int scale) const
{
    switch (type()) {
    case Type::Decimal:
        return std::get<Decimal>(data_).rescaled(scale);
    case Type::Integer:
        return Decimal{std::get<qint64>(data_), 0}.rescaled(scale);
    case Type::Double:
        // The double is first written with scale decimals, which rounds it, then parsed back as
        // exact text.
        return Decimal::fromString(QString::number(std::get<double>(data_), 'f', scale), scale);
    case Type::Text:
        return Decimal::fromString(std::get<QString>(data_), scale);
    default:
        return {0, scale};
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Double:
        return std::get<double>(data_);
    case Type::Integer:
        return double(std::get<qint64>(data_));
    case Type::Decimal:
        return std::get<Decimal>(data_).toDouble();
    case Type::Text:
        return std::get<QString>(data_).trimmed().toDouble();
    default:
        return 0;
    }
}

QDate Value::toDate() const
{
    if (type() == Type::Date)
        return std::get<QDate>(data_);
    if (type() == Type::Timestamp)
        return std::get<QDateTime>(data_).date();
    if (type() == Type::Text)
        return QDate::fromString(std::get<QString>(data_).trimmed(), QStringLiteral("dd/MM/yyyy"));
    return {};
}

QTime Value::toTime() const
{
    if (type() == Type::Time)
        return std::get<QTime>(data_);
    if (type() == Type::Timestamp)
        return std::get<QDateTime>(data_).time();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (type() == Type::Timestamp)
        return std::get<QDateTime>(data_);
    if (type() == Type::Date)
        return QDateTime(std::get<QDate>(data_), QTime(0, 0));
    return {};
}

} // namespace db
