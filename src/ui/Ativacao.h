#pragma once

class QWidget;

// From the first call on, every dialog of the program that closes (a message box, a lookup, a
// file dialog, a report preview, the error list) gives the keyboard back to the window under it.
// A window manager does this by itself; on a display without one nothing would be active, and the
// clerk's next keys would be lost. Later calls do nothing.
void DevolverAtivacaoAoFecharDialogos();

// Activates `janela` as soon as it is on the screen: the main window, which no window manager may
// be there to activate.
void AtivarAoAparecer(QWidget& janela);
