/*
 * Gives each test a temporary program folder and resets the shared folder globals, the folder
 * override and the path hook before and after it, so no state passes between tests.
 */
#pragma once

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

// A fresh program folder per test with the folder globals pointing at it; message boxes are
// recorded and answered by the script.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        // SetupMandantFolders throws while this hook is unassigned, so a hook that does nothing is
        // set.
        LoadPathsHook() = [] {};
        InitProgramFolder();
    }
    void TearDown() override
    {
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        ResetGlobals();
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened looks the same as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static void makeReadOnly(const QString& path)
    {
        // Replaces all permissions with read-only ones.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    }

    TempDir home;
    ScopedMessageScript boxes;
};
