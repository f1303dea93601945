#pragma once

#include <QString>
#include <ostream>

// Failed expectations show texts as text, not as their UTF-16 code units.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}
