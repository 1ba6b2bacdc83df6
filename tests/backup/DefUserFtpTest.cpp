/*
 * Tests how the FTP settings of a client get from the global record FtpCnfRec into a scrambled
 * file in the program folder and back. SaveFtpSettings and LoadFtpSettings work on that record for
 * the client in MandantNr, and IsFtpConfigured tells how the last of these calls left things.
 * EditFtpSettings puts a dialog on top, which the tests operate through a ModalDriver. Most checks
 * compare the file's bytes or load the record afresh, because the record in memory can differ from
 * the file.
 */
#include "backup/DefUserFtp.h"

#include "BackupTestKit.h"
#include "BackupUiKit.h"
#include "backup/FtpIndy.h"
#include "backup/ScrambledSettingsFile.h"
#include "support/FaultyDisk.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>

namespace
{

class DefUserFtpTest : public ClientFolderTest
{
protected:
    void TearDown() override
    {
        // The record is global, so values left by one test would otherwise reach the next.
        FtpCnfRec = TFtpCnfRec();
        ClientFolderTest::TearDown();
    }
    // Takes the client as a parameter and does not look at MandantNr, so a test that switches
    // clients must pass the number itself.
    QString settingsFile(int mandant = 1) const { return ProgramFolder + FtpCnfFileName(mandant); }

    static TFtpCnfRec fullRecord()
    {
        // Umlauts, ß and € make the round trip cover characters whose one-byte codes lie outside
        // ASCII.
        TFtpCnfRec r;
        r.hostName = QStringLiteral("ftp.müller-hausmeister.de");
        r.userName = QStringLiteral("Jürgen Groß");
        r.password = QStringLiteral("Paßwort€42");
        r.vaultFolder = QStringLiteral("tresor-ä");
        r.keyword = QStringLiteral("Schlüssel für den Tresor");
        r.quotaMB = 999;
        return r;
    }
};

TEST_F(DefUserFtpTest, FileNamesCarryTheClientNumber)
{
    // The number is padded with zeros to four digits: 12 becomes 0012.
    EXPECT_EQ(FtpCnfFileName(1), QStringLiteral("Ftpcnf0001.ccf"));
    EXPECT_EQ(MailCnfFileName(12), QStringLiteral("Mailcnf0012.ccf"));
}

TEST_F(DefUserFtpTest, SettingsRoundTripScrambledAndReadableByTheOwnerOnly)
{
    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());
    EXPECT_TRUE(IsFtpConfigured());

    const QByteArray bytes = ReadBytes(settingsFile());
    EXPECT_EQ(bytes.size(), 292);
    // Searches for the one-byte form of ß (0xDF), as the plain record holds it; a UTF-8 pattern
    // would be absent even from an unscrambled file.
    EXPECT_FALSE(bytes.contains("Pa\xdfwort"));
    EXPECT_FALSE(bytes.contains("Tresor"));
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Emptied first, so that the equality below can come from nothing but the file.
    FtpCnfRec = TFtpCnfRec();
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpCnfRec, fullRecord());
    EXPECT_TRUE(IsFtpConfigured());

    // The plain record: length-prefixed texts at their offsets, the quota at 288.
    const QByteArray plain = EncodeFtpCnfRec(fullRecord());
    // Length byte 10, then the ten characters of the password, with € as 0x80. The literal is
    // split before 42 because both digits would otherwise be read as part of the hex escape.
    EXPECT_EQ(plain.mid(203, 11),
        QByteArray("\x0aPa\xdfwort\x80"
                   "42"));
    // The low byte comes first: 999 = 3 * 256 + 231, so offset 288 holds 231.
    EXPECT_EQ(quint8(plain[288]), 999 % 256);
    EXPECT_EQ(plain.left(41), QByteArray(41, '\0'));
}

TEST_F(DefUserFtpTest, MissingFileGetsTheDefaultsAndBadFilesForgetTheOldClient)
{
    // A missing file counts as success: the defaults are loaded and also written out, yet the
    // client is not configured.
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpCnfRec.vaultFolder, QStringLiteral("tresor"));
    EXPECT_TRUE(FtpCnfRec.hostName.isEmpty());
    EXPECT_FALSE(IsFtpConfigured());
    EXPECT_EQ(ReadBytes(settingsFile()).size(), 292);

    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());

    // Client 2: a damaged file. Nothing of client 1 stays in use.
    MandantNr = 2;
    // One byte short of the 292 a settings file has.
    WriteBytes(settingsFile(2), QByteArray(291, 'x'));
    EXPECT_FALSE(LoadFtpSettings());
    EXPECT_EQ(FtpCnfRec, TFtpCnfRec());
    EXPECT_FALSE(IsFtpConfigured());

    // Loading client 1 again sets the configured state, so client 3, which has no file, must clear
    // it.
    MandantNr = 1;
    EXPECT_TRUE(LoadFtpSettings());
    EXPECT_TRUE(IsFtpConfigured());
    MandantNr = 3;
    EXPECT_TRUE(LoadFtpSettings());
    EXPECT_FALSE(IsFtpConfigured());
    EXPECT_EQ(FtpCnfRec.vaultFolder, QStringLiteral("tresor"));
}

TEST_F(DefUserFtpTest, ReadOnlyFileIsReplacedOnlyWithConsent)
{
    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());
    QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner);
    const QByteArray before = ReadBytes(settingsFile());
    FtpCnfRec.hostName = QStringLiteral("neu");

    // The answer is queued beforehand because the question comes up inside SaveFtpSettings.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(SaveFtpSettings());
    // A declined save leaves FTP unconfigured, although the file still holds usable settings.
    EXPECT_FALSE(IsFtpConfigured());
    EXPECT_EQ(ReadBytes(settingsFile()), before);

    boxes->enqueue(MessageAnswer::Yes);
    EXPECT_TRUE(SaveFtpSettings());
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpCnfRec.hostName, QStringLiteral("neu"));
}

// A drive that refuses the settings file: one box tells that the settings were not saved and why,
// without the file's path; the file keeps the old settings.
TEST_F(DefUserFtpTest, ARefusedWriteIsToldByItsCauseAndKeepsTheFile)
{
    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());
    const QByteArray before = ReadBytes(settingsFile());
    FtpCnfRec.hostName = QStringLiteral("neu");
    boxes->clear();
    {
        // The limit of 100 lies below the 292 bytes needed, so the write cannot complete; the
        // block ends it before the checks.
        const ScopedFileSizeLimit full(100);
        EXPECT_FALSE(SaveFtpSettings());
    }
    EXPECT_EQ(boxes->texts(),
        QStringList({QStringLiteral(
            "Die Einstellungen wurden nicht gespeichert.\nAuf dem Laufwerk ist kein Platz mehr frei.")}));
    EXPECT_EQ(ReadBytes(settingsFile()), before);
    EXPECT_FALSE(IsFtpConfigured());
}

TEST_F(DefUserFtpTest, UnencryptedLoginIsOffUntilTheUserTicksItsBox)
{
    // Files of earlier versions hold 0 in the reserved byte.
    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_FALSE(FtpCnfRec.plainLoginAllowed);
    EXPECT_FALSE(VaultConnection(FtpCnfRec).plainLoginAllowed);

    ModalDriver driver;
    // Registered before EditFtpSettings, which returns once the dialog is closed.
    driver.when([](QWidget* w) { return w->objectName() == QLatin1String("F_DefFtp"); },
        [](QWidget* w) {
            auto* box = ModalDriver::find<QCheckBox>(w, "PlainLoginAllowed");
            EXPECT_EQ(box->text(), QStringLiteral("Unverschlüsselte Anmeldung erlauben"));
            EXPECT_FALSE(box->isChecked());
            box->setFocus();
            // The help text in Memo1 follows the focus, so pending events must run before it is
            // read.
            QApplication::processEvents();
            EXPECT_TRUE(ModalDriver::find<QPlainTextEdit>(w, "Memo1")
                            ->toPlainText()
                            .contains(QStringLiteral("unverschlüsselt übertragen")));
            QTest::mouseClick(box, Qt::LeftButton);
            ModalDriver::find<QAbstractButton>(w, "btnOK")->click();
        });
    EditFtpSettings();
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_TRUE(FtpCnfRec.plainLoginAllowed);
    EXPECT_TRUE(VaultConnection(FtpCnfRec).plainLoginAllowed);
    const QByteArray plain = EncodeFtpCnfRec(FtpCnfRec);
    // The permission takes byte 286 alone; 287, just before the quota, stays 0.
    EXPECT_EQ(quint8(plain[286]), 1);
    EXPECT_EQ(quint8(plain[287]), 0);
}

TEST_F(DefUserFtpTest, DialogEditsTheRecordAndOnlyOkWritesTheFile)
{
    FtpCnfRec = fullRecord();
    ASSERT_TRUE(SaveFtpSettings());
    const QByteArray saved = ReadBytes(settingsFile());
    // Ten characters more than the 80 that the record keeps of a host name.
    const QString longHost = QString(90, QLatin1Char('h'));

    auto edit = [&](const char* button) {
        ModalDriver driver;
        driver.when([](QWidget* w) { return w->objectName() == QLatin1String("F_DefFtp"); },
            [&](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("FTP-Zugang einrichten"));
                auto* host = ModalDriver::find<QLineEdit>(w, "Edit1");
                // Holds on the second run too, when the record in memory already has the long
                // name: the dialog starts from the file.
                EXPECT_EQ(host->text(), fullRecord().hostName);
                EXPECT_EQ(ModalDriver::find<QLineEdit>(w, "Edit4")->echoMode(), QLineEdit::Password);
                EXPECT_EQ(ModalDriver::find<QLineEdit>(w, "Edit5")->echoMode(), QLineEdit::Password);
                EXPECT_EQ(ModalDriver::find<QLineEdit>(w, "MaskEdit1")->text(), QStringLiteral("999"));
                host->setText(longHost);
                // An emptied quota field is taken over as 0.
                ModalDriver::find<QLineEdit>(w, "MaskEdit1")->setText(QString());
                ModalDriver::find<QLineEdit>(w, "Edit2")->setFocus();
                QApplication::processEvents();
                EXPECT_TRUE(ModalDriver::find<QPlainTextEdit>(w, "Memo1")
                                ->toPlainText()
                                .startsWith(QStringLiteral("Geben Sie hier ein Unterverzeichnis ein")));
                ModalDriver::find<QAbstractButton>(w, button)->click();
            });
        EditFtpSettings();
    };

    // Aborting leaves the file alone but not the record, which already carries the edits.
    edit("btnAbort");
    EXPECT_EQ(ReadBytes(settingsFile()), saved);
    EXPECT_EQ(FtpCnfRec.hostName, longHost.left(80)); // in use until the next load
    EXPECT_EQ(FtpCnfRec.quotaMB, 0);

    edit("btnOK");
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpCnfRec.hostName, longHost.left(80));
    EXPECT_EQ(FtpCnfRec.quotaMB, 0);
    // The password was not touched in the dialog and must survive the trip through its masked
    // field.
    EXPECT_EQ(FtpCnfRec.password, fullRecord().password);
}

} // namespace
