/*
 * Implements Presenter with Qt widgets. message turns the request's icon and buttons into a
 * QMessageBox through the botoes table, then maps the pressed standard button back the same way.
 * chooseFile drives a QFileDialog in open or save mode. openUrl and startProgram hand off to
 * QDesktopServices and QProcess. Both dialogs are parented on the active window and call
 * DevolverAtivacaoAoFecharDialogos first.
 */
#include "ui/WidgetPresenter.h"

#include "session/Interrupcao.h"
#include "ui/Ativacao.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct Botao
{
    MessageButton button;
    QMessageBox::StandardButton standard;
    const char* texto;
};

// The only buttons message can add or return. A MessageButton missing from this table is neither
// shown nor answered.
const Botao botoes[] = {
    {MessageButton::Ok, QMessageBox::Ok, "OK"},
    {MessageButton::Yes, QMessageBox::Yes, "&Sim"},
    {MessageButton::No, QMessageBox::No, "&Não"},
    {MessageButton::Cancel, QMessageBox::Cancel, "Cancelar"},
};

} // namespace

MessageButton WidgetPresenter::message(const MessageBoxRequest& request)
{
    // A program that a signal is ending asks nothing and tells nothing.
    if (Interrupcao::Pedida())
        return request.refusal();
    DevolverAtivacaoAoFecharDialogos();
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton, QApplication::activeWindow());
    for (MessageButton wanted : request.buttons)
        for (const Botao& b : botoes)
            if (b.button == wanted)
                box.addButton(b.standard)->setText(QString::fromUtf8(b.texto));
    if (request.preselected)
        for (const Botao& b : botoes)
            if (b.button == *request.preselected)
                box.setDefaultButton(b.standard);
    box.exec();
    // When no button was clicked, clickedButton is null and standardButton gives NoButton, which
    // matches no entry in the table.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Botao& b : botoes)
        if (b.standard == pressed)
            return b.button;
    // Closed without a button (Esc): the box's "no" answer.
    return request.refusal();
}

QString WidgetPresenter::chooseFile(const FileDialogRequest& request)
{
    DevolverAtivacaoAoFecharDialogos();
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialPath, request.filter);
    // Clearing ReadOnly lets the user change the file system from the dialog, for example by
    // making a new folder.
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (request.mode == FileDialogRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that does not exist yet. The default suffix is added when none is
        // typed: with "pdf", "relatorio" becomes "relatorio.pdf".
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // In open mode only a single file that already exists can be chosen.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An empty string means nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool WidgetPresenter::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool WidgetPresenter::startProgram(const QString& program, const QStringList& arguments)
{
    // The started program runs on its own, apart from this one; false means it could not be
    // started.
    return QProcess::startDetached(program, arguments);
}
