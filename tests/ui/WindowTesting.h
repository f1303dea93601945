#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows a window and makes it the active one, so that focus and key events behave as for a user.
inline bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

#include <QKeySequence>
#include <QStringList>
#include <QTimer>
#include <deque>

// Presses Tab `teclas` times from `inicio` and answers the object names the focus went through.
// The window must have the keyboard (be active) by then, as for a clerk.
inline QStringList percursoDoTab(QWidget* inicio, int teclas)
{
    // A window that never takes the keyboard shows in the walk itself.
    static_cast<void>(QTest::qWaitFor([inicio] { return QApplication::activeWindow() == inicio->window(); }, 1000));
    inicio->setFocus(Qt::TabFocusReason);
    QStringList percurso;
    for (int i = 0; i < teclas && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        percurso << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return percurso;
}

// Types as a clerk does: each key goes to the control that has the focus when it is pressed,
// whichever window holds it (a message box included), with the events in between handled. A key
// pressed while no window of the program is active is lost, as on a desktop.
class Teclado
{
public:
    Teclado& tecla(Qt::Key key)
    {
        teclas_.push_back({key, {}});
        return *this;
    }
    Teclado& texto(const QString& texto)
    {
        for (QChar c : texto)
            teclas_.push_back({Qt::Key_unknown, QString(c)});
        return *this;
    }

    // Presses every key queued, one at a time; answers false when they were not all pressed in time.
    bool digitar(int limiteMs = 10000)
    {
        QTimer vez;
        QObject::connect(&vez, &QTimer::timeout, [this] { pressionarProxima(); });
        vez.start(15);
        const bool digitadas = QTest::qWaitFor([this] { return teclas_.empty() && emCurso_ == 0; }, limiteMs);
        return digitadas && QApplication::activeModalWidget() == nullptr;
    }

private:
    struct Tecla
    {
        Qt::Key key;
        QString texto;
    };

    void pressionarProxima()
    {
        if (teclas_.empty()) {
            // A box the keys did not close would hold the test forever: closing it lets it fail.
            QWidget* preso = QApplication::activeModalWidget();
            if (preso && ++esperas_ > 20)
                preso->close();
            return;
        }
        // Pressed from a timer of its own: a key that opens a box runs that box's loop inside its
        // press, and this timer must go on typing into it.
        ++emCurso_;
        QTimer::singleShot(0, [this, t = teclas_.front()] {
            pressionar(t);
            --emCurso_;
        });
        teclas_.pop_front();
    }

    static void pressionar(const Tecla& t)
    {
        QWidget* alvo = QApplication::focusWidget();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && (!alvo || alvo->window() != modal))
            alvo = modal->focusWidget() ? modal->focusWidget() : modal;
        if (!alvo)
            return;
        if (t.texto.isEmpty())
            QTest::keyClick(alvo, t.key);
        else
            QTest::keyClicks(alvo, t.texto);
    }

    std::deque<Tecla> teclas_;
    int emCurso_ = 0; // keys whose press has not returned yet
    int esperas_ = 0; // ticks with no key left while a box is still open
};
