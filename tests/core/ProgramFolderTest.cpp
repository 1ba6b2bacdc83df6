/*
 * Checks how the program folder is chosen, how the folders of a numbered client are named and
 * created, how the version file is read and written, and how a new client receives its templates.
 * SetupMandantFolders is the centre of most tests: it points the global Mandant paths at one
 * client, and later steps write and read through those globals. A test that sets up two clients
 * therefore works on the one set up last. Errors surface either as a recorded message box or as an
 * exception, and the tests pin down which.
 */
#include "ProgramFolderFixture.h"
#include "core/base/FileError.h"
#include "core/startup/MandantTemplates.h"
#include "support/StdText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

// Peels the sources away one by one: with both set the override wins, without it VERIMO_HOME, and
// without that a Verimo folder in the home directory. The result ends in a slash although the
// sources are given without one.
TEST(ProgramFolderChoice, CommandLineThenEnvironmentThenHome)
{
    TempDir fromEnv;
    TempDir fromArgument;
    // The variable belongs to the whole process, so its value is kept and put back for later
    // tests.
    const QByteArray saved = qgetenv("VERIMO_HOME");
    qputenv("VERIMO_HOME", fromEnv.path().toUtf8());
    SetProgramFolderOverride(fromArgument.path());
    EXPECT_EQ(Str(GetProgramFolder()), Str(fromArgument.path() + "/"));
    // An empty override counts as no override.
    SetProgramFolderOverride(QString());
    EXPECT_EQ(Str(GetProgramFolder()), Str(fromEnv.path() + "/"));
    qunsetenv("VERIMO_HOME");
    EXPECT_EQ(Str(GetProgramFolder()), Str(QDir::homePath() + "/Verimo/"));
    if (!saved.isEmpty())
        qputenv("VERIMO_HOME", saved);
}

TEST(ProgramFolderChoice, WindowsFolderFromEnvironmentIsCreated)
{
    TempDir dir;
    // The conf level does not exist either, so the missing parent has to be created too.
    const QString folder = dir.path() + "/conf/Verimo";
    qputenv("VERIMO_WINDIR", folder.toUtf8());
    InitWindowsFolder();
    qunsetenv("VERIMO_WINDIR");
    EXPECT_EQ(Str(WindowsFolder), Str(folder + "/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ProgramFolderTest, InitProgramFolderCreatesTheFolderAndNamesTheLog)
{
    // Two missing levels again; the fixture has already initialised its own folder, so this also
    // shows that a second call moves the globals to the new place.
    const QString fresh = home.path() + "/neu/Verimo";
    SetProgramFolderOverride(fresh);
    // The return value is the data folder of client 1, not the program folder itself.
    EXPECT_EQ(Str(InitProgramFolder()), Str(fresh + "/Data0001/"));
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_EQ(Str(SyslogFileName), Str(fresh + "/Syslog.txt"));
}

TEST_F(ProgramFolderTest, FolderNamesCarryTheClientNumber)
{
    // Ends in a slash, so the expected names can be appended directly.
    const QString p = ProgramFolder;
    struct Case {
        int nr;
        const char* data;
        const char* pfade;
    };
    // Folder numbers are padded to four digits and the Pfade extension to three. A longer number
    // is not cut: 7 gives Data0007 and Pfade.007, 12345 gives Data12345 and Pfade.12345.
    for (const Case& c : {Case{0, "Data0000/", "Pfade.000"}, Case{7, "Data0007/", "Pfade.007"},
             Case{12345, "Data12345/", "Pfade.12345"}}) {
        EXPECT_EQ(Str(GetMandantDataPath(c.nr)), Str(p + c.data));
        SetupMandantFolders(c.nr);
        EXPECT_EQ(Str(PfadeFileName), Str(p + c.pfade));
        // The template path stays with client 0 whichever client is set up.
        EXPECT_EQ(Str(TemplateDataPath), Str(p + "Data0000/"));
    }
    EXPECT_EQ(Str(GetMandantAblgPath(7)), Str(p + "Ablg0007/"));
    EXPECT_EQ(Str(GetMandantDtbuPath(7)), Str(p + "DTBU0007/"));
    EXPECT_EQ(Str(GetMandantImexPath(7)), Str(p + "IMEX0007/"));
    EXPECT_EQ(Str(GetMandantWordPath(7)), Str(p + "Word0007/"));
    EXPECT_EQ(Str(GetMandantFormPath(7)), Str(p + "Form0007/"));
    EXPECT_EQ(Str(GetMandantQrfdPath(7)), Str(p + "QRFD0007/"));
    EXPECT_EQ(Str(GetNetdirPath()), Str(p + "Netdir/"));
    // The two Temp names come without a trailing slash, unlike the folders above.
    EXPECT_EQ(Str(GetDataTempPath()), Str(p + "DataTemp"));
    EXPECT_EQ(Str(GetAblgTempPath()), Str(p + "AblgTemp"));
}

TEST_F(ProgramFolderTest, SetupCreatesTheClientFolderSet)
{
    int loadPathsCalls = 0;
    // Runs in the middle of SetupMandantFolders and checks the order there: the DTBU path is
    // already set, the IMEX path is not. The empty IMEX path relies on the reset globals and on
    // this being the first set-up of the test.
    LoadPathsHook() = [&] {
        ++loadPathsCalls;
        EXPECT_EQ(Str(MandantDtbuPath), Str(ProgramFolder + "DTBU0001/"));
        EXPECT_TRUE(MandantImexPath.isEmpty()) << "the path file is read before the other folders are set";
    };
    SetupMandantFolders(1);
    EXPECT_EQ(loadPathsCalls, 1);
    for (const char* name : {"Data0001", "Ablg0001", "DTBU0001", "Word0001", "Form0001", "IMEX0001",
             "QRFD0001", "Netdir", "Textbst", "Temp", "Select"})
        EXPECT_TRUE(QFileInfo(home.file(name)).isDir()) << name;
    EXPECT_FALSE(QFileInfo::exists(home.file("Sounds"))) << "the sound folder is never created";
    EXPECT_EQ(Str(SoundsPath), Str(ProgramFolder + "Sounds/"));
    EXPECT_EQ(Str(TextbstPath), Str(ProgramFolder + "Textbst"));
    EXPECT_EQ(Str(TempPath), Str(ProgramFolder + "Temp"));
    EXPECT_EQ(Str(SelectPath), Str(ProgramFolder + "Select/"));
    EXPECT_EQ(Str(NetdirPath), Str(ProgramFolder + "Netdir/"));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(ProgramFolderTest, UnassignedPathReaderIsAnError)
{
    LoadPathsHook().reset();
    EXPECT_THROW(SetupMandantFolders(1), UnassignedHookError);
}

TEST_F(ProgramFolderTest, FolderThatCannotBeCreated)
{
    // A plain file in the way of a folder.
    writeAll(home.file("IMEX0001"), "x");
    // A blocked import folder costs one error box, but the set-up carries on with the folders
    // after it.
    SetupMandantFolders(1);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    EXPECT_EQ(Str(boxes->last().text),
        Str("Das Verzeichnis\n" + QDir::toNativeSeparators(ProgramFolder + "IMEX0001/")
            + "\nkonnte nicht angelegt werden."));
    EXPECT_TRUE(QFileInfo(home.file("QRFD0001")).isDir()) << "the set-up goes on";

    // The data folder is treated more strictly: the same obstacle raises EFileError and ends the
    // set-up.
    writeAll(home.file("Data0002"), "x");
    try {
        SetupMandantFolders(2);
        FAIL() << "a missing data folder must stop the set-up";
    } catch (const EFileError& error) {
        EXPECT_TRUE(error.message().startsWith("Das Verzeichnis\n"));
        EXPECT_TRUE(error.message().endsWith("\nkonnte nicht angelegt werden."));
    }
    // The Ablg folder comes after the data folder, so it must not exist once the set-up has
    // stopped.
    EXPECT_FALSE(QFileInfo::exists(home.file("Ablg0002")));
}

TEST_F(ProgramFolderTest, VersionFile)
{
    SetupMandantFolders(1);
    const QString path = MandantDataPath + "Version.Dat";
    EXPECT_EQ(ReadDbVersion(), 0) << "missing";
    struct Case {
        const char* content;
        int version;
    };
    // Blanks and line ends around the number are ignored. Empty text, letters and 99999999999,
    // which does not fit a 32-bit int, all give 0, the same result as a missing file.
    for (const Case& c : {Case{"240\r\n", 240}, Case{" 210 \n", 210}, Case{"", 0}, Case{"abc\r\n", 0},
             Case{"99999999999\n", 0}}) {
        writeAll(path, c.content);
        EXPECT_EQ(ReadDbVersion(), c.version) << c.content;
    }
    ASSERT_TRUE(WriteDbVersion(240));
    EXPECT_EQ(ReadDbVersion(), 240);
    // Trimmed because the line end that is written is not part of what is checked.
    EXPECT_EQ(readAll(path).trimmed(), QByteArray("240"));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(ProgramFolderTest, VersionFileThatCannotBeReadOrWritten)
{
    SetupMandantFolders(1);
    const QString path = MandantDataPath + "Version.Dat";

    writeAll(path, "210\r\n");
    // The file can still be read, so only the write fails and the old number can be checked
    // afterwards.
    makeReadOnly(path);
    EXPECT_FALSE(WriteDbVersion(240));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains("schreibgeschützt"));
    EXPECT_EQ(ReadDbVersion(), 210) << "the old version stays";
    // Frees the name so that a folder can take it.
    QFile::remove(path);

    // Something that exists but is no readable file must not start an upgrade.
    ASSERT_TRUE(QDir().mkdir(path));
    // Unlike a missing file, which gives 0, this case throws.
    EXPECT_THROW(ReadDbVersion(), EFileError);
    EXPECT_FALSE(WriteDbVersion(240));
    // One box for each failed write; the failed read reports through its exception alone.
    EXPECT_EQ(boxes->count(), 2);
}

TEST_F(ProgramFolderTest, NewClientGetsTheTemplateFormsWordAndImportFolders)
{
    // Client 0 holds the templates. After this call the Mandant paths point at its folders, so the
    // files below become templates.
    SetupMandantFolders(0);
    writeAll(MandantQrfdPath + "ORM10001.qfd", "layout");
    ASSERT_TRUE(QDir().mkpath(MandantQrfdPath + "Sub"));
    writeAll(MandantQrfdPath + "Sub/extra.qfd", "sub");
    writeAll(MandantWordPath + "Brief.rtf", "brief");
    writeAll(MandantImexPath + "Export.def", "def");
    writeAll(MandantFormPath + "Formular.frm", "form");

    // Moves the Mandant paths to client 3; from here on the same globals name the copies.
    SetupMandantFolders(3);
    // Written before the copy, so the template of the same name meets an existing file and must
    // not replace it.
    writeAll(MandantWordPath + "Brief.rtf", "eigener Brief");
    CopyMandantTemplates(3);

    EXPECT_EQ(readAll(MandantQrfdPath + "ORM10001.qfd"), QByteArray("layout"));
    EXPECT_EQ(readAll(MandantQrfdPath + "Sub/extra.qfd"), QByteArray("sub"));
    EXPECT_EQ(readAll(MandantImexPath + "Export.def"), QByteArray("def"));
    EXPECT_EQ(readAll(MandantWordPath + "Brief.rtf"), QByteArray("eigener Brief"))
        << "the client's file stays";
    EXPECT_FALSE(QFileInfo::exists(MandantFormPath + "Formular.frm")) << "forms are not templates";
    // The copy keeps the time stamp of the template.
    EXPECT_EQ(QFileInfo(MandantQrfdPath + "ORM10001.qfd").lastModified(),
        QFileInfo(GetMandantQrfdPath(0) + "ORM10001.qfd").lastModified());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(ProgramFolderTest, TemplateFolderThatCannotBeCopiedIsReported)
{
    SetupMandantFolders(0);
    writeAll(MandantImexPath + "Export.def", "def");
    writeAll(home.file("IMEX0004"), "in the way");
    // Client 4 was never set up, so the copy works from the number alone. The plain file blocks
    // only its import folder, hence a single box.
    CopyMandantTemplates(4);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith("Verzeichnis "));
    EXPECT_TRUE(boxes->last().text.endsWith("\nkopiert werden"));
}

TEST(ProgramVersion, OnlyTheProgramItselfHasAVersion)
{
    EXPECT_EQ(Str(FileVersionText(QCoreApplication::applicationFilePath())), "2.40.0.0");
    // Any path but the program's own gets the placeholder text.
    EXPECT_EQ(Str(FileVersionText("/etc/hostname")), "?.??[???]");
    InitProgramVersion();
    EXPECT_EQ(Str(ProgramVersionText), "2.40.0.0");
}

} // namespace
