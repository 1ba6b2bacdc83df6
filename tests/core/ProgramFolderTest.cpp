#include "ProgramFolderFixture.h"
#include "core/base/FileError.h"
#include "core/startup/MandantTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

std::string str(const QString& text)
{
    return text.toStdString();
}

TEST(ProgramFolderChoice, CommandLineThenEnvironmentThenHome)
{
    TempDir fromEnv;
    TempDir fromArgument;
    const QByteArray saved = qgetenv("VERIMO_HOME");
    qputenv("VERIMO_HOME", fromEnv.path().toUtf8());
    SetProgramFolderOverride(fromArgument.path());
    EXPECT_EQ(str(GetProgramFolder()), str(fromArgument.path() + "/"));
    SetProgramFolderOverride(QString());
    EXPECT_EQ(str(GetProgramFolder()), str(fromEnv.path() + "/"));
    qunsetenv("VERIMO_HOME");
    EXPECT_EQ(str(GetProgramFolder()), str(QDir::homePath() + "/Verimo/"));
    if (!saved.isEmpty())
        qputenv("VERIMO_HOME", saved);
}

TEST(ProgramFolderChoice, WindowsFolderFromEnvironmentIsCreated)
{
    TempDir dir;
    const QString folder = dir.path() + "/conf/Verimo";
    qputenv("VERIMO_WINDIR", folder.toUtf8());
    InitWindowsFolder();
    qunsetenv("VERIMO_WINDIR");
    EXPECT_EQ(str(WindowsFolder), str(folder + "/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ProgramFolderTest, InitProgramFolderCreatesTheFolderAndNamesTheLog)
{
    const QString fresh = home.path() + "/neu/Verimo";
    SetProgramFolderOverride(fresh);
    EXPECT_EQ(str(InitProgramFolder()), str(fresh + "/Data0001/"));
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_EQ(str(SyslogFileName), str(fresh + "/Syslog.txt"));
}

TEST_F(ProgramFolderTest, FolderNamesCarryTheClientNumber)
{
    const QString p = ProgramFolder;
    struct Case {
        int nr;
        const char* data;
        const char* pfade;
    };
    for (const Case& c : {Case{0, "Data0000/", "Pfade.000"}, Case{7, "Data0007/", "Pfade.007"},
             Case{12345, "Data12345/", "Pfade.12345"}}) {
        EXPECT_EQ(str(GetMandantDataPath(c.nr)), str(p + c.data));
        SetupMandantFolders(c.nr);
        EXPECT_EQ(str(PfadeFileName), str(p + c.pfade));
        EXPECT_EQ(str(TemplateDataPath), str(p + "Data0000/"));
    }
    EXPECT_EQ(str(GetMandantAblgPath(7)), str(p + "Ablg0007/"));
    EXPECT_EQ(str(GetMandantDtbuPath(7)), str(p + "DTBU0007/"));
    EXPECT_EQ(str(GetMandantImexPath(7)), str(p + "IMEX0007/"));
    EXPECT_EQ(str(GetMandantWordPath(7)), str(p + "Word0007/"));
    EXPECT_EQ(str(GetMandantFormPath(7)), str(p + "Form0007/"));
    EXPECT_EQ(str(GetMandantQrfdPath(7)), str(p + "QRFD0007/"));
    EXPECT_EQ(str(GetNetdirPath()), str(p + "Netdir/"));
    EXPECT_EQ(str(GetDataTempPath()), str(p + "DataTemp"));
    EXPECT_EQ(str(GetAblgTempPath()), str(p + "AblgTemp"));
}

TEST_F(ProgramFolderTest, SetupCreatesTheClientFolderSet)
{
    int loadPathsCalls = 0;
    LoadPathsHook() = [&] {
        ++loadPathsCalls;
        EXPECT_EQ(str(MandantDtbuPath), str(ProgramFolder + "DTBU0001/"));
        EXPECT_TRUE(MandantImexPath.isEmpty()) << "the path file is read before the other folders are set";
    };
    SetupMandantFolders(1);
    EXPECT_EQ(loadPathsCalls, 1);
    for (const char* name : {"Data0001", "Ablg0001", "DTBU0001", "Word0001", "Form0001", "IMEX0001",
             "QRFD0001", "Netdir", "Textbst", "Temp", "Select"})
        EXPECT_TRUE(QFileInfo(home.file(name)).isDir()) << name;
    EXPECT_FALSE(QFileInfo::exists(home.file("Sounds"))) << "the sound folder is never created";
    EXPECT_EQ(str(SoundsPath), str(ProgramFolder + "Sounds/"));
    EXPECT_EQ(str(TextbstPath), str(ProgramFolder + "Textbst"));
    EXPECT_EQ(str(TempPath), str(ProgramFolder + "Temp"));
    EXPECT_EQ(str(SelectPath), str(ProgramFolder + "Select/"));
    EXPECT_EQ(str(NetdirPath), str(ProgramFolder + "Netdir/"));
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
    SetupMandantFolders(1);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    EXPECT_EQ(str(boxes->last().text),
        str("Das Verzeichnis\n" + QDir::toNativeSeparators(ProgramFolder + "IMEX0001/")
            + "\nkonnte nicht angelegt werden."));
    EXPECT_TRUE(QFileInfo(home.file("QRFD0001")).isDir()) << "the set-up goes on";

    writeAll(home.file("Data0002"), "x");
    try {
        SetupMandantFolders(2);
        FAIL() << "a missing data folder must stop the set-up";
    } catch (const EFileError& error) {
        EXPECT_TRUE(error.message().startsWith("Das Verzeichnis\n"));
        EXPECT_TRUE(error.message().endsWith("\nkonnte nicht angelegt werden."));
    }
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
    for (const Case& c : {Case{"240\r\n", 240}, Case{" 210 \n", 210}, Case{"", 0}, Case{"abc\r\n", 0},
             Case{"99999999999\n", 0}}) {
        writeAll(path, c.content);
        EXPECT_EQ(ReadDbVersion(), c.version) << c.content;
    }
    ASSERT_TRUE(WriteDbVersion(240));
    EXPECT_EQ(ReadDbVersion(), 240);
    EXPECT_EQ(readAll(path).trimmed(), QByteArray("240"));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(ProgramFolderTest, VersionFileThatCannotBeReadOrWritten)
{
    SetupMandantFolders(1);
    const QString path = MandantDataPath + "Version.Dat";

    writeAll(path, "210\r\n");
    makeReadOnly(path);
    EXPECT_FALSE(WriteDbVersion(240));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains("schreibgeschützt"));
    EXPECT_EQ(ReadDbVersion(), 210) << "the old version stays";
    QFile::remove(path);

    // Something that exists but is no readable file must not start an upgrade.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_THROW(ReadDbVersion(), EFileError);
    EXPECT_FALSE(WriteDbVersion(240));
    EXPECT_EQ(boxes->count(), 2);
}

TEST_F(ProgramFolderTest, NewClientGetsTheTemplateFormsWordAndImportFolders)
{
    SetupMandantFolders(0);
    writeAll(MandantQrfdPath + "ORM10001.qfd", "layout");
    ASSERT_TRUE(QDir().mkpath(MandantQrfdPath + "Sub"));
    writeAll(MandantQrfdPath + "Sub/extra.qfd", "sub");
    writeAll(MandantWordPath + "Brief.rtf", "brief");
    writeAll(MandantImexPath + "Export.def", "def");
    writeAll(MandantFormPath + "Formular.frm", "form");

    SetupMandantFolders(3);
    writeAll(MandantWordPath + "Brief.rtf", "eigener Brief");
    CopyMandantTemplates(3);

    EXPECT_EQ(readAll(MandantQrfdPath + "ORM10001.qfd"), QByteArray("layout"));
    EXPECT_EQ(readAll(MandantQrfdPath + "Sub/extra.qfd"), QByteArray("sub"));
    EXPECT_EQ(readAll(MandantImexPath + "Export.def"), QByteArray("def"));
    EXPECT_EQ(readAll(MandantWordPath + "Brief.rtf"), QByteArray("eigener Brief"))
        << "the client's file stays";
    EXPECT_FALSE(QFileInfo::exists(MandantFormPath + "Formular.frm")) << "forms are not templates";
    EXPECT_EQ(QFileInfo(MandantQrfdPath + "ORM10001.qfd").lastModified(),
        QFileInfo(GetMandantQrfdPath(0) + "ORM10001.qfd").lastModified());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(ProgramFolderTest, TemplateFolderThatCannotBeCopiedIsReported)
{
    SetupMandantFolders(0);
    writeAll(MandantImexPath + "Export.def", "def");
    writeAll(home.file("IMEX0004"), "in the way");
    CopyMandantTemplates(4);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith("Verzeichnis "));
    EXPECT_TRUE(boxes->last().text.endsWith("\nkopiert werden"));
}

TEST(ProgramVersion, OnlyTheProgramItselfHasAVersion)
{
    EXPECT_EQ(str(FileVersionText(QCoreApplication::applicationFilePath())), "2.40.0.0");
    EXPECT_EQ(str(FileVersionText("/etc/hostname")), "?.??[???]");
    InitProgramVersion();
    EXPECT_EQ(str(ProgramVersionText), "2.40.0.0");
}

} // namespace
