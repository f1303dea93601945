#include "data/DbError.h"

namespace db {

Error::Error(const QString& text)
    : std::runtime_error(text.toStdString())
    , text_(text)
{
}

} // namespace db
