/*
 * Checks how the two folder paths are read from and written to their settings file, which holds
 * the transport folder on the first line and the backup folder on the second. The tests set the
 * file name and both path globals themselves, because loading leaves a global as it is when its
 * line can't be used. Scripted message boxes supply the user's answers and show what was reported.
 */
#include "shell/clients/PathSettings.h"

#include "core/startup/Globals.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

void WritePaths(const QString& file, const QString& line1, const QString& line2)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CR LF, the same separator the saving test splits at.
    f.write((line1 + "\r\n" + line2 + "\r\n").toUtf8());
}

} // namespace

TEST(PathSettings, FileLinesReplaceTheDefaultsOnlyWhenUsable)
{
    TempDir dir;
    const QString backup = dir.file("Sicherung/");
    const QString transport = dir.file("Transport/");
    QDir().mkpath(transport);
    PfadeFileName = dir.file("Pfade.001");
    MandantDtbuPath = dir.file("DTBU0001/");
    // Differs from the transport folder in the file on purpose, so that taking over the first line
    // can be seen.
    TransportPath = dir.path() + "/";

    // The backup folder is missing: "Nein" keeps the client's own folder, silently.
    WritePaths(PfadeFileName, transport, backup);
    {
        ScopedMessageScript script({MessageAnswer::No});
        LoadPaths();
        // One box only: the transport folder exists and raises no question.
        ASSERT_EQ(script->texts().size(), 1);
        EXPECT_TRUE(script->texts().first().contains("existiert noch nicht"));
    }
    EXPECT_EQ(MandantDtbuPath, dir.file("DTBU0001/"));
    EXPECT_EQ(TransportPath, transport);

    // "Ja" creates it and takes it.
    {
        ScopedMessageScript script({MessageAnswer::Yes});
        LoadPaths();
    }
    EXPECT_EQ(MandantDtbuPath, backup);
    // The second load reads the same file again. This time the folder must exist on disk as well
    // as in the global.
    EXPECT_TRUE(QDir(backup).exists());
}

TEST(PathSettings, SaveWritesBothLinesAndMissingFileChangesNothing)
{
    TempDir dir;
    PfadeFileName = dir.file("Pfade.003");
    TransportPath = dir.path() + "/";
    MandantDtbuPath = dir.path() + "/";
    {
        ScopedMessageScript script;
        // No file has been written yet, so the load must neither ask anything nor touch the
        // globals.
        LoadPaths();
        EXPECT_TRUE(script->texts().isEmpty());
    }
    EXPECT_EQ(MandantDtbuPath, dir.path() + "/");
    ASSERT_TRUE(SavePaths());
    QFile f(PfadeFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    EXPECT_EQ(lines.value(0), dir.path() + "/");
    EXPECT_EQ(lines.value(1), dir.path() + "/");
}

TEST(PathSettings, UnknownDriveIsReportedAndTheClientFolderKept)
{
    TempDir dir;
    PfadeFileName = dir.file("Pfade.001");
    MandantDtbuPath = dir.file("DTBU0001/");
    TransportPath = dir.path() + "/";
    // The first line is an existing folder, so the single message expected below can come only
    // from the second. No answer is queued, as the box merely reports.
    WritePaths(PfadeFileName, dir.path() + "/", "Q:\\Sicherung\\");
    ScopedMessageScript script;
    LoadPaths();
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->texts().first().startsWith("Laufwerk Q ist nicht vorhanden"));
    EXPECT_EQ(MandantDtbuPath, dir.file("DTBU0001/"));
}
