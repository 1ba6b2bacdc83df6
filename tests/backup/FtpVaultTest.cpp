/*
 * Sends backup containers to a local FTP server and fetches them back through the real windows,
 * then checks message boxes, local files and the server's folder. The windows block their caller,
 * so a test first queues its clicks on a ModalDriver and then calls UploadToTresor,
 * DownloadFromTresor or the backup and restore functions. Access data and limits travel in the
 * global FtpCnfRec, which the fixture fills before a test and resets afterwards. The recorded
 * boxes pile up until cleared, so tests with several transfers clear them in between.
 */
#include "BackupTestKit.h"
#include "BackupUiKit.h"
#include "backup/BackupContainer.h"
#include "backup/BackupFrontEnd.h"
#include "backup/DefUserFtp.h"
#include "backup/FtpIndy.h"
#include "support/FaultyDisk.h"
#include "support/FtpServerFixture.h"
#include "support/MouseRoads.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRandomGenerator>

namespace
{

// The transfer window's btnStart takes this caption once the work has ended, so waiting for the
// caption means waiting for the end. The text must match the button's exactly, mnemonic sign
// included.
const QString closeCaption = QStringLiteral("S&chließen");

// Bytes that do not compress.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // The buffer may start uninitialized because the loop writes every byte. The fixed seed yields
    // the same bytes on each run.
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (char& c : data)
        c = char(gen.bounded(256));
    return data;
}

// Fixture with one FTP server for the whole suite. Tests stay independent because SetUp empties
// the server's folder and rebuilds FtpCnfRec, but the server's record of passwords seen is not
// reset here.
class FtpVaultTest : public ClientFolderTest
{
protected:
    static void SetUpTestSuite() { server = new FtpServerFixture(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ClientFolderTest::SetUp();
        ASSERT_TRUE(server->isRunning()) << server->failure().toStdString();
        // Removing the tree takes the root itself away too, so it is created again. The vault
        // folder "tresor" is left out on purpose: an upload has to create it, and one test needs
        // it to be absent.
        QDir(server->root()).removeRecursively();
        QDir().mkpath(server->root());
        FtpCnfRec = TFtpCnfRec();
        // The port travels inside the host name, as "host:port", since the fixture's server does
        // not sit on a port known beforehand.
        FtpCnfRec.hostName = server->host() + QLatin1Char(':') + QString::number(server->port());
        FtpCnfRec.userName = server->user();
        FtpCnfRec.password = server->password();
        FtpCnfRec.vaultFolder = QStringLiteral("tresor");
        FtpCnfRec.keyword = QStringLiteral("Geheimes Wort 42");
        FtpCnfRec.quotaMB = 10;
        // The test server offers no TLS.
        FtpCnfRec.plainLoginAllowed = true;
    }
    void TearDown() override
    {
        // The record is global, so a leftover keyword or server address would reach tests outside
        // this fixture.
        FtpCnfRec = TFtpCnfRec();
        ClientFolderTest::TearDown();
    }

    QString vault(const QString& name = {}) const
    {
        // Without a name this gives the vault folder itself, with a trailing slash.
        return server->root() + QStringLiteral("/tresor/") + name;
    }

    QString writeContainer(const QString& name, const QByteArray& content)
    {
        // The source folder lives only until the return; the container in MandantDtbuPath is what
        // remains. It holds the content as a single file, daten.bin.
        TempDir source;
        WriteBytes(source.file(QStringLiteral("daten.bin")), content);
        const QString path = MandantDtbuPath + name;
        EXPECT_TRUE(
            WriteBackupFile(QStringLiteral("*.*"), source.path(), path, QStringLiteral("Tresor"), 240));
        return path;
    }

    // A container of that content in the vault only: sent, and the local copy removed.
    void onlyInVault(const QString& name, const QByteArray& content)
    {
        // The upload enciphers with the keyword set at this moment, so a test that wants a
        // mismatch must change the keyword after this call. Clearing the boxes lets the test count
        // its own messages from zero.
        const QString path = writeContainer(name, content);
        {
            ModalDriver driver;
            closeWhenDone(driver);
            EXPECT_TRUE(UploadToTresor(path));
        }
        QFile::remove(path);
        boxes->clear();
    }

    // Waits for the end of an upload, which shows its result box on its own, and closes.
    static void closeWhenDone(ModalDriver& driver) { driver.click("F_Ftp", "btnStart", closeCaption); }

    // Marks the rows whose names are given, sets the delete switch and starts the download.
    static void markAndStart(ModalDriver& driver, QStringList names, bool deleteAfter)
    {
        // The start button becomes enabled once the list has been loaded. The lambda runs later,
        // after markAndStart has returned, and therefore captures its arguments by copy.
        driver.whenEnabled("F_Ftp", "btnStart", [=](QWidget* w) {
            auto* grid = ModalDriver::find<QTableWidget>(w, "GridUserDn");
            QStringList listed;
            for (int r = 0; r < grid->rowCount(); ++r) {
                listed << grid->item(r, 0)->text();
                if (names.contains(grid->item(r, 0)->text()))
                    ClickCell(grid, r, 0);
            }
            // The list must hold exactly the given names, no more and no fewer; comparing as sets
            // leaves the row order open.
            EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(names.begin(), names.end()));
            // The switch has to be set before the click, which starts the transfer.
            ModalDriver::find<QCheckBox>(w, "cbDelFile")->setChecked(deleteAfter);
            ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
        });
        closeWhenDone(driver);
    }

    static FtpServerFixture* server;
};

FtpServerFixture* FtpVaultTest::server = nullptr;

TEST_F(FtpVaultTest, DatabasesTravelThroughTheVaultEnciphered)
{
    // Three working rows are the state that the restore at the end must bring back.
    makeClientData(3, 2);
    boxes->enqueue(MessageAnswer::Yes); // archive too
    {
        ModalDriver driver;
        // The backup window is started and closed first; the transfer window follows, and its
        // closing step is queued last.
        driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", closeCaption);
        closeWhenDone(driver);
        BackupDatabases(BackupModeVaultSave, QStringLiteral("Tresor-Datensicherung"));
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Ablagedaten sichern?"), QStringLiteral("Datentransfer beendet")}));
    const QString ccb = containerName(0, QStringLiteral("CCB"));
    const QString cca = containerName(0, QStringLiteral("CCA"));
    for (const QString& name : {ccb, cca}) {
        const QByteArray plain = ReadBytes(MandantDtbuPath + name);
        const QByteArray stored = ReadBytes(vault(name));
        ASSERT_FALSE(plain.isEmpty());
        // The stored file is 4 bytes plus the plain size rounded up to a multiple of 16. With 100
        // plain bytes, 115 / 16 gives 7 blocks, so 112 + 4 = 116 bytes.
        EXPECT_EQ(stored.size(), 4 + (plain.size() + 15) / 16 * 16) << name.toStdString();
        // Neither the container's opening bytes nor its description may be readable on the server.
        EXPECT_FALSE(stored.contains(plain.mid(0, 32)));
        EXPECT_FALSE(stored.contains("Tresor-Datensicherung"));
    }
    // The enciphered work file in the program folder must be gone after the upload.
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder + QStringLiteral("Ftptemp") + ccb));

    // Another office: no local containers, changed data; fetch, activate, restore.
    QFile::remove(MandantDtbuPath + ccb);
    QFile::remove(MandantDtbuPath + cca);
    // The extra row makes the present data differ from the backup; without it, a restore that did
    // nothing would still leave three records.
    addWorkRow(4);
    boxes->clear();
    // The answers are used up in the order of the boxes: Ok for the end of the transfer, then Yes
    // to activating and Yes to the archive.
    boxes->enqueue({MessageAnswer::Ok, MessageAnswer::Yes, MessageAnswer::Yes});
    {
        ModalDriver driver;
        markAndStart(driver, {ccb, cca}, true);
        driver.click("F_Datsich", "btnClose", closeCaption);
        RestoreDatabases(BackupModeVaultRestore);
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Datenaustausch beendet"),
            QStringLiteral("Sicherungsdaten sofort aktivieren?"),
            QStringLiteral("Ablagedaten wiederherstellen?")}));
    EXPECT_EQ(GetLastBackupStatus(), 0);
    EXPECT_EQ(work->recordCount(), 3);
    // The fetched container stays on the local drive, while the delete switch has removed both
    // server copies.
    EXPECT_TRUE(QFileInfo::exists(MandantDtbuPath + ccb));
    EXPECT_FALSE(QFileInfo::exists(vault(ccb)));
    EXPECT_FALSE(QFileInfo::exists(vault(cca)));
}

TEST_F(FtpVaultTest, WrongKeywordIsDetectedAndTheServerCopyKept)
{
    const QString name = QStringLiteral("FB03.05.2004v000.CCL");
    onlyInVault(name, TableLikeBytes(5000, 3));
    // The container was enciphered with the keyword from SetUp, so this one cannot open it.
    FtpCnfRec.keyword = QStringLiteral("Falsches Wort");
    QString fetched;
    {
        ModalDriver driver;
        // Deletion is requested here, and yet the server copy must survive: it may go only after
        // the fetched file has been deciphered successfully.
        markAndStart(driver, {name}, true);
        EXPECT_FALSE(DownloadFromTresor(QStringLiteral("CCL"), QString(), fetched));
    }
    EXPECT_TRUE(fetched.isEmpty());
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Decrypt-Error:")));
    // The message is shown on screen and must not reveal the keyword.
    EXPECT_FALSE(boxes->texts()[0].contains(FtpCnfRec.keyword));
    EXPECT_EQ(boxes->texts()[1], QStringLiteral("Beim Datenaustausch ist ein Fehler aufgetreten!"));
    EXPECT_TRUE(QFileInfo::exists(vault(name)));
    EXPECT_FALSE(QFileInfo::exists(MandantDtbuPath + name));
    // Hidden files are counted as well, so a partial file under another name would be noticed.
    EXPECT_EQ(QDir(MandantDtbuPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A drive that takes no more bytes while a container is fetched: its cause is told without the
// path of the work file, and neither the work file nor a half container is left behind.
TEST_F(FtpVaultTest, AFullDriveWhileFetchingIsToldByItsCause)
{
    const QString name = QStringLiteral("FB03.05.2004v000.CCL");
    // Random bytes keep the container near 300000 bytes, well above the limit of 100000 set below;
    // compressible data might fit under it and the write would succeed.
    onlyInVault(name, randomBytes(300000, 7));
    QString fetched;
    {
        // The limit begins after the upload, which has to write its files in full, and ends with
        // this block.
        const ScopedFileSizeLimit full(100000);
        ModalDriver driver;
        markAndStart(driver, {name}, true);
        EXPECT_FALSE(DownloadFromTresor(QStringLiteral("CCL"), QString(), fetched));
    }
    EXPECT_EQ(boxes->texts(),
        QStringList(
            {QStringLiteral("Decrypt-Error:Die empfangene Datei kann nicht gespeichert werden: Auf dem "
                            "Laufwerk ist kein Platz mehr frei."),
                QStringLiteral("Beim Datenaustausch ist ein Fehler aufgetreten!")}));
    EXPECT_TRUE(QFileInfo::exists(vault(name)));
    EXPECT_EQ(QDir(MandantDtbuPath).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(ProgramFolder).entryList({QStringLiteral("Ftptemp*")}, QDir::Files), QStringList());
}

TEST_F(FtpVaultTest, QuotaIsKeptAndNothingIsSentBeyondIt)
{
    // Each container is about 0.6 MB, two do not fit into 1 MB.
    const QString first = writeContainer(QStringLiteral("FB03.05.2004v000.CCT"), randomBytes(600000, 1));
    const QString second = writeContainer(QStringLiteral("FB03.05.2004v001.CCT"), randomBytes(600000, 2));
    // The first container fits with about 0.6 MB; the second would bring the vault to about 1.2 MB
    // and is refused before a file appears on the server.
    FtpCnfRec.quotaMB = 1;
    {
        ModalDriver driver;
        closeWhenDone(driver);
        EXPECT_TRUE(UploadToTresor(first));
    }
    boxes->clear();
    {
        ModalDriver driver;
        closeWhenDone(driver);
        EXPECT_FALSE(UploadToTresor(second));
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Nicht genügend Speicherplatz auf dem Server!"),
            QStringLiteral("Beim DatenTransfer ist ein Fehler aufgetreten!")}));
    EXPECT_FALSE(QFileInfo::exists(vault(QStringLiteral("FB03.05.2004v001.CCT"))));

    // A quota of 0 means no space at all, not unlimited space.
    FtpCnfRec.quotaMB = 0;
    boxes->clear();
    {
        ModalDriver driver;
        closeWhenDone(driver);
        EXPECT_FALSE(UploadToTresor(second));
    }
    // value(0) yields an empty string if no box came up, so the test fails on the comparison
    // instead of reading past the list.
    EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Nicht genügend Speicherplatz auf dem Server!"));
}

TEST_F(FtpVaultTest, DownloadListShowsOnlyContainersOfTheKind)
{
    // Before the vault exists there is nothing to list.
    QString fetched;
    {
        ModalDriver driver;
        // When the list cannot be fetched, the start button turns straight into the closing
        // button. The log is read before the click because the click ends the window.
        driver.when(
            [](QWidget* w) {
                return ModalDriver::find<QAbstractButton>(w, "btnStart")->text()
                    == QStringLiteral("S&chließen");
            },
            [](QWidget* w) {
                EXPECT_TRUE(ModalDriver::find<QPlainTextEdit>(w, "Proto")
                                ->toPlainText()
                                .contains(QStringLiteral("Listenabruf konnte nicht ausgeführt werden.")));
                ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
            });
        EXPECT_FALSE(DownloadFromTresor(QStringLiteral("CCB"), QStringLiteral("CCA"), fetched));
    }
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Es stehen keine Dateien zum Download bereit!"));

    // A folder with a container's name; creating it also creates the vault above it.
    QDir().mkpath(vault(QStringLiteral("FB01.01.2004v000.CCB")));
    // Of these names just the first two qualify. The others have a foreign extension, a leading
    // dot or a further suffix.
    for (const char* name : {"FB03.05.2004v000.CCB", "FB04.05.2004v000.CCA", "FB03.05.2004v000.CCL",
             "notiz.txt", ".FB03.05.2004v001.CCB", "FB03.05.2004v002.CCB.alt"})
        WriteBytes(vault(QString::fromLatin1(name)), "x");
    boxes->clear();
    {
        ModalDriver driver;
        driver.when([](QWidget* w) { return ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled(); },
            [](QWidget* w) {
                EXPECT_TRUE(ModalDriver::find<QCheckBox>(w, "cbDelFile")->isVisible());
                auto* grid = ModalDriver::find<QTableWidget>(w, "GridUserDn");
                ASSERT_EQ(grid->rowCount(), 2);
                // The container of 4 May stands above that of 3 May, and the twin kind CCA is
                // listed along with CCB.
                EXPECT_EQ(cellText(w, "GridUserDn", 0, 0), QStringLiteral("FB04.05.2004v000.CCA"));
                EXPECT_EQ(cellText(w, "GridUserDn", 0, 1),
                    QStringLiteral("Datenablage vom 04.05.2004 Version 000"));
                EXPECT_EQ(cellText(w, "GridUserDn", 1, 0), QStringLiteral("FB03.05.2004v000.CCB"));
                // The third column reads "Nein" for a row that has not been marked.
                EXPECT_EQ(cellText(w, "GridUserDn", 1, 2), QStringLiteral("Nein"));
                // Start without a mark is refused and the window stays.
                ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                EXPECT_TRUE(ModalDriver::find<QAbstractButton>(w, "btnStart")->isEnabled());
                // The start button still means start here, so the window is closed directly, which
                // adds no further box.
                w->close();
            });
        EXPECT_FALSE(DownloadFromTresor(QStringLiteral("CCB"), QStringLiteral("CCA"), fetched));
    }
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Sie haben keine Listeneinträge gewählt!")});
}

TEST_F(FtpVaultTest, AbortStopsTheRunningTransferAndLeavesNoHalfFile)
{
    FtpServerFixture::Options options;
    // At 20000 bytes per second, 300000 bytes take about 15 seconds, which leaves time to abort in
    // the middle of the transfer.
    options.bytesPerSecond = 20000;
    FtpServerFixture slow(options);
    ASSERT_TRUE(slow.isRunning()) << slow.failure().toStdString();
    // Host and password are switched to the slow server; the user name from SetUp stays in use.
    FtpCnfRec.hostName = slow.host() + QLatin1Char(':') + QString::number(slow.port());
    FtpCnfRec.password = slow.password();
    const QString name = QStringLiteral("FB03.05.2004v000.CCE");
    const QString path = writeContainer(name, randomBytes(300000, 5));
    {
        ModalDriver driver;
        driver
            .when(
                [](QWidget* w) {
                    // The window's name is tested first, so the progress bar is looked up only
                    // where it exists. A value above 0 shows that data is already flowing when the
                    // abort is clicked.
                    return w->objectName() == QLatin1String("F_Ftp")
                        && ModalDriver::find<QProgressBar>(w, "ProgressBar")->value() > 0;
                },
                [](QWidget* w) { ModalDriver::find<QAbstractButton>(w, "btnAbort")->click(); })
            .click("F_Ftp", "btnStart", closeCaption);
        EXPECT_FALSE(UploadToTresor(path));
    }
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Der FTP-Transfer wurde abgebrochen"),
            QStringLiteral("Beim DatenTransfer ist ein Fehler aufgetreten!")}));
    // The part already sent must be removed from the server, and the work file from the program
    // folder.
    EXPECT_FALSE(QFileInfo::exists(slow.root() + QStringLiteral("/tresor/") + name));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder + QStringLiteral("Ftptemp") + name));
}

TEST_F(FtpVaultTest, ThePasswordGoesUnencryptedOnlyWhereTheUserAllowedIt)
{
    const QString path = writeContainer(QStringLiteral("FB03.05.2004v000.CCN"), "Notiz");
    // The server is shared by the suite and may have seen passwords in earlier tests, so the count
    // is compared with this starting value.
    const qsizetype seen = server->passwordsSeen().size();
    FtpCnfRec.plainLoginAllowed = false;
    {
        ModalDriver driver;
        closeWhenDone(driver);
        EXPECT_FALSE(UploadToTresor(path));
    }
    ASSERT_FALSE(boxes->texts().isEmpty());
    // The message names the host without the port, although FtpCnfRec.hostName contains both.
    EXPECT_EQ(boxes->texts().first(),
        QStringLiteral(
            "Der FTP-Server 127.0.0.1 bietet keine verschlüsselte Verbindung an.\nDas Passwort wird "
            "nicht unverschlüsselt gesendet. Wenn Sie das trotzdem wollen, schalten Sie unter "
            "\"FTP-Zugang einrichten\" die Einstellung \"Unverschlüsselte Anmeldung erlauben\" ein."));
    // An unchanged count proves that the refusal came before the password was sent, not after a
    // failed login.
    EXPECT_EQ(server->passwordsSeen().size(), seen);
    EXPECT_FALSE(QFileInfo::exists(vault(QStringLiteral("FB03.05.2004v000.CCN"))));

    // The refused upload left the local container in place, so the same path can be sent again
    // once the setting is on.
    FtpCnfRec.plainLoginAllowed = true;
    boxes->clear();
    {
        ModalDriver driver;
        closeWhenDone(driver);
        EXPECT_TRUE(UploadToTresor(path));
    }
    EXPECT_FALSE(server->passwordsSeen().mid(seen).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(vault(QStringLiteral("FB03.05.2004v000.CCN"))));
}

TEST_F(FtpVaultTest, WithoutKeywordNothingIsSent)
{
    const QString path = writeContainer(QStringLiteral("FB03.05.2004v000.CCM"), "Mahnung");
    // An empty keyword counts as access not set up. Both directions refuse before a window opens,
    // which is why no ModalDriver is needed here.
    FtpCnfRec.keyword.clear();
    EXPECT_FALSE(UploadToTresor(path));
    QString fetched;
    EXPECT_FALSE(DownloadFromTresor(QStringLiteral("CCM"), QString(), fetched));
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Sie müssen zuerst Ihren Ftp-Zugang einrichten!"),
            QStringLiteral("Sie müssen zuerst Ihren Ftp-Zugang einrichten!")}));
    // Not even the vault folder was created on the server.
    EXPECT_FALSE(QFileInfo::exists(vault()));
}

} // namespace
