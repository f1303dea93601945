#pragma once

#include "rules/Presenter.h"

// The presenter of the running program: Qt message boxes and file dialogs, the desktop's browser
// and a detached process for restarts.
class WidgetPresenter : public Presenter
{
public:
    MessageButton message(const MessageBoxRequest& request) override;
    QString chooseFile(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};
