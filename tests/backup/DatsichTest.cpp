/*
 * Drives the backup window the way a user does and checks what it shows, what it asks and what it
 * leaves on disk. Each test prepares client folders through the fixture, queues answers for the
 * message boxes and gives a ModalDriver its steps before the blocking call, because the modal
 * window runs inside that call. Afterwards the recorded texts, the hook calls, the last status,
 * the container files and the table contents are compared. The tests cover saving, restoring,
 * importing, exporting and purging, and also damaged containers, other programs at work, user
 * rights and keyboard use.
 */
#include "BackupTestKit.h"
#include "BackupUiKit.h"
#include "backup/BackupContainer.h"
#include "backup/BackupFrontEnd.h"
#include "backup/ClientLock.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/window/WindowFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace
{

const QString otherUsersText = QStringLiteral(
    "Es sind noch andere Benutzer mit Ihren Datenbanken verbunden!\nZur Wiederherstellung von Daten müssen "
    "alle anderen Benutzer\nVerimo beenden!");
const QString overwriteQuestion
    = QStringLiteral("Diese Funktion überschreibt den aktuellen Datenbestand!\nMöchten Sie Ihre aktuellen "
                     "Daten vorher sichern?");

// The caption the close button bears once a run is over. Waiting for it keeps the driver from
// closing the window too early.
const QString closeCaption = QStringLiteral("S&chließen");
const QString refusedText = QStringLiteral(
    "\nDie Datenrestauration wird abgebrochen!\nDer bisherige Datenbestand bleibt unverändert.");
// The parts are joined in the order in which the message shows them, so the whole can be compared
// with the end of a box text.
const QString damagedText = QStringLiteral("\nDie Sicherungsdatei ist beschädigt.") + refusedText;

// Adds containers that exist without any run of the window, so a test can choose their names,
// versions and comments freely.
class DatsichTest : public ClientFolderTest
{
protected:
    // A container of a tiny folder, written straight by the engine.
    void writeContainer(
        const QString& name, int version = 240, const QString& comment = QStringLiteral("alt"))
    {
        // The file's content includes the container name, so no two containers hold the same data.
        // The source folder is needed only until the writer returns.
        TempDir source;
        WriteBytes(source.file(QStringLiteral("a.txt")), "Inhalt " + name.toLatin1());
        ASSERT_TRUE(
            WriteBackupFile(QStringLiteral("*.*"), source.path(), MandantDtbuPath + name, comment, version));
    }
};

// A full round trip: save both folders, change both, restore both, and find the state of the
// backup again.
TEST_F(DatsichTest, DatabasesAreSavedAndRestoredWithTheirArchive)
{
    // Registered as the only program: the restore takes its client lock and still reopens its tables.
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
    makeClientData(3, 2);

    // Answers are queued before the window opens, because the call below returns only after the
    // window has closed.
    boxes->enqueue(MessageAnswer::Yes); // "Ablagedaten sichern?"
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        BackupDatabases(BackupModeSave, QStringLiteral("Manuelle Datensicherung"));
    }
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Ablagedaten sichern?")});
    EXPECT_EQ(GetLastBackupStatus(), 0);
    // Working data and archive share date and number and differ in the ending alone: CCB for the
    // working data, CCA for the archive.
    const QString ccb = containerName(0, QStringLiteral("CCB"));
    EXPECT_EQ(LastBackupFileName, MandantDtbuPath + ccb);
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + containerName(0, QStringLiteral("CCA"))));
    QString header;
    ASSERT_TRUE(ReadBackupHeaderName(MandantDtbuPath + ccb, header));
    // The version stands before the colon and the comment after it; the lists later read both from
    // here.
    EXPECT_EQ(header, QStringLiteral("240:Manuelle Datensicherung"));
    // Refreshing stops before the table is closed and resumes after it is open again, so no
    // refresh can meet a closed table.
    EXPECT_EQ(calls, (QStringList{"disable", "close", "reopen", "enable"}));
    ASSERT_TRUE(work->isActive());

    // Changes after the backup are undone by the restore.
    addWorkRow(4);
    // Together with row 4 the table now holds five rows; the restore has to bring it back to
    // three.
    addWorkRow(5);
    // A table the backup does not know shows whether the restore replaces the archive or merely
    // adds to it.
    makeTable(MandantAblgPath, QStringLiteral("Neu"), 1);
    boxes->clear();
    calls.clear();
    // In the order of the questions: no backup first, then yes to the working data and yes to the
    // archive.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Yes});
    {
        ModalDriver driver;
        driver
            .whenEnabled("F_Datsich", "btnStart",
                [&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datensicherung [wiederherstellen]"));
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 0), ccb);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 2), QStringLiteral("OK"));
                    // The comment typed at the backup comes back out of the container header and
                    // is shown for the selected row.
                    EXPECT_EQ(ModalDriver::find<QLineEdit>(w, "edComment")->text(),
                        QStringLiteral("Manuelle Datensicherung"));
                    ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                })
            .when(
                [](QWidget* w) {
                    return ModalDriver::find<QAbstractButton>(w, "btnClose")->text()
                        == QStringLiteral("S&chließen");
                },
                [](QWidget* w) {
                    // Row 0 is the restored file and row 1 the summary. The archive was given a
                    // database but no Version.Dat, so a count of one file is the archive's: the
                    // grid shows the container restored last.
                    EXPECT_EQ(cellText(w, "StringGrid1", 1, 0),
                        QStringLiteral("Es wurden 1 Dateien wiederhergestellt."));
                    ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
                });
        RestoreDatabases(BackupModeRestore);
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{overwriteQuestion, QStringLiteral("Arbeitsdaten wiederherstellen?"),
            QStringLiteral("Ablagedaten wiederherstellen?")}));
    EXPECT_EQ(GetLastBackupStatus(), 0);
    EXPECT_EQ(calls, (QStringList{"disable", "close", "reopen", "enable"}));
    ASSERT_TRUE(work->isActive());
    // Rows 4 and 5 are gone. The count is taken through the work table itself, which proves that
    // it was opened again on the restored file.
    EXPECT_EQ(work->recordCount(), 3);
    EXPECT_EQ(rowsOf(MandantAblgPath, QStringLiteral("Ablage")), 2);
    EXPECT_FALSE(Session::instance().database(MandantAblgPath)->tableExists(QStringLiteral("Neu")));
    work.reset();
    SessionRegistry::instance().stop();
}

// Accepting the backup that is offered opens two windows in turn, first the saving one and then
// the list. Both answer to the same controls, so the steps tell them apart by title.
TEST_F(DatsichTest, RestoreOffersABackupFirstAndGoesOnEitherWay)
{
    makeClientData(2, 1);
    writeContainer(containerName(0, QStringLiteral("CCB")));

    // Ja to the backup, then Starten saves it ("Vor Restauration"), Nein to its archive; then the list.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    {
        ModalDriver driver;
        driver
            .when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
                [](QWidget* w) {
                    // The title shows that this window saves, although the test called for a
                    // restore.
                    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datensicherung [sichern]"));
                    EXPECT_EQ(ModalDriver::find<QLineEdit>(w, "edComment")->text(),
                        QStringLiteral("Vor Restauration"));
                    ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                })
            .when(
                [](QWidget* w) {
                    // An enabled btnStart alone would also fit the saving window, so the title has
                    // to match as well.
                    return w->windowTitle() == QStringLiteral("Datensicherung [wiederherstellen]")
                        && ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled();
                },
                [](QWidget* w) {
                    // Newest first: the backup just made (v001), then v000.
                    EXPECT_EQ(ModalDriver::find<QTableWidget>(w, "StringGrid1")->rowCount(), 2);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 3), QStringLiteral("Vor Restauration"));
                    EXPECT_EQ(cellText(w, "StringGrid1", 1, 3), QStringLiteral("alt"));
                    // The list is closed without a start, so the restore itself never runs.
                    ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
                });
        RestoreDatabases(BackupModeRestore);
    }
    // Number 0 was taken by the container written above, so the backup made on the way becomes
    // v001.
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + containerName(1, QStringLiteral("CCB"))));
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("Kunden")), 2);

    // The import's backup goes onto the transport medium itself, and is then the one offered there.
    boxes->clear();
    // The same two answers as before: yes to the backup, no to its archive.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart")
            .when(
                [](QWidget* w) {
                    return w->windowTitle() == QStringLiteral("Datensicherung [importieren]")
                        && ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled();
                },
                [](QWidget* w) {
                    // One row only: the two containers in the client's own backup folder do not
                    // appear in the import's list.
                    EXPECT_EQ(ModalDriver::find<QTableWidget>(w, "StringGrid1")->rowCount(), 1);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 3), QStringLiteral("Vor Datenimport"));
                    ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
                });
        RestoreDatabases(BackupModeImport);
    }
    // Numbers are counted per target folder. The transport folder was empty, so this backup is
    // v000 although the backup folder already holds v001.
    EXPECT_TRUE(QFileInfo::exists(TransportPath + containerName(0, QStringLiteral("CCB"))));
}

TEST_F(DatsichTest, RunningNumbersFollowTheHighestOfTheDay)
{
    makeClientData(1, 1);
    // Number 2 is left out on purpose. The next one must be 5, one above the highest, and must not
    // fill the gap.
    for (int n : {0, 1, 3, 4})
        writeContainer(containerName(n, QStringLiteral("CCB")));
    // A higher number on another day; it must not push today's next number to 8.
    writeContainer(QStringLiteral("FB01.01.2004v007.CCB"));

    boxes->enqueue(MessageAnswer::No); // no archive backup
    {
        ModalDriver driver;
        driver
            .when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
                [&](QWidget* w) {
                    // The target name is already settled and shown before the start, with a note
                    // that the archive goes into the CCA file.
                    EXPECT_EQ(ModalDriver::find<QLabel>(w, "Label2")->text(),
                        MandantDtbuPath + containerName(5, QStringLiteral("CCB"))
                            + QStringLiteral(" [Ablage in .CCA]"));
                    // The containers already there, newest first.
                    EXPECT_EQ(ModalDriver::find<QTableWidget>(w, "StringGrid1")->rowCount(), 5);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 0), containerName(4, QStringLiteral("CCB")));
                    // Four containers of today come first, from v004 down to v000, and the older
                    // day follows in the fifth and last row.
                    EXPECT_EQ(cellText(w, "StringGrid1", 4, 0), QStringLiteral("FB01.01.2004v007.CCB"));
                    ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                })
            .click("F_Datsich", "btnClose", closeCaption);
        BackupDatabases(BackupModeSave, QStringLiteral("x"));
    }
    EXPECT_EQ(LastBackupFileName, MandantDtbuPath + containerName(5, QStringLiteral("CCB")));
    // The archive question was answered with no, so there must be no twin under the new number.
    EXPECT_FALSE(QFileInfo::exists(MandantDtbuPath + containerName(5, QStringLiteral("CCA"))));
}

// The file's path is as long as the folder's: the window grows on its screen until the label shows
// it whole, and where the screen is too narrow the path wraps.
TEST_F(DatsichTest, TheFileLabelShowsAFolderOfAnyLengthWhole)
{
    makeClientData(1, 1);
    // Each level adds 28 or 29 characters: 3 levels make 84 and 12 levels 338, on top of the
    // temporary folder's own path.
    for (const int depth : {3, 12}) {
        SCOPED_TRACE(depth);
        TempDir deep;
        QString folder = deep.path();
        for (int i = 0; i < depth; ++i)
            folder += QStringLiteral("/Ablage der Hausverwaltung %1").arg(i);
        ASSERT_TRUE(QDir().mkpath(folder));
        // An export writes to the transport folder, so this is the path the label has to show.
        TransportPath = folder + QLatin1Char('/');
        ModalDriver driver;
        driver.whenEnabled("F_Datsich", "btnClose", [](QWidget* w) {
            const auto* label = ModalDriver::find<QLabel>(w, "Label2");
            ASSERT_TRUE(label->text().startsWith(TransportPath));
            const QRect room = label->contentsRect();
            const QRect screen = w->screen()->availableGeometry();
            if (label->wordWrap()) {
                // A wrapped label is whole when the height its text needs at the present width
                // fits into the height it has.
                EXPECT_LE(label->heightForWidth(room.width()), room.height());
                // Wrapping is the last resort: it is allowed only once the window frame is as wide
                // as the usable screen.
                EXPECT_EQ(WindowFrame::frame(*w).width(), screen.width())
                    << "wraps before the screen is full";
            } else {
                // On a single line the pixel width of the text decides, measured with the label's
                // own font.
                EXPECT_GE(room.width(), label->fontMetrics().horizontalAdvance(label->text()));
            }
            // The frame is measured with its border and title bar, so growing must not push any
            // edge off the screen.
            EXPECT_TRUE(screen.contains(WindowFrame::frame(*w)));
            // Closed without a start: only the layout matters here and nothing is exported.
            ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
        });
        BackupDatabases(BackupModeExport, QStringLiteral("x"));
    }
}

// Containers of version 230 stand beside one of version 240. The restore list leaves the old one
// out, while the purge list shows both.
TEST_F(DatsichTest, OldVersionsAreOnlyPurgedAndPurgingTakesTheArchiveTwin)
{
    const QString current = containerName(0, QStringLiteral("CCB"));
    const QString old = QStringLiteral("FB02.01.2003v000.CCB");
    writeContainer(current);
    writeContainer(old, 230, QStringLiteral("uralt"));
    writeContainer(QStringLiteral("FB02.01.2003v000.CCA"), 230);
    // The ending fits but the content is no container. The lists must pass over this file and the
    // purge must leave it alone.
    WriteBytes(MandantDtbuPath + QStringLiteral("Notizen.CCB"), "kein Container");

    // The restore list offers only the current version.
    {
        // Answers the offer of a backup before the restore.
        boxes->enqueue(MessageAnswer::No);
        ModalDriver driver;
        driver.when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
            [&](QWidget* w) {
                EXPECT_EQ(ModalDriver::find<QTableWidget>(w, "StringGrid1")->rowCount(), 1);
                EXPECT_EQ(cellText(w, "StringGrid1", 0, 0), current);
                ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
            });
        RestoreDatabases(BackupModeRestore);
    }

    {
        ModalDriver driver;
        driver
            .when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
                [&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datensicherungen löschen"));
                    auto* grid = ModalDriver::find<QTableWidget>(w, "StringGrid1");
                    // Four files but two rows: the archive twin has no row of its own and the file
                    // that is no container is left out.
                    ASSERT_EQ(grid->rowCount(), 2);
                    // Oldest first, each with "Nein" and its version.
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 0), old);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 2), QStringLiteral("Nein"));
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 4), QStringLiteral("     230"));
                    EXPECT_EQ(cellText(w, "StringGrid1", 1, 4), QStringLiteral("     240"));
                    grid->setFocus();
                    // J marks the row with "Ja" and moves on to the next, so a user can mark a run
                    // of rows with one key.
                    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
                    QApplication::sendEvent(grid, &j);
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 2), QStringLiteral("Ja"));
                    EXPECT_EQ(grid->currentRow(), 1);
                    // The space bar switches the current row to and fro. On the last row there is
                    // nowhere to move on to, so the second press hits the same row and takes the
                    // mark back.
                    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                    QApplication::sendEvent(grid, &space);
                    QApplication::sendEvent(grid, &space); // back to "Nein" on the last row
                    EXPECT_EQ(cellText(w, "StringGrid1", 1, 2), QStringLiteral("Nein"));
                    // The click returns when the deletion is done, so the row's new text can be
                    // read at once.
                    ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                    EXPECT_EQ(cellText(w, "StringGrid1", 0, 2), QStringLiteral(" gelöscht."));
                })
            .click("F_Datsich", "btnClose", closeCaption);
        PurgeDatabaseBackups(MandantDtbuPath);
    }
    EXPECT_FALSE(QFileInfo::exists(MandantDtbuPath + old));
    // Only the CCB was marked; its archive twin goes with it, because the two make up one backup.
    EXPECT_FALSE(QFileInfo::exists(MandantDtbuPath + QStringLiteral("FB02.01.2003v000.CCA")));
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + current));
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + QStringLiteral("Notizen.CCB")));
}

// Escape is sent to the grid and not to the window, since the grid handles keys itself while it
// has the focus and must still let this one close the window.
TEST_F(DatsichTest, EscInTheListClosesTheWindowAndDeletesNothing)
{
    const QString current = containerName(0, QStringLiteral("CCB"));
    writeContainer(current);
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"restore", [] { RestoreDatabases(BackupModeRestore); }},
        {"purge", [] { PurgeDatabaseBackups(MandantDtbuPath); }},
    };
    for (const Case& c : cases) {
        boxes->clear();
        // The restore uses this answer for its offer of a backup; the purge leaves it unused, and
        // the clear at the start of the next round would drop it.
        boxes->enqueue(MessageAnswer::No);
        bool closed = false;
        ModalDriver driver;
        driver.when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
            [&](QWidget* w) {
                auto* grid = ModalDriver::find<QTableWidget>(w, "StringGrid1");
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Escape);
                // keyClick delivers the key before it returns, so the window is already hidden
                // here if Escape worked.
                closed = !w->isVisible();
                // Without this way out a failure would leave the modal window open and the test
                // would hang.
                if (!closed)
                    ModalDriver::find<QAbstractButton>(w, "btnClose")->click();
            });
        c.run();
        EXPECT_TRUE(closed) << c.what;
    }
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + current));
}

// The container can be listed but not read to its end. The failed restore must leave the files in
// the data folder the same, down to their times.
TEST_F(DatsichTest, DamagedContainerLeavesTheDataAsItWas)
{
    makeClientData(3, 1);
    TempDir source;
    WriteBytes(source.file(QStringLiteral("Tabelle.dat")), TableLikeBytes(200000, 7));
    const QString name = containerName(0, QStringLiteral("CCB"));
    ASSERT_TRUE(WriteBackupFile(
        QStringLiteral("*.*"), source.path(), MandantDtbuPath + name, QStringLiteral("k"), 240));
    // Only the last 100 bytes are cut off. The directory at the front stays readable, so the
    // container is still offered and the damage shows when the file's body is read.
    QFile::resize(MandantDtbuPath + name, QFileInfo(MandantDtbuPath + name).size() - 100);
    // Table and database are closed first, so that the journal is settled and the files no longer
    // change between the two looks at the folder.
    work->close();
    Session::instance().closeAll();
    const auto before = FolderState(MandantDataPath);
    work->open();

    // No to a backup first, yes to the working data. No archive twin exists, so no third question
    // is expected.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        RestoreDatabases(BackupModeRestore);
    }
    EXPECT_EQ(GetLastBackupStatus(), 2);
    // Two questions and the error. The check stops the test before the third text is read from a
    // list that may be shorter.
    ASSERT_EQ(boxes->count(), 3);
    const QString box = boxes->texts()[2];
    EXPECT_TRUE(
        box.startsWith(QStringLiteral("Datei %1 kann nicht gelesen werden!\nBetroffene Datei: Tabelle.dat")
                           .arg(QDir::toNativeSeparators(MandantDtbuPath + name))))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(damagedText)) << box.toStdString();
    work->close();
    Session::instance().closeAll();
    // Bytes and last-write times are both compared, so even a rewrite with the same content would
    // be noticed.
    EXPECT_EQ(FolderState(MandantDataPath), before);
}

// The archive of a backup belongs beside the working data of the same day. When the working data
// are refused, the archive is not offered (the refusal says so) and the archive moves made since the
// backup stay; "Nein" to the working data is the user's choice and still offers the archive.
TEST_F(DatsichTest, ARefusedWorkingDataRestoreLeavesTheArchiveAlone)
{
    makeClientData(3, 2);
    // The archive must have a container of its own here; otherwise a missing archive question
    // later would prove nothing.
    boxes->enqueue(MessageAnswer::Yes); // "Ablagedaten sichern?"
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        BackupDatabases(BackupModeSave, QStringLiteral("Stand"));
    }
    const QString ccbName = containerName(0, QStringLiteral("CCB"));
    const QString ccb = MandantDtbuPath + ccbName;
    ASSERT_TRUE(QFileInfo::exists(MandantDtbuPath + containerName(0, QStringLiteral("CCA"))));
    // The sound bytes are kept, because the first damage is made by shortening them.
    const QByteArray soundCcb = ReadBytes(ccb);

    // Moves to the archive and new working rows after the backup.
    makeTable(MandantAblgPath, QStringLiteral("Neu"), 1);
    addWorkRow(4);
    // Brings the databases to rest on disk. It has to run before each look at the files, and work
    // must be opened again after it.
    const auto settle = [&] {
        work->close();
        Session::instance().closeAll();
    };
    settle();
    // Taken after the table Neu was added, so a restored archive would differ from it.
    const QByteArray archiveBefore = ReadBytes(MandantAblgPath + QStringLiteral("Tables.sqlite"));
    const auto dataBefore = FolderState(MandantDataPath);
    work->open();

    const QString archiveLeft = QStringLiteral("\nDie Ablagedaten werden daher nicht wiederhergestellt.");
    const QString shownCcb = QDir::toNativeSeparators(ccb);
    // One kind of damage together with the start and end of the message it must cause; the middle,
    // such as the name of the file concerned, is left open.
    struct Damage {
        const char* what;
        std::function<void()> make;
        QString begins;
        QString ends;
    };
    const Damage damages[] = {
        {"cut short", [&] { WriteBytes(ccb, soundCcb.left(soundCcb.size() - 100)); },
            QStringLiteral("Datei %1 kann nicht gelesen werden!\nBetroffene Datei: ").arg(shownCcb),
            damagedText + archiveLeft},
        {"no database inside",
            [&] {
                // This container is intact and can be unpacked in full, but its Tables.sqlite is
                // plain text. The restore has to notice that before it gives up the present data,
                // and the message speaks of the database, not of a damaged file.
                TempDir source;
                WriteBytes(source.file(QStringLiteral("Tables.sqlite")), "kein Datenbestand");
                WriteBytes(source.file(QStringLiteral("Version.Dat")), "240\r\n");
                QFile::remove(ccb);
                // Packed as it lies: the engine's copy would refuse a file that is no database.
                SetDatabaseSnapshotHook(nullptr);
                EXPECT_TRUE(
                    WriteBackupFile(QStringLiteral("*.*"), source.path(), ccb, QStringLiteral("Stand"), 240));
                // Set again for the backups and restores that follow.
                SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
            },
            QStringLiteral("Die Datenbank in der Sicherungsdatei %1 kann nicht geöffnet werden.")
                .arg(QFileInfo(ccb).fileName()),
            refusedText + archiveLeft},
    };
    // One way to reach the refusal. The list asks two questions and needs a click on the start
    // button; the vault road asks nothing and starts by itself.
    struct Road {
        const char* what;
        std::vector<MessageAnswer> answers; // up to the refusal
        QStringList asked; // before the refusal
        std::function<void(ModalDriver&)> start;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"from the list", {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Ok},
            {overwriteQuestion, QStringLiteral("Arbeitsdaten wiederherstellen?")},
            [](ModalDriver& driver) { driver.click("F_Datsich", "btnStart"); },
            [] { RestoreDatabases(BackupModeRestore); }},
        {"fetched from the vault", {MessageAnswer::Ok}, {}, [](ModalDriver&) {},
            [&] {
                // This road has no list to choose from; the container is taken from the last
                // backup's file name, given here without its folder.
                LastBackupFileName = ccbName;
                RunBackupDialog(BackupModeVaultRestore, 240, QStringLiteral("FB"), MandantDtbuPath,
                    MandantDataPath, MandantAblgPath, QString(), QStringLiteral("CCB"), QStringLiteral("CCA"),
                    QStringLiteral("*.*"));
            }},
    };
    for (const Damage& damage : damages) {
        // Each damage is made once and serves both roads, which gives four runs on two containers.
        damage.make();
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(damage.what) + ", " + road.what);
            boxes->clear();
            for (MessageAnswer answer : road.answers)
                boxes->enqueue(answer);
            // This spare answer would restore the archive if the question came up. The number of
            // boxes and the archive's bytes would both give it away.
            boxes->enqueue(MessageAnswer::Yes); // the archive, were it offered
            {
                ModalDriver driver;
                road.start(driver);
                driver.click("F_Datsich", "btnClose", closeCaption);
                road.run();
            }
            // The refusal is the last box: no question about the archive after it.
            const QStringList texts = boxes->texts();
            // From the list 2 questions and the refusal make 3 boxes; from the vault there is just
            // the refusal.
            EXPECT_EQ(texts.size(), road.asked.size() + 1) << texts.join(" | ").toStdString();
            EXPECT_EQ(texts.mid(0, road.asked.size()), road.asked);
            ASSERT_GT(texts.size(), road.asked.size());
            // The refusal follows directly after the questions asked, so their number is its
            // index. The assertion above makes sure that it exists.
            const MessageRequest& refusal = boxes->requests()[size_t(road.asked.size())];
            EXPECT_EQ(refusal.kind, MessageKind::Error);
            EXPECT_TRUE(refusal.text.startsWith(damage.begins)) << refusal.text.toStdString();
            EXPECT_TRUE(refusal.text.endsWith(damage.ends)) << refusal.text.toStdString();
            EXPECT_EQ(GetLastBackupStatus(), 2);
            // The window opened the work table again after the refusal, so it is closed once more
            // before the files are compared.
            settle();
            EXPECT_EQ(ReadBytes(MandantAblgPath + QStringLiteral("Tables.sqlite")), archiveBefore);
            EXPECT_EQ(FolderState(MandantDataPath), dataBefore);
            // The next run needs the table open again, as its window closes and reopens it.
            work->open();
        }
    }

    // "Nein" to the damaged working data: the archive is offered and "Ja" restores it.
    boxes->clear();
    // No to a backup first, no to the working data, yes to the archive. The container still has
    // the second damage, which must not matter now.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::No, MessageAnswer::Yes});
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        RestoreDatabases(BackupModeRestore);
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{overwriteQuestion, QStringLiteral("Arbeitsdaten wiederherstellen?"),
            QStringLiteral("Ablagedaten wiederherstellen?")}));
    // Working data the user passed over do not count as a failure, so the run ends as a success.
    EXPECT_EQ(GetLastBackupStatus(), 0);
    EXPECT_FALSE(Session::instance().database(MandantAblgPath)->tableExists(QStringLiteral("Neu")));
    EXPECT_EQ(rowsOf(MandantAblgPath, QStringLiteral("Ablage")), 2);
    // Three rows from the setup and row 4 added later: the working data were not touched.
    EXPECT_EQ(work->recordCount(), 4);
}

TEST_F(DatsichTest, RestoreIsRefusedWhileAnotherProgramIsRegistered)
{
    makeClientData(2, 1);
    writeContainer(containerName(0, QStringLiteral("CCB")));
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
    SessionRegistry::Options other;
    // The peer lives in this process but bears the identity of another machine, so the registry
    // counts it as a second user.
    other.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
    SessionRegistry peer(other);
    peer.start(NetdirPath, QStringLiteral("Bernd"));

    for (int mode : {BackupModeRestore, BackupModeImport}) {
        boxes->clear();
        calls.clear();
        ModalDriver driver;
        // The step waits for the message, so the window is closed only after the refusal has been
        // recorded.
        driver.when([&](QWidget*) { return boxes->count() > 0; },
            [](QWidget* w) { ModalDriver::find<QAbstractButton>(w, "btnClose")->click(); });
        RestoreDatabases(mode);
        EXPECT_EQ(boxes->texts(), QStringList{otherUsersText}) << mode;
        // A refusal counts like a window closed without a run and not as a failed restore, which
        // would give 2.
        EXPECT_EQ(GetLastBackupStatus(), 1);
        // Even when refused, the window undoes what it did on opening: the tables are reopened and
        // refreshing resumes.
        EXPECT_EQ(calls, (QStringList{"disable", "close", "reopen", "enable"}));
    }
    // A program that registered after the count was taken is caught when the window opens.
    boxes->clear();
    // The count is put back to one user while the peer is still registered. Calling the dialog
    // directly skips RestoreDatabases, so the window has to find the other program by itself.
    ConnectedUsers = 1;
    {
        ModalDriver driver;
        driver.when([&](QWidget*) { return boxes->count() > 0; },
            [](QWidget* w) { ModalDriver::find<QAbstractButton>(w, "btnClose")->click(); });
        RunBackupDialog(BackupModeRestore, 240, QStringLiteral("FB"), MandantDtbuPath, MandantDataPath,
            MandantAblgPath, QString(), QStringLiteral("CCB"), QStringLiteral("CCA"), QStringLiteral("*.*"));
    }
    EXPECT_EQ(boxes->texts(), QStringList{otherUsersText});
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("Kunden")), 2);

    peer.stop();
    SessionRegistry::instance().stop();
}

// The lock is tried from both sides: while this program holds it the peer can open nothing, and
// once the peer has a table open this program can no longer get it.
TEST_F(DatsichTest, ClientLockKeepsOtherProgramsOut)
{
    makeClientData(2, 1);
    // The backup window closes the work table before a restore too; here the test has to do it.
    work->close();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
    SessionRegistry::Options other;
    other.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
    SessionRegistry peer(other);
    // A lock manager bound to the peer's registration, so its requests count as those of the other
    // program.
    LockManager peerLocks(peer);
    {
        // The block sets the lock's lifetime: it is released at the closing brace, and the checks
        // after the block rely on that.
        ClientRestoreLock lock;
        ASSERT_TRUE(lock.acquire({MandantDataPath, MandantAblgPath}));
        // A program that starts meanwhile can open none of the client's tables.
        peer.start(NetdirPath, QStringLiteral("Bernd"));
        // One table from each folder, and the lock's own table as well, which the peer must not be
        // able to open either.
        for (const auto& [folder, table] : {std::pair{MandantDataPath, QStringLiteral("Kunden")},
                 std::pair{MandantAblgPath, QStringLiteral("Ablage")},
                 std::pair{MandantDataPath, ClientLockTableName()}}) {
            try {
                peerLocks.registerOpen(folder, table);
                ADD_FAILURE() << table.toStdString() << " opened";
            } catch (const EDatabaseError& e) {
                // The error code matters: any other database error would also stop the peer, but
                // not because of the lock.
                EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
            }
        }
    }
    // Released: the other program gets in, and now keeps a restore out.
    peerLocks.registerOpen(MandantDataPath, QStringLiteral("Kunden"));
    ClientRestoreLock refused;
    EXPECT_FALSE(refused.acquire({MandantDataPath}));
    // A refused attempt must not leave the object believing that it holds something.
    EXPECT_FALSE(refused.isHeld());
    peerLocks.lockTable(MandantDataPath, ClientLockTableName(), false); // nothing was left behind

    peer.stop();
    SessionRegistry::instance().stop();
}

TEST_F(DatsichTest, RightsDecideWhetherTheWindowOpens)
{
    // One call with the two sets of rights it runs under and whether its window may open.
    struct Case {
        const char* what;
        quint8 rights48;
        quint8 rights51;
        std::function<void()> call;
        bool opens;
    };
    const quint8 c = RightCreate, x = RightExport, d = RightDelete;
    // The table shows which entry decides. Saving, exporting and purging databases look at entry
    // 48, restoring at 51, and the database import needs the export bit in 48 together with the
    // create bit in 51. For the auxiliary sets, saving looks at 48, while importing and purging
    // look at 51.
    const Case cases[] = {
        {"save", c, 0, [] { BackupDatabases(BackupModeSave, QStringLiteral("x")); }, true},
        {"save, no create", quint8(x | d), 0, [] { BackupDatabases(BackupModeSave, QStringLiteral("x")); },
            false},
        {"export", c, 0, [] { BackupDatabases(BackupModeExport, QStringLiteral("x")); }, false},
        {"export", quint8(c | x), 0, [] { BackupDatabases(BackupModeExport, QStringLiteral("x")); }, true},
        {"restore", 0, c, [] { RestoreDatabases(BackupModeRestore); }, true},
        {"import", 0, quint8(c | x), [] { RestoreDatabases(BackupModeImport); }, false},
        {"import", x, c, [] { RestoreDatabases(BackupModeImport); }, true},
        {"purge", quint8(c | x), AllRightBits, [] { PurgeDatabaseBackups(MandantDtbuPath); }, false},
        {"purge", d, 0, [] { PurgeDatabaseBackups(MandantDtbuPath); }, true},
        {"set import", AllRightBits, quint8(c | d), [] { ImportFormularLayouts(); }, false},
        {"set import", 0, x, [] { ImportFormularLayouts(); }, true},
        {"set purge", d, 0, [] { PurgeTextbausteineBackups(); }, false},
        {"set purge", 0, d, [] { PurgeTextbausteineBackups(); }, true},
        {"set save", c, 0, [] { BackupMahnbriefVorlagen(); }, true},
        {"set export", c, 0, [] { ExportImpExpDefs(); }, false},
    };
    for (const Case& k : cases) {
        CurrentUser.rights[48] = k.rights48;
        CurrentUser.rights[51] = k.rights51;
        calls.clear();
        boxes->clear();
        boxes->enqueue(MessageAnswer::No); // a restore's offer of a backup first
        LastBackupStatus = 0; // a refused call must not leave an earlier success standing
        {
            ModalDriver driver;
            // A refused call opens no window, so the driver gets no step that would wait for one.
            if (k.opens)
                driver.when(
                    [](QWidget* w) {
                        // No containers exist here, so a restore or purge window may have nothing
                        // to start. Either an enabled start button or the final caption on the
                        // close button means that the window is ready to be closed.
                        return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled()
                            || ModalDriver::find<QAbstractButton>(w, "btnClose")->text()
                            == QStringLiteral("S&chließen");
                    },
                    [](QWidget* w) { ModalDriver::find<QAbstractButton>(w, "btnClose")->click(); });
            k.call();
        }
        // The hooks run only when a window opens, so an empty list stands for a refusal.
        EXPECT_EQ(!calls.isEmpty(), k.opens) << k.what;
        // Both outcomes end in 1, since the windows that do open are closed without a start.
        EXPECT_EQ(GetLastBackupStatus(), 1) << k.what;
        if (!k.opens) {
            // The user is told of the refusal by a notice, not by an error box.
            EXPECT_EQ(boxes->last().kind, MessageKind::Notice) << k.what;
        }
    }
}

// With the switch on, the backup comes without a question; with it off, the user's answer decides.
TEST_F(DatsichTest, AutomaticBackupFollowsTheCompanySwitch)
{
    makeClientData(1, 1);
    const QString question = QStringLiteral(
        "Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!\nMöchten Sie jetzt "
        "die Daten sichern?");
    const QString comment = QStringLiteral("Autosicherung vor Rechnungserstellung am ") + TodayText();
    struct Case {
        bool withoutAsking;
        MessageAnswer answer;
        bool backedUp;
    };
    // Counts the backups actually made. The first case writes v000 and the third v001, while the
    // declined one takes no number.
    int number = 0;
    for (const Case& k : {Case{true, MessageAnswer::Yes, true}, Case{false, MessageAnswer::No, false},
             Case{false, MessageAnswer::Yes, true}}) {
        boxes->clear();
        // The answer is queued only when the question will come; otherwise the archive question
        // would receive it.
        if (!k.withoutAsking)
            boxes->enqueue(k.answer);
        boxes->enqueue(MessageAnswer::No); // no archive backup
        {
            ModalDriver driver;
            // A declined offer opens no window, so the driver has nothing to do in that case.
            if (k.backedUp)
                driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
            EXPECT_EQ(OfferAutoBackup(k.withoutAsking, question, comment), k.backedUp);
        }
        EXPECT_EQ(boxes->texts().contains(question), !k.withoutAsking);
        if (k.backedUp) {
            QString header;
            ASSERT_TRUE(ReadBackupHeaderName(
                MandantDtbuPath + containerName(number++, QStringLiteral("CCB")), header));
            EXPECT_EQ(header, QStringLiteral("240:") + comment);
        }
    }
    // The counter now stands at 2, and no v002 may exist: the declined offer left no container
    // behind.
    EXPECT_FALSE(QFileInfo::exists(MandantDtbuPath + containerName(number, QStringLiteral("CCB"))));
}

// Form layouts are saved to a container with an ending of their own, CCL, and come back from it by
// the same window.
TEST_F(DatsichTest, AuxiliarySetsGoIntoTheirOwnKind)
{
    WriteBytes(MandantQrfdPath + QStringLiteral("ORM10000.QFD"), "Layout");
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        BackupFormularLayouts();
    }
    // The number starts at 0, as no CCL container has been written before.
    const QString name = containerName(0, QStringLiteral("CCL"));
    QString header;
    ASSERT_TRUE(ReadBackupHeaderName(MandantDtbuPath + name, header));
    EXPECT_EQ(header, QStringLiteral("240:Sicherung der Formular-Layouts am ") + TodayText());
    EXPECT_TRUE(boxes->texts().isEmpty()); // no twin, no question

    // The file is changed after the backup, so finding the old text again proves that the restore
    // wrote it.
    WriteBytes(MandantQrfdPath + QStringLiteral("ORM10000.QFD"), "geändert");
    // The one question to come is the offer of a backup first; an auxiliary set has no archive to
    // ask about.
    boxes->enqueue(MessageAnswer::No);
    {
        ModalDriver driver;
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        RestoreFormularLayouts();
    }
    EXPECT_EQ(GetLastBackupStatus(), 0);
    EXPECT_EQ(ReadBytes(MandantQrfdPath + QStringLiteral("ORM10000.QFD")), QByteArray("Layout"));
}

// A keyboard worker: Enter in the comment goes to "Starten", Enter there saves and Enter on
// "Schließen" closes. The grid then lists the container written last and nothing else, and its
// summary counts those files and bytes, as that container's restore will.
TEST_F(DatsichTest, EnterPressesTheButtonsAndTheSummaryCountsTheListedFiles)
{
    makeClientData(3, 2);
    // The backups listed before the save are more rows than the save writes files.
    for (int n : {0, 1, 2, 3})
        writeContainer(containerName(n, QStringLiteral("CCB")));
    const struct {
        MessageAnswer archive; // "Ablagedaten sichern?"
        const char* shown; // the container the grid lists at the end
    } cases[] = {{MessageAnswer::No, "CCB"}, {MessageAnswer::Yes, "CCA"}};
    // Numbers 0 to 3 are taken by the containers above, so the first save becomes v004 and the
    // second v005.
    int number = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        boxes->clear();
        boxes->enqueue(c.archive);
        // The first case ends with the CCB of v004, the second with the CCA of v005, because the
        // archive is written after the working data.
        const QString container = MandantDtbuPath + containerName(number++, QString::fromLatin1(c.shown));
        QStringList listed;
        qint64 listedBytes = 0;
        QString summary;
        // No real sum is negative, so a step that never ran cannot pass as a match.
        qint64 summaryBytes = -1;
        QString label;
        bool closed = false;
        {
            ModalDriver driver;
            driver.when(
                [](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
                [&](QWidget* w) {
                    auto* comment = ModalDriver::find<QLineEdit>(w, "edComment");
                    auto* start = ModalDriver::find<QAbstractButton>(w, "btnStart");
                    auto* close = ModalDriver::find<QAbstractButton>(w, "btnClose");
                    // The window opens with the cursor in the comment, so typing can begin at
                    // once.
                    EXPECT_EQ(w->focusWidget(), comment);
                    // Enter in the comment only moves the focus on and does not start the backup
                    // yet.
                    QTest::keyClick(comment, Qt::Key_Return);
                    EXPECT_EQ(w->focusWidget(), start);
                    // The save runs to its end inside this key press, so the caption and focus can
                    // be checked straight after it.
                    QTest::keyClick(start, Qt::Key_Return);
                    EXPECT_EQ(close->text(), closeCaption);
                    EXPECT_EQ(w->focusWidget(), close);
                    const int rows = ModalDriver::find<QTableWidget>(w, "StringGrid1")->rowCount();
                    // The last row holds the summary and is left out: with 3 rows, rows 0 and 1
                    // are files.
                    for (int row = 0; row + 1 < rows; ++row) {
                        listed << cellText(w, "StringGrid1", row, 0);
                        // Sizes are shown padded with blanks, which have to go before the number
                        // can be read.
                        listedBytes += cellText(w, "StringGrid1", row, 1).trimmed().toLongLong();
                    }
                    summary = cellText(w, "StringGrid1", rows - 1, 0);
                    summaryBytes = cellText(w, "StringGrid1", rows - 1, 1).trimmed().toLongLong();
                    label = ModalDriver::find<QLabel>(w, "Label2")->text();
                    QTest::keyClick(close, Qt::Key_Return);
                    closed = !w->isVisible();
                    // As in the Escape test, this keeps a failure from leaving the modal window
                    // open for good.
                    if (!closed)
                        close->click();
                });
            BackupDatabases(BackupModeSave, QStringLiteral("Tastatur"));
        }
        EXPECT_TRUE(closed);
        EXPECT_EQ(GetLastBackupStatus(), 0);
        EXPECT_EQ(label, container);
        QFile file(container);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TheaderArray directory;
        // The container on disk is the measure here: its directory is read back and compared with
        // what the window showed.
        const int files = ReadBackupDirectory(file, directory);
        ASSERT_GT(files, 0);
        QStringList stored;
        qint64 storedBytes = 0;
        // File entries are read from index 1 up to and including files, not from 0.
        for (int i = 1; i <= files; ++i) {
            // Names are stored in an ANSI form and converted here, so that they can be compared
            // with the grid's text.
            stored << FromAnsiName(directory[size_t(i)].name);
            storedBytes += directory[size_t(i)].size;
        }
        // The order has to agree as well as the names, since both lists are compared element by
        // element.
        EXPECT_EQ(listed, stored);
        EXPECT_EQ(summary, QStringLiteral("Es wurden %1 Dateien gesichert,").arg(files));
        // The summary and the sum of the listed rows are each compared with the container. A stale
        // row would spoil the second, and a total across both containers the first.
        EXPECT_EQ(summaryBytes, storedBytes);
        EXPECT_EQ(listedBytes, storedBytes);
    }
}

} // namespace
