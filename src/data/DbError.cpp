/*
 * Stores the message text, engine error codes and OS error number of a database failure; has()
 * searches those codes linearly.
 */
#include "data/DbError.h"

#include <algorithm>

namespace db {

Error::Error(const QString& text, std::vector<long> codes, int osError)
    : std::runtime_error(text.toStdString())
    , text_(text)
    , codes_(std::move(codes))
    , osError_(osError)
{
}

bool Error::has(long code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

} // namespace db
