#pragma once

#include "rules/Presenter.h"

#include <QTextStream>

namespace cli {

// Where a command writes: log lines on `saida` (stdout), the program's messages and the progress
// bar on `erro` (stderr). Streams, so that tests run commands in their own process and read both.
struct Terminal
{
    QTextStream& saida;
    QTextStream& erro;
    bool barraDeProgresso = false; // stderr is a terminal someone watches

    void linha(const QString& texto);    // one log line on stdout
    // One message on stderr, its CR LF as line ends. Once a signal came, the step's own messages
    // (its failure is only the cancellation) give way to the one that says what was kept.
    void mensagem(const QString& texto);
    void mensagemFinal(const QString& texto); // written even after a signal
};

// A bar on stderr, redrawn in place only when its percentage changes; nothing when stderr is not a
// terminal (a log file would fill with carriage returns).
class Progresso
{
public:
    explicit Progresso(Terminal& terminal) : terminal_(terminal) {}
    ~Progresso() { terminar(); }

    void definirTotal(qint64 total);
    void avancar(qint64 feito);
    void terminar();

private:
    Terminal& terminal_;
    qint64 total_ = 0;
    int percentual_ = -1;
};

// The presenter of the command line: boxes become messages on stderr, and nothing is ever answered
// on the user's behalf: a question is refused (No, or Cancel where offered) and says so, a file
// dialog is cancelled, no page or program is opened.
class ApresentadorTerminal : public Presenter
{
public:
    explicit ApresentadorTerminal(Terminal& terminal) : terminal_(terminal) {}

    MessageButton message(const MessageBoxRequest& request) override;
    QString chooseFile(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    Terminal& terminal_;
};

} // namespace cli
