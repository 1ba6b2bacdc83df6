/*
 * Exercises the file helpers on real files in a TempDir: path texts, folder creation, open and
 * close wrappers, and the copying, deleting and replacing of whole folders. Results come back by
 * several routes: the return value, LastIoResult or LastOsError() for the error code, and message
 * boxes for the user. The tests therefore put a ScopedMessageScript in place wherever boxes
 * matter, strict where none or just the scripted ones may appear. The folder functions build on
 * one another in purpose: ReplaceFolderWithBackup saves a folder, lays a working folder over it
 * and then removes the working folder.
 */
#include "core/base/Filecopy.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace
{

// Sets the permissions outright, so write access is gone for the owner too, and other users lose
// their access altogether.
void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
}

// Every file below a folder with its content, for comparing trees.
QMap<QString, QByteArray> treeOf(const QString& root)
{
    QMap<QString, QByteArray> files;
    const QDir base(root);
    // A std::function, because the lambda has to call itself by name for subfolders.
    std::function<void(const QString&)> walk = [&](const QString& dir) {
        // Hidden is needed for names that start with a dot, and System for links whose target is
        // missing; without them such entries would drop out of both trees and a difference would
        // go unnoticed.
        for (const QFileInfo& fi : QDir(dir).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString rel = base.relativeFilePath(fi.filePath());
            // Links are tested first because isDir() follows them, and a link to a folder would be
            // walked like a folder. The stored link text is read with read_symlink, since an
            // absolute target would differ between a tree and its copy.
            if (fi.isSymLink())
                files[rel] = "-> "
                    + QByteArray::fromStdString(
                        std::filesystem::read_symlink(fi.filePath().toStdString()).string());
            else if (fi.isDir()) {
                // The trailing slash tells an empty folder from an empty file, which would
                // otherwise have the same entry.
                files[rel + "/"] = QByteArray();
                walk(fi.filePath());
            } else
                files[rel] = ReadTestFile(fi.filePath());
        }
    };
    walk(root);
    return files;
}

// Root passes over permission bits, so a test that depends on a refused deletion has to know.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Both slash and backslash count as a closing separator, and an empty path becomes "/".
// ShortenPath drops folders from the right until the text fits: with 25 characters allowed,
// "/home/user/../Datei.txt" has 23, while keeping "daten/" would make 29. The file name is kept
// whole even beyond the limit, so a limit of 10 still gives the 12 characters of "../Datei.txt".
TEST(FilecopyPaths, TextHelpers)
{
    struct Case {
        QString got, want;
    } cases[] = {
        {AddBackslash(""), "/"},
        {AddBackslash("a/b"), "a/b/"},
        {AddBackslash("a/b/"), "a/b/"},
        {AddBackslash("a\\"), "a\\"},
        {RemoveBackslash("/"), ""},
        {RemoveBackslash(""), ""},
        {RemoveBackslash("a/b/"), "a/b"},
        {RemoveBackslash("a\\"), "a"},
        {ShortenPath("/home/user/Datei.txt", 40), "/home/user/Datei.txt"},
        {ShortenPath("/home/user/daten/mandant/Datei.txt", 25), "/home/user/../Datei.txt"},
        {ShortenPath("/home/user/daten/mandant/Datei.txt", 10), "../Datei.txt"},
        {ShortenPath("/home/user/daten/Ein_sehr_langer_Dateiname.txt", 20),
            "../Ein_sehr_langer_Dateiname.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(FilecopyPaths, Folders)
{
    TempDir tmp;
    const QString deep = tmp.file("a/b/c");
    EXPECT_TRUE(CreateFolderPath(deep));
    EXPECT_TRUE(FolderExists(deep));
    // An empty path leaves nothing to create and counts as success, although FolderExists("") is
    // false.
    EXPECT_TRUE(CreateFolderPath(""));
    EXPECT_TRUE(ForceFolder(tmp.file("x/y/z")));
    EXPECT_TRUE(ForceFolder(tmp.file("x/y/z"))); // already there
    WriteTestFile(tmp.file("blocker"), "x");
    // A plain file stands where a folder is needed, so nothing can be created below it.
    EXPECT_FALSE(ForceFolder(tmp.file("blocker/sub")));
    // Read directly after the failed call, before another file operation can set a different code.
    EXPECT_NE(LastOsError(), 0);
    EXPECT_FALSE(CreateFolderPath(tmp.file("blocker/sub")));
    // The name exists, but as a file, and that does not count as a folder.
    EXPECT_FALSE(FolderExists(tmp.file("blocker")));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_TRUE(DriveExists(tmp.path()));
    EXPECT_GT(DriveTypeOfPath(tmp.path()), 1);
}

TEST(FilecopyWrappers, OpenCloseErase)
{
    TempDir tmp;
    // These wrappers report errors by return value, so strict mode is used to catch any box they
    // might raise.
    ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
    QFile f;
    // With 0 as the last argument the file must already exist; with 1, as below, a missing file is
    // created.
    EXPECT_EQ(OpenBinFile(f, tmp.file("fehlt.bin"), 0), ENOENT);
    EXPECT_FALSE(IoOk());
    // Asking IoOk() first does not reset the code, so the cause can still be read afterwards.
    EXPECT_EQ(LastIoResult, ENOENT);

    EXPECT_EQ(OpenBinFile(f, tmp.file("neu.bin"), 1), 0);
    EXPECT_EQ(f.write("abc"), 3);
    EXPECT_TRUE(CloseBinFile(f));
    // A successful call sets the shared result back to 0, clearing the ENOENT left by the first
    // open.
    EXPECT_EQ(LastIoResult, 0);
    EXPECT_FALSE(CloseBinFile(f)); // not open
    EXPECT_EQ(OpenBinFile(f, tmp.file("neu.bin"), 0), 0);
    EXPECT_EQ(f.readAll(), QByteArray("abc"));
    EXPECT_TRUE(CloseBinFile(f));
    // The file is closed by now, but f still knows its name, and that is enough to erase it. The
    // second attempt fails because the file is gone.
    EXPECT_TRUE(EraseFileVar(f));
    EXPECT_FALSE(QFile::exists(tmp.file("neu.bin")));
    EXPECT_FALSE(EraseFileVar(f));

    EXPECT_EQ(OpenTextFile(f, tmp.file("t.txt"), 1), 0);
    f.write("Zeile\n");
    EXPECT_TRUE(CloseTextFile(f));
    EXPECT_EQ(OpenTextFile(f, tmp.file("t.txt"), 0), 0);
    EXPECT_EQ(f.readLine(), QByteArray("Zeile\n"));
    EXPECT_TRUE(CloseTextFile(f));
    EXPECT_EQ(OpenTextFile(f, tmp.file("fehlt.txt"), 0), ENOENT);
    EXPECT_EQ(script->count(), 0);
}

TEST(FilecopyWrappers, ReadOnlyFileAsksOnce)
{
    TempDir tmp;
    const QString name = tmp.file("schreibgeschuetzt.bin");
    WriteTestFile(name, "alt");
    makeReadOnly(name);
    QFile f;
    {
        ScopedMessageScript script({MessageAnswer::No}, ScriptedMessageBackend::Mode::Strict);
        // A refused question gives -1 and not an errno value, so callers can tell the user's No
        // from a system error.
        EXPECT_EQ(OpenBinFile(f, name, 1), -1);
        ASSERT_EQ(script->count(), 1);
        EXPECT_EQ(script->last().kind, MessageKind::Question);
        EXPECT_EQ(script->last().text, "Datei " + name + "\nist schreibgeschützt.\nSchreibschutz entfernen?");
        EXPECT_FALSE(f.isOpen());
        // Refusing must leave the content alone, so the question has to come before the file is
        // opened for writing.
        EXPECT_EQ(ReadTestFile(name), QByteArray("alt"));
    }
    {
        // A single answer is queued, so a second question would run out of answers and be reported
        // by strict mode.
        ScopedMessageScript script({MessageAnswer::Yes}, ScriptedMessageBackend::Mode::Strict);
        EXPECT_EQ(OpenBinFile(f, name, 1), 0);
        EXPECT_EQ(script->count(), 1);
        f.write("neu");
        EXPECT_TRUE(CloseBinFile(f));
        EXPECT_EQ(ReadTestFile(name), QByteArray("neu"));
    }
    // Opening it with Yes removed the write protection, so it is set again for the deletion test.
    makeReadOnly(name);
    EXPECT_TRUE(DeleteFileForced(name));
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_FALSE(DeleteFileForced(name));
    // The second deletion finds no file, and the system's reason stays available in LastOsError().
    EXPECT_EQ(LastOsError(), ENOENT);
}

TEST(FilecopyCopy, CopyFileKeepDate)
{
    TempDir tmp;
    ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
    // A date well in the past cannot be mistaken for the moment of copying.
    const QDateTime date(QDate(2004, 5, 3), QTime(10, 20, 30));
    // Sizes cover an empty file, a few bytes, exactly 32768, and 98321, which is 3 * 32768 + 17,
    // so lengths on a multiple and beside one are both copied.
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"leer.dat", QByteArray()},
        {"klein.dat", "Hallo"},
        {"gross.dat", QByteArray(3 * 32768 + 17, 'x')},
        {"genau.dat", QByteArray(32768, 'y')},
    };
    for (const Case& c : cases) {
        const QString src = tmp.file(QString("src/") + c.name);
        WriteTestFile(src, c.content);
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Set after the content is written, because writing would renew the modification time;
        // setFileTime also needs the file to be open.
        ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
        f.close();
        // The folders neu/ordner do not exist at the first row, so CopyFileKeepDate has to create
        // them.
        const QString dst = tmp.file(QString("neu/ordner/") + c.name);
        EXPECT_TRUE(CopyFileKeepDate(src, dst)) << c.name;
        EXPECT_EQ(ReadTestFile(dst), c.content) << c.name;
        EXPECT_EQ(QFileInfo(dst).lastModified(), date) << c.name;
    }
    // A read-only destination is overwritten.
    const QString ro = tmp.file("neu/ordner/klein.dat");
    makeReadOnly(ro);
    WriteTestFile(tmp.file("src/klein.dat"), "Neuer Inhalt");
    EXPECT_TRUE(CopyFileKeepDate(tmp.file("src/klein.dat"), ro));
    EXPECT_EQ(ReadTestFile(ro), QByteArray("Neuer Inhalt"));

    EXPECT_FALSE(CopyFileKeepDate(tmp.file("src/fehlt.dat"), tmp.file("neu/fehlt.dat")));
    EXPECT_EQ(LastOsError(), ENOENT);
    // A missing source must not leave an empty destination file behind.
    EXPECT_FALSE(QFile::exists(tmp.file("neu/fehlt.dat")));
    // A failed copy leaves the destination as it was and no temporary file behind.
    QDir().mkpath(tmp.file("neu/ordner/ziel_ist_ordner.dat/inhalt"));
    WriteTestFile(tmp.file("src/ziel_ist_ordner.dat"), "x");
    EXPECT_FALSE(
        CopyFileKeepDate(tmp.file("src/ziel_ist_ordner.dat"), tmp.file("neu/ordner/ziel_ist_ordner.dat")));
    // Four files from the table are expected. A leftover temporary file, hidden or not, would make
    // five; the folder ziel_ist_ordner.dat is not counted, because just files are listed.
    EXPECT_EQ(QDir(tmp.file("neu/ordner")).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_EQ(script->count(), 0);
}

TEST(FilecopyCopy, CopyFilesByMask)
{
    TempDir tmp;
    for (const char* name : {"Kostart.DB", "KOSTART.PX", "Kostart", "Plz.DB", ".versteckt"})
        WriteTestFile(tmp.file(QString("src/") + name), name);
    // A folder whose name fits the mask, to show that masks pick files and not folders.
    QDir().mkpath(tmp.file("src/Kostart.dir"));
    {
        ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
        bool ok = false;
        // Masks ignore case, and ".*" also fits a name without an extension: Kostart.DB,
        // KOSTART.PX and Kostart make 3.
        EXPECT_EQ(CopyFilesByMask(tmp.path() + "/src", tmp.file("dst"), "Kostart.*", &ok), 3);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ReadTestFile(tmp.file("dst/KOSTART.PX")), QByteArray("KOSTART.PX"));
        EXPECT_FALSE(QFileInfo::exists(tmp.file("dst/Kostart.dir")));
        // "*.*" means every file, including the one without an extension and the hidden one, hence
        // 5.
        EXPECT_EQ(CountFiles(tmp.file("src"), "*.*"), 5);
        EXPECT_EQ(CountFiles(tmp.file("src"), "*.db"), 2);
        // No match is not an error: the count is 0, ok stays true, and the destination folder is
        // created all the same.
        EXPECT_EQ(CopyFilesByMask(tmp.file("src"), tmp.file("leer/neu"), "*.xyz", &ok), 0);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(FolderExists(tmp.file("leer/neu")));
    }
    {
        // A file that cannot be read stops the copy with a message, and the result says so.
        ASSERT_EQ(::symlink("/proc/self/mem", tmp.file("src/Plz.MEM").toLocal8Bit().constData()), 0);
        // The link leads to a file that can be opened but fails when read from its start, even for
        // root, which taking away the read permission would not achieve.
        ScopedMessageScript script;
        bool ok = true;
        // The count is 0 here just as for a mask without matches, so a caller has to look at ok to
        // tell failure from nothing to do. It starts as true to prove that the function sets it.
        EXPECT_EQ(CopyFilesByMask(tmp.file("src"), tmp.file("dst2"), "Plz.*", &ok), 0);
        EXPECT_FALSE(ok);
        ASSERT_EQ(script->count(), 1);
        EXPECT_EQ(script->last().kind, MessageKind::Error);
        EXPECT_EQ(script->last().text, "Datei Plz.MEM\nkann nicht kopiert werden");
        // The failed file must not remain at the destination, not even in part.
        EXPECT_FALSE(QFileInfo::exists(tmp.file("dst2/Plz.MEM")));
    }
    {
        WriteTestFile(tmp.file("blockiert"), "x");
        ScopedMessageScript script;
        bool ok = true;
        // The destination would lie below a plain file, so the copy ends at creating the folder,
        // before any source file is touched.
        EXPECT_EQ(CopyFilesByMask(tmp.file("src"), tmp.file("blockiert/ziel"), "*", &ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(script->texts(),
            QStringList{"Verzeichnis " + tmp.file("blockiert/ziel/") + " kann nicht erstellt werden"});
    }
}

TEST(FilecopyCopy, CopyFolderTree)
{
    TempDir tmp;
    const QString src = tmp.file("Data0001");
    WriteTestFile(src + "/Kunden.db", "kunden");
    WriteTestFile(src + "/.hidden", "h");
    WriteTestFile(src + "/sub/deeper/x.txt", "x");
    WriteTestFile(src + "/.git/config", "c");
    // An empty subfolder belongs to the copy and is compared through treeOf, whereas an empty
    // source folder itself creates no destination, as checked further down.
    QDir().mkpath(src + "/leer");
    ASSERT_EQ(::symlink("Kunden.db", (src + "/link.db").toLocal8Bit().constData()), 0);
    {
        ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
        EXPECT_TRUE(CopyFolderTree(src, tmp.file("Kopie/")));
        // Equal trees mean that hidden entries, the empty folder and the link were carried over,
        // the link as a link with its text unchanged.
        EXPECT_EQ(treeOf(tmp.file("Kopie")), treeOf(src));
        // Again over the copy: same files are overwritten, extra files stay.
        WriteTestFile(tmp.file("Kopie/extra.txt"), "e");
        WriteTestFile(src + "/Kunden.db", "geaendert");
        EXPECT_TRUE(CopyFolderTree(src, tmp.file("Kopie")));
        EXPECT_EQ(ReadTestFile(tmp.file("Kopie/Kunden.db")), QByteArray("geaendert"));
        EXPECT_EQ(ReadTestFile(tmp.file("Kopie/extra.txt")), QByteArray("e"));
        // An empty source creates nothing.
        QDir().mkpath(tmp.file("leer"));
        EXPECT_TRUE(CopyFolderTree(tmp.file("leer"), tmp.file("nichtda")));
        EXPECT_FALSE(QFileInfo::exists(tmp.file("nichtda")));
    }
    // Both functions take the destination because it is chosen per row inside the loop: prepare
    // puts the obstacle there, and message builds the expected text from the same path.
    struct Failure {
        const char* name;
        std::function<void(const QString& dst)> prepare;
        QString source;
        std::function<QString(const QString& dst)> message;
    } failures[] = {
        {"file blocked by a folder",
            [](const QString& dst) { QDir().mkpath(dst + "/sub/deeper/x.txt/inhalt"); }, src,
            [](const QString& dst) {
                return "Datei " + dst + "/sub/deeper/x.txt\nkann nicht kopiert werden";
            }},
        {"folder blocked by a file", [](const QString& dst) { WriteTestFile(dst + "/sub", "datei"); }, src,
            [](const QString& dst) { return "Verzeichnis " + dst + "/sub\nkann nicht erstellt werden"; }},
        {"missing source", [](const QString&) {}, tmp.file("gibtsnicht"),
            [&](const QString&) {
                return "Verzeichnis " + tmp.file("gibtsnicht") + "\nkann nicht gelesen werden";
            }},
        {"into itself", [](const QString&) {}, src,
            [](const QString& dst) { return "Verzeichnis " + dst + "\nkann nicht erstellt werden"; }},
    };
    int n = 0;
    for (const Failure& f : failures) {
        // The row is recognised by its name, so renaming it would send the copy to an ordinary
        // folder. Here the destination lies inside the source, where a copy would keep finding its
        // own output; the other rows get Fehler0, Fehler1 and Fehler2.
        const QString dst
            = QString(f.name) == "into itself" ? src + "/sub/ziel" : tmp.file("Fehler%1").arg(n++);
        f.prepare(dst);
        ScopedMessageScript script;
        EXPECT_FALSE(CopyFolderTree(f.source, dst)) << f.name;
        // Comparing the whole list also proves that one failure gives one message, with no further
        // ones from the folders above it.
        EXPECT_EQ(script->texts(), QStringList{f.message(dst)}) << f.name;
        EXPECT_NE(LastOsError(), 0) << f.name;
    }
}

TEST(FilecopyDelete, DeleteFolderTree)
{
    TempDir tmp;
    ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
    // These are real root folders, so the refusal has to come before anything is deleted. "/./"
    // shows that the path is not judged by a plain comparison with "/".
    EXPECT_FALSE(DeleteFolderTree("/"));
    EXPECT_FALSE(DeleteFolderTree("C:\\"));
    EXPECT_FALSE(DeleteFolderTree("/./"));

    const QString outside = tmp.file("draussen");
    WriteTestFile(outside + "/bleibt.txt", "b");
    const QString victim = tmp.file("weg");
    WriteTestFile(victim + "/a.txt", "a");
    WriteTestFile(victim + "/.versteckt/b.txt", "b");
    WriteTestFile(victim + "/ro.txt", "r");
    // Write protection on a file must neither stop the deletion nor raise a question; the strict
    // script would report one.
    makeReadOnly(victim + "/ro.txt");
    ASSERT_EQ(::symlink(outside.toLocal8Bit().constData(), (victim + "/link").toLocal8Bit().constData()), 0);
    // A closing slash is accepted and the folder itself goes too, not just its content.
    EXPECT_TRUE(DeleteFolderTree(victim + "/"));
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_EQ(ReadTestFile(outside + "/bleibt.txt"), QByteArray("b")); // links are not followed
    // A folder that is not there counts as deleted, so callers need not check for it first.
    EXPECT_TRUE(DeleteFolderTree(tmp.file("gibtsnicht")));
    EXPECT_EQ(script->count(), 0);
}

TEST(FilecopyDelete, UndeletableFileIsReportedAndTheWalkGoesOn)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may delete everything";
    TempDir tmp;
    const QString victim = tmp.file("weg");
    WriteTestFile(victim + "/fest/a.txt", "a");
    WriteTestFile(victim + "/z.txt", "z");
    // Without write permission on the folder its entries can be listed but not removed, which
    // makes a.txt undeletable for an ordinary user.
    QFile::setPermissions(victim + "/fest", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ScopedMessageScript script;
    EXPECT_FALSE(DeleteFolderTree(victim));
    // Given back before the checks, so that an ASSERT that ends the test early still leaves a
    // folder that can be cleaned up.
    QFile::setPermissions(
        victim + "/fest", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // z.txt lies beside the locked folder; its absence shows that the failure inside "fest" did
    // not end the walk.
    EXPECT_FALSE(QFileInfo::exists(victim + "/z.txt"));
    // The number of messages is left open; just the first is fixed, and the assertion makes sure
    // that front() has something to return.
    ASSERT_GE(script->count(), 1);
    EXPECT_EQ(script->requests().front().text,
        QString("Datei a.txt\nkann nicht gelöscht werden!\nFehlercode %1").arg(EACCES));
}

TEST(FilecopyReplace, ReplaceFolderWithBackup)
{
    TempDir tmp;
    const QString data = tmp.file("Data0001");
    const QString work = tmp.file("DataTemp");
    WriteTestFile(data + "/Kunden.db", "alt");
    WriteTestFile(data + "/Version.Dat", "210");
    WriteTestFile(work + "/Kunden.db", "neu");
    WriteTestFile(work + "/Neu.db", "n");
    {
        ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
        // The version number becomes the backup's ending, so 210 gives Data0001.210. The closing
        // slash has to be dropped first, or the backup would land inside the folder.
        EXPECT_TRUE(ReplaceFolderWithBackup(data + "/", work, 210));
        EXPECT_EQ(ReadTestFile(data + ".210/Kunden.db"), QByteArray("alt"));
        EXPECT_EQ(ReadTestFile(data + "/Kunden.db"), QByteArray("neu"));
        // Version.Dat is missing from the working folder and yet survives, so the new files are
        // laid over the old ones and the folder is not swapped as a whole.
        EXPECT_EQ(ReadTestFile(data + "/Version.Dat"), QByteArray("210"));
        EXPECT_EQ(ReadTestFile(data + "/Neu.db"), QByteArray("n"));
        EXPECT_FALSE(QFileInfo::exists(work));
        // A second run for the same version overwrites the earlier backup's files.
        WriteTestFile(work + "/Kunden.db", "neuer");
        // The working folder went away with the first run and was made anew above. The backup now
        // holds "neu", the state before this run, and the first backup's "alt" is lost.
        EXPECT_TRUE(ReplaceFolderWithBackup(data, work, 210));
        EXPECT_EQ(ReadTestFile(data + ".210/Kunden.db"), QByteArray("neu"));
        EXPECT_EQ(ReadTestFile(data + "/Kunden.db"), QByteArray("neuer"));
    }
    {
        int exitCode = -1;
        // Catches the exit code so that the test process goes on; -1 beforehand shows whether the
        // handler ran at all.
        FatalExitHandler previous = SetFatalExitHandler([&](int code) { exitCode = code; });
        ScopedMessageScript script;
        EXPECT_FALSE(ReplaceFolderWithBackup(data, tmp.file("fehlt"), 230));
        // Put back straight after the call, because the handler refers to the local exitCode.
        SetFatalExitHandler(previous);
        EXPECT_EQ(exitCode, 1);
        // The failure raises two messages; the last one announces the end of the program and names
        // both paths and the error code.
        ASSERT_EQ(script->count(), 2);
        EXPECT_EQ(script->last().text,
            "Verzeichnis kann nicht kopiert werden:\n" + tmp.file("fehlt") + " -> " + data
                + QString("\nFehlercode :%1\nProgramm wird beendet!").arg(ENOENT));
        // With nothing to copy from, the data folder must keep the content of the last successful
        // run.
        EXPECT_EQ(ReadTestFile(data + "/Kunden.db"), QByteArray("neuer"));
    }
}

} // namespace
