#pragma once

#include "data/DbError.h"

#include <QString>
#include <chrono>

namespace db {

// Where this process's Firebird engine reads its configuration (`rootFolder`, holding firebird.conf
// and the engine's own files) and keeps its lock files. The engine reads both once, when it is first
// used: afterwards this answers false and changes nothing.
bool configureEngine(const QString& rootFolder, const QString& lockFolder);

// The engine's start-up lock, which a Firebird process of this machine holds while it sets up its
// shared memory (and, stuck in its own shutdown, may hold for good) and which the next one waits
// for without a word. Waits until it is free, at most `limit`; answers the lock file when it stayed
// held, empty when it is free or does not exist yet.
QString waitForEngineStartLock(std::chrono::milliseconds limit);

// Cancels the statement each open attachment of this process is running (or its next one, when
// none runs now): it fails with the engine's "cancelled" error and its work is rolled back. Safe
// from any thread; for a signal that stops the program.
void cancelRunningOperations();

// Whether cancelRunningOperations was called: the service manager's runs (backup, restore) stop at
// their next output line.
bool cancelRequested();

// A backup or restore of this process's engine was let go while it ran (the service manager has no
// way to stop one): the engine's own thread still works on the database, and detaching from it
// could wait for that thread for good. From then on connections let go without detaching, and the
// program ends without the engine's shutdown; ending the process frees everything.
void abandonService();
bool serviceAbandoned();

// True for the error of an operation cancelled that way.
bool isCancelled(const Error& error);

} // namespace db
