/*
 * Each request is first appended to its record, then answered from the front of its scripted
 * queue, so answers are used in the order requests arrive.
 */
#include "support/RecordingPresenter.h"

MessageButton RecordingPresenter::message(const MessageBoxRequest& request)
{
    boxes.push_back(request);
    if (!answers.empty()) {
        const MessageButton b = answers.front();
        answers.pop_front();
        return b;
    }
    // With nothing scripted, the first listed button is chosen, or Ok when the box lists none.
    return request.buttons.empty() ? MessageButton::Ok : request.buttons.front();
}

QString RecordingPresenter::chooseFile(const FileDialogRequest& request)
{
    dialogs.push_back(request);
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

bool RecordingPresenter::openUrl(const QUrl& url)
{
    urls.push_back(url);
    // Links and programs are only recorded and always reported as started.
    return true;
}

bool RecordingPresenter::startProgram(const QString& program, const QStringList& arguments)
{
    programs.emplace_back(program, arguments);
    return true;
}

QStringList RecordingPresenter::texts() const
{
    QStringList result;
    for (const MessageBoxRequest& b : boxes)
        result << b.text;
    return result;
}
