#pragma once

#include "AppWiring.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/RightsInit.h"
#include "core/startup/UserRecord.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "shell/main/Tulomain.h"
#include "support/ProgramWindowsGone.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A fresh program folder with a rights file for user Chef (password "geheim") and every hook
// wired, as the program starts; the main window and the sessions go again afterwards.
class FreshProgramFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        SetProgramFolderOverride(home.path());
        SetSingleInstanceFolder(locks.path());
        SetPasswordCostForTests(10);
        ASSERT_TRUE(InitRightsFile(home.path(), "Chef", "geheim"));
        WireSubsystems();
    }
    void TearDown() override
    {
        FreeMainWindow();
        // The start-up's pre-created windows would outlive the data module they are bound to.
        DeleteProgramWindows();
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
        qunsetenv("VERIMO_WINDIR");
    }

    TempDir home, windir, locks;
};
