/*
 * Sends user and system requests to a single presenter, held in a function-local pointer.
 * current() returns the installed presenter, or a fallback whose every request throws
 * std::logic_error naming what was asked. ScopedPresenter swaps the pointer when created and
 * restores it when destroyed, so guards must end in reverse order.
 */
#include "rules/Presenter.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Talking to a user nobody installed a way to reach is a program fault: answering in their place
// (a "Yes" to a deletion) would be worse than stopping.
class MissingPresenter : public Presenter
{
public:
    MessageButton message(const MessageBoxRequest& request) override
    {
        fail("message box \"" + request.title + "\": " + request.text);
    }
    QString chooseFile(const FileDialogRequest& request) override { fail("file dialog \"" + request.title + '"'); }
    bool openUrl(const QUrl& url) override { fail("opening " + url.toString()); }
    bool startProgram(const QString& program, const QStringList&) override { fail("starting " + program); }

private:
    [[noreturn]] static void fail(const QString& what)
    {
        throw std::logic_error(("no presenter installed for " + what).toStdString());
    }
};

// Shared by current() and ScopedPresenter; it starts null until a guard installs one.
Presenter*& installed()
{
    static Presenter* presenter = nullptr;
    return presenter;
}

} // namespace

Presenter& Presenter::current()
{
    static MissingPresenter missing;
    return installed() ? *installed() : missing;
}

ScopedPresenter::ScopedPresenter(Presenter& presenter)
    : previous_(installed())
{
    installed() = &presenter;
}

ScopedPresenter::~ScopedPresenter()
{
    installed() = previous_;
}

MessageButton MessageBoxRequest::refusal() const
{
    // Tried in this order: {Yes, No} answers No, and {Ok, Cancel} answers Cancel. With none of the
    // three, e.g. {Yes}, the answer is the first button; with no buttons it is Ok.
    for (MessageButton answer : {MessageButton::Cancel, MessageButton::No, MessageButton::Ok})
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
            return answer;
    return buttons.empty() ? MessageButton::Ok : buttons.front();
}
