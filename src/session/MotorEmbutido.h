#pragma once

#include <QString>

// The embedded engine of a Local installation, shared by every program of the machine that opens
// the same databases: the window program of one or more clerks and qiro01-cli from a schedule work
// at once. Each engine runs in the shared mode (the default mode opens a file for one process only)
// and all of them keep their locks in one folder beside the databases, so they see each other's
// locks; a Firebird server in its default mode still keeps the files to itself, and the engines
// then refuse them instead of sharing.
namespace MotorEmbutido {

// Called by a program's entry point before it opens anything: from then on the first Local opening
// prepares the engine for the folder it opens. Library code and tests leave the engine as it is.
void PartilharBancos();

// Prepares the engine for the databases in `pastaBanco`: its configuration in the user's cache
// folder (written when missing or out of date) and its lock folder `pastaBanco/.firebird`. Only the
// first call of a process counts (the engine reads its configuration once); it does nothing unless
// PartilharBancos was called. False when they could not be prepared: the engine then keeps the
// installation's configuration, where a file is open for one process only.
bool PrepararPara(const QString& pastaBanco);

// A process of the administrator leaves the engine's lock files to the Firebird account; they are
// given back to the group of the lock folder so the clerks' programs can still open them.
void DevolverTravasAoGrupo();

} // namespace MotorEmbutido
