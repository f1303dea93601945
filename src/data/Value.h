#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace db {

// An exact decimal such as NUMERIC(15,2): `units` in steps of 10^-scale.
struct Decimal
{
    qint64 units = 0;
    int scale = 2;

    static Decimal fromString(const QString& text, int scale, bool* ok = nullptr);
    Decimal rescaled(int newScale) const;
    QString toString() const; // "150.50"
    double toDouble() const;

    friend bool operator==(const Decimal& a, const Decimal& b);
};

// A null-aware column or parameter value.
class Value
{
public:
    enum class Type { Null, Text, Integer, Decimal, Double, Date, Time, Timestamp };

    Value() = default;
    Value(const QString& v) : data_(v) {}
    Value(const char* v) : data_(QString::fromUtf8(v)) {}
    Value(int v) : data_(qint64(v)) {}
    Value(qint64 v) : data_(v) {}
    Value(const Decimal& v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const QDate& v);
    Value(const QTime& v);
    Value(const QDateTime& v);

    static Value null() { return {}; }
    // Empty or blank text becomes NULL.
    static Value textOrNull(const QString& v);

    Type type() const { return Type(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Text form: empty for NULL, dd/MM/yyyy for dates, hh:mm:ss for times, "150.50" for decimals.
    QString toString() const;
    qint64 toInt(bool* ok = nullptr) const;
    Decimal toDecimal(int scale = 2) const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    std::variant<std::monostate, QString, qint64, Decimal, double, QDate, QTime, QDateTime> data_;
};

} // namespace db
