/*
 * Isolates tests that touch the mail settings: SetUp points the program folder at a temporary one
 * and selects client 1, TearDown empties the shared MailCnfRec and undoes the overrides. The
 * folder override is set before InitProgramFolder runs.
 */
#pragma once

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "exchange/mail/MailSettings.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A program folder for client 1 with no mail settings yet; boxes recorded.
class MailSettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        LoadPathsHook() = [] {};
        InitProgramFolder();
        MandantNr = 1;
    }

    void TearDown() override
    {
        MailCnfRec = TMailCnfRec();
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        ResetGlobals();
    }

    // The 0001 is client 1 from SetUp, which also has to run first so that ProgramFolder is set.
    QString settingsFile() const { return ProgramFolder + QStringLiteral("Mailcnf0001.ccf"); }

    static TMailCnfRec fullRecord()
    {
        TMailCnfRec r;
        r.MailHost = QStringLiteral("smtp.müller-hausmeister.de");
        r.MailUser = QStringLiteral("Jürgen Groß");
        r.MailSenderName = QStringLiteral("Müller Gebäudereinigung");
        r.MailSenderAddress = QStringLiteral("info@mueller-hausmeister.de");
        // Both ß and € are single bytes in Windows-1252, but Latin-1 has no €, so this text shows
        // which encoding the record uses.
        r.MailPassword = QStringLiteral("Paßwort€42");
        r.MailAuth = true;
        r.MailTlsRequired = true;
        return r;
    }

    TempDir home;
    ScopedMessageScript boxes;
};
