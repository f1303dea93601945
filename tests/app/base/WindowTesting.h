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
