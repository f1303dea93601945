#pragma once

// Internal to the database layer: the Firebird client's entry points and the conversion of its
// status into db::Error.

#include "data/DbError.h"

#include <firebird/Interface.h>
#include <functional>

namespace db::fbapi {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// After a cancellation (a signal), the program's next statement, fetch or commit fails this way
// before it reaches the engine: the engine's own cancel only stops what runs at that moment.
void throwIfCancelled();

QString statusText(Firebird::IStatus* status);
// The error of a failed call: its text, its error codes and the operating system's error number.
Error errorOf(Firebird::IStatus* status);

// Runs `call` with a throwing status wrapper and turns a Firebird failure into db::Error.
template <typename F>
auto guarded(F&& call)
{
    Firebird::ThrowStatusWrapper status(master()->getStatus());
    struct Disposer
    {
        Firebird::ThrowStatusWrapper& s;
        ~Disposer() { s.dispose(); }
    } disposer{status};
    try {
        return call(&status);
    } catch (const Firebird::FbException& e) {
        throw errorOf(e.getStatus());
    }
}

// Builds a parameter block (DPB, TPB, SPB) with Firebird's own builder.
class Xpb
{
public:
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    Xpb& tag(unsigned char t);
    Xpb& text(unsigned char t, const QString& value);
    Xpb& integer(unsigned char t, int value);
    unsigned length();
    const unsigned char* buffer();

private:
    Firebird::IXpbBuilder* builder_ = nullptr;
};

} // namespace db::fbapi
