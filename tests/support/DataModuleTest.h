#pragma once

#include "session/DMQIRO01.h"
#include "support/RecordingPresenter.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

// Fresh databases, the main data module connected to them as the program connects it, and a
// recording presenter: the ground of every test that works through windows or the data module.
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override;

    TestDatabases dbs;
    TDMQIRO01 dm{dbs.folder()};
    RecordingPresenter presenter;
};
