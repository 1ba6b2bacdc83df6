/*
 * Runs the FTP client against a server fixture whose root folder lies on the local disk, so a
 * result can be checked both through the client and by looking at the server's files. The cases of
 * the shared fixture class use one server for the suite, but each gets its own connected client
 * and local folder. The login, abort and TLS cases start their own servers, because they need
 * other options or a clean record of logins. Failures are checked by a false result, the exact
 * German text in lastError() and, for downloads, the absence of a partial local file.
 */
#include "platform/net/FtpClient.h"

#include "support/FaultyDisk.h"
#include "support/FtpServerFixture.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// Gives each caller its own copy of the settings, so a test can spoil the password, port or TLS
// mode and call this again to get working values back.
FtpConnection connectionTo(const FtpServerFixture& server)
{
    FtpConnection c;
    c.host = server.host();
    c.port = server.port();
    c.user = server.user();
    c.password = server.password();
    c.connectTimeoutSeconds = 10;
    c.stallTimeoutSeconds = 20;
    // The test server offers no TLS unless asked to.
    c.plainLoginAllowed = true;
    return c;
}

// The generator is seeded with the size, so equal sizes give equal bytes on each run and a failed
// comparison can be repeated. Sizes up to 8 lack the fixed line ends.
QByteArray randomBytes(qsizetype size)
{
    // Uninitialized memory is fine here because the loop below writes each byte before anything
    // reads it.
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(size);
    for (char& c : data)
        c = char(gen.bounded(256));
    // Line ends that a text-mode transfer would change.
    if (size > 8)
        data.replace(0, 4, "\r\n\n\r");
    return data;
}

class FtpClientTest : public ::testing::Test
{
protected:
    // Started once for the suite. Files and folders one case leaves on the server are still there
    // for the next, so new cases should use names of their own.
    static void SetUpTestSuite() { server = new FtpServerFixture(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies may rely on a
        // logged-in client.
        ASSERT_TRUE(server->isRunning()) << server->failure().toStdString();
        ASSERT_TRUE(client.connectToServer(connectionTo(*server))) << client.lastError().toStdString();
    }

    static FtpServerFixture* server;
    // GoogleTest builds a new fixture object for each test, so the connection and current
    // directory do not carry over from one case to the next.
    FtpClient client;
    TempDir local;
};

FtpServerFixture* FtpClientTest::server = nullptr;

// Follows currentDir() through each kind of change: a plain name is appended, ".." drops the last
// part, and a path with a leading slash replaces the whole.
TEST_F(FtpClientTest, FoldersAreMadeEnteredAndLeft)
{
    EXPECT_FALSE(client.changeDir(QStringLiteral("fehlt")));
    EXPECT_EQ(client.lastError(),
        QStringLiteral(
            "Das Verzeichnis fehlt ist auf dem FTP-Server nicht vorhanden oder nicht zugänglich."));
    // A refused change must leave the directory as it was, here still the empty string from before
    // the first successful change.
    EXPECT_EQ(client.currentDir(), QString());

    ASSERT_TRUE(client.makeDir(QStringLiteral("tresor"))) << client.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(QDir(server->root()).filePath(QStringLiteral("tresor"))).isDir());
    // Making a folder that already exists counts as a failure, so a caller cannot take true to
    // mean merely that the folder is there.
    EXPECT_FALSE(client.makeDir(QStringLiteral("tresor")));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Das Verzeichnis tresor kann auf dem FTP-Server nicht angelegt werden."));

    ASSERT_TRUE(client.changeDir(QStringLiteral("tresor")));
    ASSERT_TRUE(client.makeDir(QStringLiteral("innen")));
    ASSERT_TRUE(client.changeDir(QStringLiteral("innen")));
    EXPECT_EQ(client.currentDir(), QStringLiteral("tresor/innen"));
    EXPECT_TRUE(QFileInfo(QDir(server->root()).filePath(QStringLiteral("tresor/innen"))).isDir());
    ASSERT_TRUE(client.changeDir(QStringLiteral("..")));
    EXPECT_EQ(client.currentDir(), QStringLiteral("tresor"));
    // The leading slash stays in currentDir(). Appending instead of replacing would have given a
    // path with "tresor" in it twice.
    ASSERT_TRUE(client.changeDir(QStringLiteral("/tresor/innen")));
    EXPECT_EQ(client.currentDir(), QStringLiteral("/tresor/innen"));
}

// The steps build on each other: the new folder "daten" holds nothing else, so the listing must
// show exactly one line after two stores and none after the removal.
TEST_F(FtpClientTest, FilesTravelByteForByteAndAreListedSizedAndDeleted)
{
    ASSERT_TRUE(client.makeDir(QStringLiteral("daten")));
    ASSERT_TRUE(client.changeDir(QStringLiteral("daten")));
    const QByteArray data = randomBytes(300 * 1024);
    const QString source = local.file(QStringLiteral("quelle.bin"));
    WriteTestFile(source, data);

    // Starting at -1 tells a callback that was not called from one that reported 0 bytes.
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    auto progress = [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(client.store(source, QStringLiteral("FB03.05.2004v000.CCB"), progress))
        << client.lastError().toStdString();
    // The last call has to report the full 300 * 1024 = 307200 bytes as both done and total.
    EXPECT_EQ(lastDone, data.size());
    EXPECT_EQ(lastTotal, data.size());
    EXPECT_EQ(
        ReadTestFile(QDir(server->root()).filePath(QStringLiteral("daten/FB03.05.2004v000.CCB"))), data);

    // Stored again: replaced, not appended.
    ASSERT_TRUE(client.store(source, QStringLiteral("FB03.05.2004v000.CCB")));
    EXPECT_EQ(client.size(QStringLiteral("FB03.05.2004v000.CCB")), data.size());
    // A missing file gives -1, which keeps it distinct from an empty file of size 0.
    EXPECT_EQ(client.size(QStringLiteral("fehlt.bin")), -1);

    QStringList lines;
    ASSERT_TRUE(client.list(lines)) << client.lastError().toStdString();
    ASSERT_EQ(lines.size(), 1);
    // The lines come in the Unix style: a leading '-' marks a regular file, the size stands
    // between blanks and the name ends the line.
    EXPECT_TRUE(lines[0].startsWith(QLatin1Char('-'))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" FB03.05.2004v000.CCB")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" %1 ").arg(data.size())));

    const QString target = local.file(QStringLiteral("ziel.bin"));
    // The store left 307200 here; without the reset the check below would pass even if retrieve()
    // reported no total.
    lastTotal = -1;
    ASSERT_TRUE(client.retrieve(QStringLiteral("FB03.05.2004v000.CCB"), target, progress))
        << client.lastError().toStdString();
    EXPECT_EQ(ReadTestFile(target), data);
    EXPECT_EQ(lastTotal, data.size());

    // The local file must not exist yet; it stays as it is.
    EXPECT_FALSE(client.retrieve(QStringLiteral("FB03.05.2004v000.CCB"), source));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Die empfangene Datei kann nicht angelegt werden: Eine "
                       "gleichnamige Datei ist bereits vorhanden."));
    EXPECT_EQ(ReadTestFile(source), data);

    const QString missing = local.file(QStringLiteral("fehlt.bin"));
    EXPECT_FALSE(client.retrieve(QStringLiteral("fehlt.bin"), missing));
    EXPECT_EQ(
        client.lastError(), QStringLiteral("Die Datei fehlt.bin ist auf dem FTP-Server nicht vorhanden."));
    // A download that fails because the server lacks the file must not leave an empty local file
    // behind.
    EXPECT_FALSE(QFile::exists(missing));

    ASSERT_TRUE(client.remove(QStringLiteral("FB03.05.2004v000.CCB"))) << client.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(server->root()).filePath(QStringLiteral("daten/FB03.05.2004v000.CCB"))));
    EXPECT_FALSE(client.remove(QStringLiteral("FB03.05.2004v000.CCB")));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Die Datei FB03.05.2004v000.CCB kann auf dem FTP-Server nicht gelöscht werden."));
    // The list still holds the line of the first listing, so an empty result also shows that
    // list() replaces the old content.
    ASSERT_TRUE(client.list(lines));
    EXPECT_TRUE(lines.isEmpty());
}

// The local file of a transfer is the program's work file: a refusal of the drive is told with its
// cause and never names the file; a file half received is not left behind.
TEST_F(FtpClientTest, ALocalFileTheDriveRefusesIsToldByItsCause)
{
    const QByteArray data = randomBytes(300000);
    const QString source = local.file(QStringLiteral("quelle.bin"));
    WriteTestFile(source, data);
    // Stored before the size limit below is set, so that only the download meets it.
    ASSERT_TRUE(client.store(source, QStringLiteral("gross.bin"))) << client.lastError().toStdString();

    const QString received = QStringLiteral("Die empfangene Datei kann nicht gespeichert werden: ");
    const QString target = local.file(QStringLiteral("ziel.bin"));
    {
        // 100000 is a third of the 300000 bytes, so the write fails partway, after data has
        // arrived. The limit ends with this block and does not touch the later steps.
        const ScopedFileSizeLimit full(100000);
        EXPECT_FALSE(client.retrieve(QStringLiteral("gross.bin"), target));
    }
    EXPECT_EQ(client.lastError(), received + QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei."));
    EXPECT_FALSE(QFile::exists(target));

    // The folder "weg" does not exist, so here the target cannot even be created, unlike the case
    // above, where writing breaks off.
    EXPECT_FALSE(client.retrieve(QStringLiteral("gross.bin"), local.file(QStringLiteral("weg/ziel.bin"))));
    EXPECT_EQ(client.lastError(), received + QStringLiteral("Die Datei ist nicht erreichbar."));

    EXPECT_FALSE(client.store(local.file(QStringLiteral("fehlt.bin")), QStringLiteral("neu.bin")));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Die zu sendende Datei kann nicht gelesen werden: Die Datei ist nicht erreichbar."));
}

TEST_F(FtpClientTest, NamesThatCouldSmuggleCommandsOrPathsAreRefused)
{
    const QString source = local.file(QStringLiteral("q.bin"));
    WriteTestFile(source, "x");
    // FTP ends a command at the line end, so "a\r\nDELE b" would reach the server as two commands.
    // A slash would lead into another folder, and an empty name names no file.
    const QStringList bad
        = {QStringLiteral("a\r\nDELE b"), QStringLiteral("a/b"), QStringLiteral("x\nMKD y"), QString()};
    for (const QString& name : bad) {
        EXPECT_FALSE(client.store(source, name)) << name.toStdString();
        EXPECT_FALSE(client.remove(name)) << name.toStdString();
        EXPECT_FALSE(client.makeDir(name)) << name.toStdString();
        // Read after makeDir(), so the message is checked for the last of the three calls; the
        // other two are checked by their result only.
        EXPECT_TRUE(client.lastError().startsWith(QStringLiteral("Ungültiger Dateiname")));
    }
    // Tested apart from the list because changeDir() does accept slashes, as in "/tresor/innen";
    // for it only the line end is at issue.
    EXPECT_FALSE(client.changeDir(QStringLiteral("a\r\nDELE b")));
    EXPECT_TRUE(
        QDir(server->root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).filter("DELE").isEmpty());
}

TEST(FtpClientLogin, WrongPasswordAndMissingConnectionGiveGermanErrors)
{
    FtpServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    FtpClient client;
    QStringList lines;
    // Called before any connect: the client has to answer with an error instead of trying to use a
    // connection it lacks.
    EXPECT_FALSE(client.list(lines));
    EXPECT_EQ(client.lastError(), QStringLiteral("Keine FTP-Verbindung."));

    FtpConnection c = connectionTo(server);
    c.password = QStringLiteral("falsch-geheim");
    EXPECT_FALSE(client.connectToServer(c));
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Die Anmeldung am FTP-Server 127.0.0.1 wurde abgelehnt.\n"
                       "Bitte prüfen Sie Benutzername und Passwort."));
    // The message is meant for display, so the password that was tried must not appear in it.
    EXPECT_FALSE(client.lastError().contains(c.password));

    c = connectionTo(server);
    c.port = 1; // nobody listens there
    EXPECT_FALSE(client.connectToServer(c));
    EXPECT_EQ(client.lastError(), QStringLiteral("Keine Verbindung zum FTP-Server 127.0.0.1 möglich."));

    // The same client object connects after two failed attempts, so a failure leaves nothing
    // behind that blocks the next try.
    EXPECT_TRUE(client.connectToServer(connectionTo(server))) << client.lastError().toStdString();
    client.disconnect();
    EXPECT_FALSE(client.isConnected());
}

// Waits on the transfer thread's first bytes, then aborts from this thread.
class AbortProbe
{
public:
    // The callback runs on the transfer thread and holds a pointer to this probe, so the probe
    // must outlive the transfer; the tests join the thread before the probe's block ends.
    FtpClient::Progress progress()
    {
        return [this](qint64 done, qint64) {
            // A report of 0 bytes does not yet show that data is moving, and an abort at that
            // point would not test an interrupted transfer.
            if (done <= 0)
                return;
            // Setting the flag under the mutex keeps the waiting thread from missing the signal
            // between its check and its sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            moving_ = true;
            changed_.notify_all();
        };
    }
    bool waitForBytes()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition covers bytes that arrived before the wait began as well as spurious
        // wake-ups. The result is false if nothing has moved after 60 seconds.
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return moving_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_ and not reset, so each transfer needs a new probe.
    bool moving_ = false;
};

TEST(FtpClientAbort, AnotherThreadInterruptsStoreAndRetrieve)
{
    FtpServerFixture::Options slow;
    // At 256 KiB per second the 4 MiB file takes about 16 seconds, which leaves ample time for the
    // abort to land in the middle of the transfer.
    slow.bytesPerSecond = 256 * 1024;
    FtpServerFixture server(slow);
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    TempDir local;
    const QByteArray data = randomBytes(4 * 1024 * 1024);
    // Written straight into the server's folder, which spares a slow upload before the download
    // under test.
    WriteTestFile(QDir(server.root()).filePath(QStringLiteral("gross.bin")), data);
    const QString source = local.file(QStringLiteral("gross.bin"));
    WriteTestFile(source, data);

    FtpClient client;
    ASSERT_TRUE(client.connectToServer(connectionTo(server)));

    {
        AbortProbe probe;
        const QString target = local.file(QStringLiteral("geholt.bin"));
        // Starts as true so that only a false returned by the transfer passes. It is read after
        // join(), when the other thread can no longer write it.
        bool ok = true;
        std::thread transfer(
            [&] { ok = client.retrieve(QStringLiteral("gross.bin"), target, probe.progress()); });
        ASSERT_TRUE(probe.waitForBytes());
        client.abort();
        transfer.join();
        EXPECT_FALSE(ok);
        EXPECT_EQ(client.lastError(), QStringLiteral("Der FTP-Transfer wurde abgebrochen"));
        EXPECT_FALSE(QFile::exists(target));
    }
    {
        AbortProbe probe;
        bool ok = true;
        // That bytes move again here shows the earlier abort() ended only the transfer it hit and
        // does not stick to the client.
        std::thread transfer(
            [&] { ok = client.store(source, QStringLiteral("hoch.bin"), probe.progress()); });
        ASSERT_TRUE(probe.waitForBytes());
        client.abort();
        transfer.join();
        EXPECT_FALSE(ok);
        EXPECT_EQ(client.lastError(), QStringLiteral("Der FTP-Transfer wurde abgebrochen"));
    }
    // The next operation works again on a new connection.
    EXPECT_EQ(client.size(QStringLiteral("gross.bin")), data.size()) << client.lastError().toStdString();
}

TEST(FtpClientTls, ExplicitTlsTriedOrRequired)
{
    FtpServerFixture::Options withTls;
    withTls.tls = true;
    FtpServerFixture tlsServer(withTls);
    // A server that cannot start with TLS skips the case instead of failing it.
    if (!tlsServer.isRunning())
        GTEST_SKIP() << "FTP server without TLS support: " << tlsServer.failure().toStdString();
    FtpServerFixture plainServer;
    ASSERT_TRUE(plainServer.isRunning()) << plainServer.failure().toStdString();
    TempDir local;
    const QString source = local.file(QStringLiteral("q.bin"));
    const QByteArray data = randomBytes(50 * 1024);
    WriteTestFile(source, data);

    FtpClient client;
    FtpConnection c = connectionTo(tlsServer);
    c.tls = FtpConnection::Tls::Required;
    c.caFile = tlsServer.certificateFile();
    ASSERT_TRUE(client.connectToServer(c)) << client.lastError().toStdString();
    // FTP uses a separate data connection for each transfer and listing, so a successful login
    // alone would not show that these work under TLS.
    ASSERT_TRUE(client.store(source, QStringLiteral("t.bin"))) << client.lastError().toStdString();
    QStringList lines;
    ASSERT_TRUE(client.list(lines)) << client.lastError().toStdString();
    EXPECT_EQ(lines.size(), 1);
    const QString back = local.file(QStringLiteral("zurueck.bin"));
    ASSERT_TRUE(client.retrieve(QStringLiteral("t.bin"), back)) << client.lastError().toStdString();
    EXPECT_EQ(ReadTestFile(back), data);

    // Without trusting the server's own certificate there is no connection.
    c.caFile.clear();
    EXPECT_FALSE(client.connectToServer(c));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Das Zertifikat des FTP-Servers 127.0.0.1 ist nicht vertrauenswürdig."));

    c = connectionTo(plainServer);
    c.tls = FtpConnection::Tls::Required;
    // Required does not fall back to clear text, even though connectionTo() allows a plain login.
    EXPECT_FALSE(client.connectToServer(c));
    EXPECT_EQ(client.lastError(),
        QStringLiteral("Der FTP-Server 127.0.0.1 bietet keine verschlüsselte Verbindung an."));
    // With Try the same server is accepted, because TLS is optional and the plain login is
    // allowed.
    c.tls = FtpConnection::Tls::Try;
    ASSERT_TRUE(client.connectToServer(c)) << client.lastError().toStdString();
    EXPECT_TRUE(client.store(source, QStringLiteral("p.bin"))) << client.lastError().toStdString();
}

TEST(FtpClientTls, ThePasswordWaitsForTlsUnlessTheUserAllowedItInClear)
{
    FtpServerFixture plainServer;
    ASSERT_TRUE(plainServer.isRunning()) << plainServer.failure().toStdString();
    FtpClient client;
    FtpConnection c = connectionTo(plainServer);
    c.plainLoginAllowed = false;
    EXPECT_FALSE(client.connectToServer(c));
    // Tells this refusal apart from other failed logins; the next successful connect clears it.
    EXPECT_TRUE(client.plainLoginRefused());
    EXPECT_EQ(client.lastError(),
        QStringLiteral(
            "Der FTP-Server 127.0.0.1 bietet keine verschlüsselte Verbindung an.\nDas Passwort wird "
            "nicht unverschlüsselt gesendet. Wenn Sie das trotzdem wollen, schalten Sie unter "
            "\"FTP-Zugang einrichten\" die Einstellung \"Unverschlüsselte Anmeldung erlauben\" ein."));
    // An empty list shows that the password was not sent at all, not merely that the login failed.
    EXPECT_EQ(plainServer.passwordsSeen(), QStringList());

    c.plainLoginAllowed = true;
    ASSERT_TRUE(client.connectToServer(c)) << client.lastError().toStdString();
    EXPECT_FALSE(client.plainLoginRefused());
    // The fixture records how the password arrived, not its text; the single entry belongs to the
    // second attempt.
    EXPECT_EQ(plainServer.passwordsSeen(), QStringList{QStringLiteral("plain")});

    FtpServerFixture::Options withTls;
    withTls.tls = true;
    FtpServerFixture tlsServer(withTls);
    if (!tlsServer.isRunning())
        GTEST_SKIP() << "FTP server without TLS support: " << tlsServer.failure().toStdString();
    c = connectionTo(tlsServer);
    // Forbidding the plain login does not hinder a server that offers TLS: the password then
    // arrives as "tls".
    c.plainLoginAllowed = false;
    c.caFile = tlsServer.certificateFile();
    ASSERT_TRUE(client.connectToServer(c)) << client.lastError().toStdString();
    EXPECT_EQ(tlsServer.passwordsSeen(), QStringList{QStringLiteral("tls")});
}

} // namespace
