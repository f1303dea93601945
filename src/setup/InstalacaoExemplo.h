#pragma once

#include <QString>
#include <QStringList>

// The demonstration installation: the two databases of a new installation, filled through the
// program's own imports and registers with the sample reference tables (carried inside the
// executable), a demonstration hospital, its patients and one month of care records of which a few
// carry the faults the verification reports.

struct ResultadoExemplo
{
    QString erro;        // why nothing was made, in the user's words; empty when it was made
    QStringList resumo;  // what was made, one line each; the last one names the competence
};

// Makes both databases in `pastaBanco` with `usuario` and `senha` and fills them. A folder that
// already holds either database is refused untouched; any later failure removes what was made, so
// the command can simply be run again.
ResultadoExemplo CriarInstalacaoExemplo(const QString& pastaBanco, const QString& usuario, const QString& senha);
