#pragma once

class QWidget;

// Gives the keyboard back to `janela` when a window of ours that covered it (a message box, a
// lookup, a file dialog) closes. A window manager does this by itself; on a display without one
// nothing would be active, and the clerk's next keys would be lost.
void DevolverAtivacao(QWidget* janela);
