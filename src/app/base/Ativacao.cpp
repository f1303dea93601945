/*
 * Reactivates a visible window, but only when another window is active.
 */
#include "app/base/Ativacao.h"

#include <QApplication>
#include <QWidget>

void DevolverAtivacao(QWidget* janela)
{
    if (!janela || !janela->isVisible() || QApplication::activeWindow() == janela)
        return;
    janela->activateWindow();
}
