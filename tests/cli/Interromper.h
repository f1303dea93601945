#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct Interrompida
{
    int codigo = -1; // the exit status
    qint64 msAteSair = -1; // from the signal to the end of the process
    QString saida, erro;
};

// Runs qiro01-cli with its stderr on a terminal, so it draws its progress bar, and sends `sinal`
// once `emAndamento` sees, in what was printed so far, that the step is under way. The process is
// frozen while the signal is sent, so the signal lands in the middle of the step, never after it.
// Until then the step runs at the lowest priority, so that on a busy machine this side still sees
// its progress before the step ends.
Interrompida interromper(const QStringList& argumentos, int sinal,
                         const std::function<bool(const QString& saida, const QString& erro)>& emAndamento);

// The progress bar has moved past its start.
bool barraEmAndamento(const QString& saida, const QString& erro);
