#pragma once

#include <QString>
#include <gtest/gtest.h>

// True when the run is CI's (CI=true): there the private server and the network of a test's own
// must work, so a test that cannot have them fails instead of skipping unseen.
bool networkRequired();

// Ends a test that needs a Firebird server or a network of its own when `problem` (why it could not
// have one) is not empty: a skip on a developer's machine, a failure that says why under CI=true.
#define SKIP_WITHOUT_NETWORK(problem)                                                                  \
    do {                                                                                               \
        if (const QString qiroProblemaRede_ = (problem); !qiroProblemaRede_.isEmpty()) {               \
            if (networkRequired())                                                                     \
                GTEST_FAIL() << "CI=true, and this test's server or network could not start: "        \
                             << qiroProblemaRede_.toStdString();                                       \
            GTEST_SKIP() << qiroProblemaRede_.toStdString();                                           \
        }                                                                                              \
    } while (false)
