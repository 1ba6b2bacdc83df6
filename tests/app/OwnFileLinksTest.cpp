// Every writer of the program's own files, with a link where its file belongs that leads out of the
// folder: to a file outside, to nothing outside yet, to a folder outside. Nothing outside changes
// or appears, and the user is told which file was not written.
#include "backup/BackupContainer.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/ScrambledSettingsFile.h"
#include "core/base/Crypt.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/commands/DefinitionFile.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/window/FormPlacement.h"
#include "printforms/layout/FormLayout.h"
#include "schema/Dbmm.h"
#include "support/TempDir.h"
#include "worktime/chipcard/ChipDriveWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{

using Tree = std::map<QString, QByteArray>;

// Snapshot of a folder tree as relative path to content, so that two states compare with ==. A
// folder counts as "<Ordner>" and an entry that can't be opened as "?". The iterator doesn't
// descend into linked folders, but a link to a file is read through and shows its target's bytes.
// QDir::System also lists links that lead nowhere.
Tree FolderContents(const QString& folder)
{
    Tree tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        tree[QDir(folder).relativeFilePath(path)] = it.fileInfo().isDir()
            ? QByteArray("<Ordner>")
            : (f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return tree;
}

// Creates the parent folders first. The ASSERT leaves just this helper: the caller runs on after a
// failed open.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Writer {
    const char* what;
    // The file it writes, below the program folder.
    const char* file;
    // Writes it; the error it returns, or "" when it shows its message in a box.
    std::function<QString(const QString& path)> write;
    // Told in its own words ("kann nicht erzeugt werden", or nothing for the window placements, as
    // when their file is write-protected).
    bool told = true;
};

} // namespace

TEST(OwnFileLinks, NoWriterFollowsALinkOutOfItsFolder)
{
    TempDir tmp;
    // Resolves links in the temporary path itself, so that the link under test is the one that
    // leads out of the folder.
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString home = root + "/Verimo";
    const QString outside = root + "/draussen";
    // These globals are shared by the whole process. They point into the temporary folder from
    // here on and are put back at the end.
    const QString savedProgramFolder = ProgramFolder, savedSyslog = SyslogFileName,
                  savedWindows = WindowsFolder, savedImex = MandantImexPath;
    const bool savedSyslogEnabled = SyslogEnabled;
    // The closing slash matters: file names are appended to such folders directly, as in
    // MandantImexPath + "Kunden.imp".
    ProgramFolder = home + "/";
    WindowsFolder = home + "/Einstellungen/";
    MandantImexPath = home + "/IMEX0001/";
    QDir().mkpath(home + "/Data0001");
    // The one data file that the backup, encryption and restore cases below take as their source.
    WriteBytes(home + "/Data0001/Stand", "Daten");

    // The order counts: the log case leaves SyslogFileName pointing below home, and the window
    // placement case reads the log there later.
    const std::vector<Writer> writers = {
        {"Chipdrive-Tarife", "IMEX0001/Cdtarif.txt",
            [&](const QString&) {
                // Gets no path: `file` above has to name the place that follows from
                // MandantImexPath, or the link would lie where nothing is written.
                SaveChipdriveSettings({home + "/", {}}, MandantImexPath);
                return QString();
            }},
        {"Definitionsdatei", "IMEX0001/Kunden.exp",
            [](const QString& path) {
                SaveDefinitionFile(path, {"SFILE=Kunden.txt", "1:K_Nr=Nr>"});
                return QString();
            }},
        {"Einstellungsdatei", "Pfade.ini",
            [](const QString& path) {
                QString error;
                WriteFileReplacing(path, "[Pfade]\r\n", &error);
                return error;
            }},
        {"Zugangsdaten", "Ftpcnf0001.ccf",
            [](const QString& path) {
                WriteScrambledSettingsFile(path, QByteArray(32, 'p'));
                return QString();
            }},
        {"Protokoll", "Syslog.txt",
            [](const QString& path) {
                SyslogFileName = path;
                // Switched on again for each kind of link, since a refused link turns the log off.
                SyslogEnabled = true;
                WriteSyslog("Zeile");
                return QString();
            }},
        {"Sicherung", "DTBU0001/FB01.01.2004v001.CCB",
            [&](const QString& path) {
                WriteBackupFile("*.*", home + "/Data0001", path, "Test", 240);
                return QString();
            }},
        {"Verschlüsselung", "Tresor/Stand.enc",
            [&](const QString& path) {
                // A refusal arrives as an exception here; its message becomes the returned error,
                // which the loop checks in place of the box texts.
                try {
                    EncryptFile(home + "/Data0001/Stand", path, "Schluessel");
                } catch (const ECryptError& e) {
                    return e.message();
                }
                return QString();
            }},
        {"gewählte Dateien", "Einstellungen/VRImex.ini",
            [&](const QString&) {
                RememberChosenDataFile(MandantImexPath + "Kunden.imp", outside + "/daten.txt");
                return QString();
            }},
        {"Restauration", "Restauriert/Stand",
            [&](const QString& path) {
                // Made in the first round and reused in the next two. Its name differs from the
                // one in the backup case, so no test link ever stands in its place.
                const QString container = home + "/DTBU0001/FB02.01.2004v001.CCB";
                if (!QFileInfo::exists(container)) {
                    EXPECT_TRUE(WriteBackupFile("*.*", home + "/Data0001", container, "Test", 240));
                }
                QFile file(container);
                TheaderArray directory;
                // The directory is read only if the file opened; it must list one entry, "Stand",
                // whose restore target is the link.
                EXPECT_TRUE(file.open(QIODevice::ReadOnly) && ReadBackupDirectory(file, directory) == 1);
                EXPECT_FALSE(RestoreBackupFile(file, directory, QFileInfo(path).path()));
                return QString();
            },
            false},
        {"Aufräum-Marke", "Einstellungen/DELDEPP.DSF",
            [](const QString&) {
                MarkUpgradeFoldersForCleanup();
                return QString();
            }},
        {"Formularlayout", "Formular/ORM00001.QFD",
            [](const QString& path) {
                QString error;
                EXPECT_FALSE(WriteFormLayoutFile(path, FormLayoutDocument{}, &error));
                return error;
            }},
        {"Fensterpositionen", "Einstellungen/VRPlan01.ini",
            [](const QString& path) {
                SyslogEnabled = true; // the log's own link case turned it off
                FormPlacement::setRefusalLog(WriteSyslog);
                EXPECT_FALSE(FormPlacement(path, "F_Kunden").writeValue("Left", 10));
                // The hook is static, so it is taken off again before other code can log through
                // it.
                FormPlacement::setRefusalLog({});
                // Nobody is asked while a window closes, but the log names the file.
                QFile log(SyslogFileName);
                EXPECT_TRUE(log.open(QIODevice::ReadOnly)
                    && log.readAll().contains(QDir::toNativeSeparators(path).toLocal8Bit()));
                return QString();
            },
            false},
    };
    // An empty target gives `outside` itself. `existing` tells whether a file is put there first,
    // so it is false for the folder too.
    const struct {
        const char* kind;
        const char* target; // below outside; empty: a folder
        bool existing;
    } links[] = {
        {"Verknüpfung auf eine Datei draußen", "/da.txt", true},
        {"Verknüpfung ins Leere draußen", "/neu.txt", false},
        {"Verknüpfung auf einen Ordner draußen", "", false},
    };
    // 12 writers with 3 links each give 36 rounds.
    for (const Writer& w : writers) {
        for (const auto& l : links) {
            SCOPED_TRACE(std::string(w.what) + ", " + l.kind);
            // Rebuilt for each round, so that nothing an earlier one left outside hides or fakes a
            // change.
            QDir(outside).removeRecursively();
            QDir().mkpath(outside);
            if (l.existing)
                WriteBytes(outside + l.target, "fremde Daten");
            const QString path = home + "/" + w.file;
            QDir().mkpath(QFileInfo(path).path());
            // Removes the link of the round before, not its target; QFile::link fails if the name
            // is still taken.
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(outside + l.target, path));
            const Tree before = FolderContents(outside);

            // Lives for one round, so the texts it collects belong to this writer and this link.
            ScopedMessageScript boxes;
            const QString error = w.write(path);
            const QStringList shown = error.isEmpty() ? boxes->texts() : QStringList{error};
            if (w.told) {
                EXPECT_TRUE(shown.contains(FileLinkedOutText(path))) << shown.join(" | ").toStdString();
            }
            // Names and bytes both count: for the first link the tree stays {"da.txt": "fremde
            // Daten"}, for the other two it stays empty, so a new "neu.txt" would show.
            EXPECT_EQ(FolderContents(outside), before);
            // Catches a writer that spares the target but replaces the link with a plain file.
            EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link itself stays";
        }
        // Clears the last link, so that later writers find a free place; the window placement case
        // needs Syslog.txt as a plain file.
        QFile::remove(home + "/" + w.file);
    }
    ProgramFolder = savedProgramFolder;
    SyslogFileName = savedSyslog;
    WindowsFolder = savedWindows;
    MandantImexPath = savedImex;
    SyslogEnabled = savedSyslogEnabled;
}

// A link that stays inside the folder is followed: the file it leads to is written.
TEST(OwnFileLinks, ALinkInsideTheFolderIsWrittenThrough)
{
    TempDir tmp;
    const QString folder = QDir(tmp.path()).canonicalPath();
    WriteBytes(folder + "/echt.txt", "alt");
    // The target is relative and is resolved from the link's own folder.
    ASSERT_TRUE(QFile::link("echt.txt", folder + "/zeigt.txt"));
    QString error;
    ASSERT_TRUE(WriteFileReplacing(folder + "/zeigt.txt", "neu", &error)) << error.toStdString();
    // Both names read "neu" because the link is read through. The exact comparison also shows that
    // no helper file stays behind.
    EXPECT_EQ(FolderContents(folder), (Tree{{"echt.txt", "neu"}, {"zeigt.txt", "neu"}}));
    // Rules out that zeigt.txt became a file of its own with the same bytes.
    EXPECT_TRUE(QFileInfo(folder + "/zeigt.txt").isSymLink());
}
