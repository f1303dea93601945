#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one error type of the database layer. It carries Firebird's whole message text, because the
// program classifies errors by what that text says.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& text);

    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace db
