#include "ui/Ativacao.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// Remembers, for each dialog shown, the window that had the keyboard (or, for a dialog shown
// while nothing was active, the window it belongs to), and activates it again when the dialog goes.
class DevolucaoDeAtivacao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous())
            return false;
        auto* dialogo = qobject_cast<QDialog*>(watched);
        if (!dialogo || !dialogo->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            QWidget* anterior = QApplication::activeWindow();
            if (!anterior || anterior == dialogo)
                anterior = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
            anteriores_.insert(dialogo, anterior);
            return false;
        }
        const QPointer<QWidget> anterior = anteriores_.take(dialogo);
        // Asked even when the window still counts as active: the platform takes the activation
        // away from the dialog only after this.
        if (anterior && anterior->isVisible())
            anterior->activateWindow();
        return false;
    }

private:
    QHash<QObject*, QPointer<QWidget>> anteriores_;
};

// Waits for the first time the window is on the screen: before that, asking the display to give
// it the keyboard does nothing.
class AtivacaoAoAparecer : public QObject
{
public:
    explicit AtivacaoAoAparecer(QWidget& janela) : QObject(&janela), janela_(janela) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && janela_.windowHandle() && janela_.windowHandle()->isExposed()) {
            janela_.windowHandle()->removeEventFilter(this);
            janela_.activateWindow();
            deleteLater();
        }
        return false;
    }

private:
    QWidget& janela_;
};

} // namespace

void AtivarAoAparecer(QWidget& janela)
{
    janela.winId(); // makes the platform window whose exposure is watched
    janela.windowHandle()->installEventFilter(new AtivacaoAoAparecer(janela));
}

void DevolverAtivacaoAoFecharDialogos()
{
    static bool instalada = false;
    if (instalada || !qApp)
        return;
    instalada = true;
    qApp->installEventFilter(new DevolucaoDeAtivacao(qApp));
}
