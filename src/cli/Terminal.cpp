/*
 * Writes what the command line prints: log lines go to stdout, and messages and the progress bar
 * go to stderr. It also holds the presenter that turns message boxes into stderr text and declines
 * every interactive request.
 */
#include "cli/Terminal.h"

#include "session/Interrupcao.h"

#include <algorithm>

namespace cli {

void Terminal::linha(const QString& texto)
{
    saida << texto << '\n';
    // Flushed after each line, so a script reading the pipe sees every line as soon as it is
    // written.
    saida.flush();
}

void Terminal::mensagem(const QString& texto)
{
    if (!Interrupcao::Pedida())
        mensagemFinal(texto);
}

void Terminal::mensagemFinal(const QString& texto)
{
    // Works on a copy, since replace changes the string in place; "a\r\nb" is written as "a\nb".
    erro << QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    erro.flush();
}

void Progresso::definirTotal(qint64 total)
{
    total_ = total;
    // Setting -1 makes the following avancar(0) draw the bar at 0% for the new total.
    percentual_ = -1;
    avancar(0);
}

void Progresso::avancar(qint64 feito)
{
    if (!terminal_.barraDeProgresso || total_ <= 0)
        return;
    // For example, 250 of 1000 gives 25%, which fills 10 of the 40 columns. Counts past the total
    // are clamped to 100.
    const int percentual = int(std::clamp<qint64>(feito * 100 / total_, 0, 100));
    if (percentual == percentual_)
        return;
    percentual_ = percentual;
    constexpr int largura = 40;
    const int cheio = percentual * largura / 100;
    terminal_.erro << '\r' << '[' << QString(cheio, u'#') << QString(largura - cheio, u' ') << "] " << percentual << '%';
    terminal_.erro.flush();
}

void Progresso::terminar()
{
    // A newline is written only if a bar was drawn, so the next output starts on a fresh line. The
    // reset lets the destructor's later call do nothing.
    if (percentual_ >= 0 && terminal_.barraDeProgresso) {
        terminal_.erro << '\n';
        terminal_.erro.flush();
    }
    percentual_ = -1;
    total_ = 0;
}

MessageButton ApresentadorTerminal::message(const MessageBoxRequest& request)
{
    const auto oferece = [&](MessageButton b) {
        return std::find(request.buttons.begin(), request.buttons.end(), b) != request.buttons.end();
    };
    terminal_.mensagem(request.text);
    // A box without Yes is only informative. It answers with the first button offered, or Ok when
    // none is offered.
    if (!oferece(MessageButton::Yes))
        return request.buttons.empty() ? MessageButton::Ok : request.buttons.front();
    terminal_.mensagem(QStringLiteral("(PERGUNTA RECUSADA: A LINHA DE COMANDO NÃO RESPONDE PERGUNTAS.)"));
    // A real question gets the request's own refusal answer, after the note above says it was
    // refused.
    return request.refusal();
}

QString ApresentadorTerminal::chooseFile(const FileDialogRequest&)
{
    return {};
}

bool ApresentadorTerminal::openUrl(const QUrl&)
{
    return false;
}

bool ApresentadorTerminal::startProgram(const QString&, const QStringList&)
{
    return false;
}

} // namespace cli
