#pragma once

#include "rules/Presenter.h"

#include <QStringList>
#include <deque>
#include <vector>

// A presenter for tests: it records every request and answers from scripted queues. A box with no
// scripted answer gets its first button; a file dialog with no scripted name is cancelled.
class RecordingPresenter : public Presenter
{
public:
    RecordingPresenter() : guard_(*this) {}

    MessageButton message(const MessageBoxRequest& request) override;
    QString chooseFile(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    void answer(MessageButton button) { answers.push_back(button); }
    void answerFile(const QString& path) { files.push_back(path); }

    // Texts of the boxes shown so far, in order.
    QStringList texts() const;

    std::deque<MessageButton> answers;
    std::deque<QString> files;
    std::vector<MessageBoxRequest> boxes;
    std::vector<FileDialogRequest> dialogs;
    std::vector<QUrl> urls;
    std::vector<std::pair<QString, QStringList>> programs;

private:
    ScopedPresenter guard_;
};
