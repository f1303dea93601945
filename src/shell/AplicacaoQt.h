#pragma once

#include <QApplication>

// The application object. An error that the running command does not catch ends that command only:
// it is shown in a box titled "QIRO-01" and the window that was open stays open.
class AplicacaoQt : public QApplication
{
public:
    AplicacaoQt(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's own dialogs (opening and saving files, printing, the previewer's) in Brazilian Portuguese,
// from Qt's translations; false when they are not installed (the dialogs then stay in English).
bool InstalarTraducoesQt(QCoreApplication& aplicacao);

// SIGINT, SIGTERM and SIGHUP end the window program from its window thread: the work under way
// stops at its next record and rolls back, nothing is asked, every window closes and the event loop
// ends with the signal's status. Called by the entry point before the application object exists.
void EncerrarPorSinal();
