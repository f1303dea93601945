#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace db {

// The one error type of the database layer. It carries Firebird's whole message text, because the
// program classifies errors by what that text says, and, when Firebird gave them, its error codes
// and the operating system's error number, so that a failure can be explained to the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& text, std::vector<long> codes = {}, int osError = 0);

    QString text() const { return text_; }
    const std::vector<long>& codes() const { return codes_; }
    bool has(long code) const;
    int osError() const { return osError_; } // errno of a file operation; 0 when none

private:
    QString text_;
    std::vector<long> codes_;
    int osError_ = 0;
};

} // namespace db
