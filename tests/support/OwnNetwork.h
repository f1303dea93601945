#pragma once

#include <QString>

// Moves this test process, and the processes it starts afterwards, into a network of its own with
// only the loopback interface, so a server it starts on a well-known port (Firebird's 3050) stands
// in for "this machine's server" without touching the machine's. Needs root. Answers why not, or
// empty when done.
QString enterOwnNetwork();
