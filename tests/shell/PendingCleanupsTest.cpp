/*
 * Checks the clean-up at program start, which is steered by marker files in the Windows folder:
 * one marker clears the saved window placements, the other the work folders below the program
 * folder. The fixture points both global folders at temporary ones and fills them with everything
 * that could be deleted, so a test can compare what is left with the full lists. The reset request
 * is checked too, which deletes placements at once and leaves a marker for the next start.
 */
#include "shell/main/PendingCleanups.h"

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{

const QStringList kPlacementFiles
    = {"VRPlan00.ini", "VRPlan01.ini", "VRPlan02.ini", "VRPlan03.ini", "VRPlan04.ini"};
const QStringList kWorkFolders = {"DataTemp", "AblgTemp", "DataTemp_Sav", "AblgTemp_Sav"};

class PendingCleanupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are saved before they are redirected, so TearDown can bring them back.
        savedWindows_ = WindowsFolder;
        savedProgram_ = ProgramFolder;
        SetWindowsFolder(windows.path() + "/");
        ProgramFolder = program.path() + "/";
        for (const QString& name : kPlacementFiles)
            touch(windows.file(name));
        for (const QString& name : kWorkFolders) {
            // A file inside a subfolder makes sure that a work folder goes only if its whole
            // content is removed with it.
            QDir().mkpath(program.file(name + "/Unter"));
            touch(program.file(name + "/Unter/Tables.sqlite"));
        }
    }
    void TearDown() override
    {
        SetWindowsFolder(savedWindows_);
        ProgramFolder = savedProgram_;
    }
    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Keeps the order of the given names, so an untouched folder compares equal to the full list
    // and a cleared one to an empty list.
    static QStringList existing(const TempDir& dir, const QStringList& names)
    {
        QStringList left;
        for (const QString& name : names)
            if (QFileInfo::exists(dir.file(name)))
                left << name;
        return left;
    }
    QStringList placementsLeft() const { return existing(windows, kPlacementFiles); }
    QStringList foldersLeft() const { return existing(program, kWorkFolders); }

    TempDir windows, program;
    ScopedMessageScript boxes;

private:
    QString savedWindows_, savedProgram_;
};

} // namespace

TEST_F(PendingCleanupsTest, EachMarkerClearsOnlyItsOwnFilesAndGoes)
{
    struct Case {
        const char* title;
        QStringList markers;
        bool placementsGo;
        bool foldersGo;
    };
    const Case cases[] = {
        {"no marker", {}, false, false},
        {"placement marker", {"DELDEF.DSF"}, true, false},
        {"upgrade marker", {"DELDEPP.DSF"}, false, true},
        {"both markers", {"DELDEF.DSF", "DELDEPP.DSF"}, true, true},
    };
    for (const Case& c : cases) {
        // Restores the files deleted by the case before. TearDown has to run first: a second SetUp
        // alone would save the temporary folders as the former ones, and the globals would point
        // there after the test.
        TearDown();
        SetUp();
        for (const QString& marker : c.markers)
            touch(windows.file(marker));
        RunPendingCleanups();
        EXPECT_EQ(placementsLeft(), c.placementsGo ? QStringList() : kPlacementFiles) << c.title;
        EXPECT_EQ(foldersLeft(), c.foldersGo ? QStringList() : kWorkFolders) << c.title;
        EXPECT_FALSE(QFileInfo::exists(windows.file("DELDEF.DSF"))) << c.title;
        EXPECT_FALSE(QFileInfo::exists(windows.file("DELDEPP.DSF"))) << c.title;
    }
    // Checked after all four cases, so none of them may have shown a message.
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(PendingCleanupsTest, ResetDeletesReadOnlyPlacementsNowAndMarksTheNextStart)
{
    // Windows refuses to delete a read-only file, so the reset has to deal with that before it can
    // remove this one.
    QFile::setPermissions(windows.file("VRPlan01.ini"), QFileDevice::ReadOwner);
    RequestFormPlacementReset();
    EXPECT_EQ(placementsLeft(), QStringList());
    ASSERT_TRUE(QFileInfo::exists(windows.file("DELDEF.DSF")));
    // The marker works by its existence alone; it has no content.
    EXPECT_EQ(QFileInfo(windows.file("DELDEF.DSF")).size(), 0);

    // The windows still open write their placements on exit; the next start drops them again.
    touch(windows.file("VRPlan00.ini"));
    RunPendingCleanups();
    EXPECT_EQ(placementsLeft(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(windows.file("DELDEF.DSF")));
    // The placement marker must leave the work folders as they are.
    EXPECT_EQ(foldersLeft(), kWorkFolders);
}
