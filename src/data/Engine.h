#pragma once

#include <QString>

namespace db {

// Where this process's Firebird engine reads its configuration (`rootFolder`, holding firebird.conf
// and the engine's own files) and keeps its lock files. The engine reads both once, when it is first
// used: afterwards this answers false and changes nothing.
bool configureEngine(const QString& rootFolder, const QString& lockFolder);

} // namespace db
