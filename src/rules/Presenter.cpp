#include "rules/Presenter.h"

namespace {

class SilentPresenter : public Presenter
{
public:
    MessageButton message(const MessageBoxRequest& request) override
    {
        return request.buttons.empty() ? MessageButton::Ok : request.buttons.front();
    }
    QString chooseFile(const FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
};

Presenter*& installed()
{
    static Presenter* presenter = nullptr;
    return presenter;
}

} // namespace

Presenter& Presenter::current()
{
    static SilentPresenter silent;
    return installed() ? *installed() : silent;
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
