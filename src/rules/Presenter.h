#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

// Everything that leaves the program's own windows to talk to the user or the system goes through
// one replaceable presenter: message boxes, file dialogs, opening a web page, starting a program.
// The program installs the real one at start-up; tests install a recorder with scripted answers.

enum class MessageIcon { None, Question, Warning, Error, Information };
enum class MessageButton { Ok, Yes, No, Cancel };

struct MessageBoxRequest
{
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    std::vector<MessageButton> buttons{MessageButton::Ok};
    // The button Enter presses; the first one when not given.
    std::optional<MessageButton> preselected;

    // The answer of a box nobody answers (closed with Esc, or asked where no one may answer):
    // Cancel or No where offered, else its only acknowledgement.
    MessageButton refusal() const;
};

struct FileDialogRequest
{
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter;        // Qt form: "Banco de Dados (*.fdb)"
    QString initialPath;   // file or folder the dialog starts from
    QString defaultSuffix; // added to a saved name without one
};

class Presenter
{
public:
    virtual ~Presenter() = default;

    virtual MessageButton message(const MessageBoxRequest& request) = 0;
    // The chosen file, or an empty text when the dialog was cancelled.
    virtual QString chooseFile(const FileDialogRequest& request) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    // The presenter in use. Without an installed one every request throws std::logic_error: nothing
    // is ever answered on the user's behalf.
    static Presenter& current();
};

// Installs a presenter for the lifetime of the guard and puts the previous one back afterwards.
class ScopedPresenter
{
public:
    explicit ScopedPresenter(Presenter& presenter);
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    Presenter* previous_;
};
