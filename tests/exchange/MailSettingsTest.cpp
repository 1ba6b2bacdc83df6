/*
 * Saves, loads and edits the mail settings and checks them on three levels: the file on disk, the
 * plain record from EncodeMailCnfRec, and the global MailCnfRec. The tests fill MailCnfRec, save
 * it and load it back, so the same global is both source and target. The dialog tests open the
 * modal window and drive it through a ModalScript that has to exist before EditMailSettings is
 * called.
 */
#include "MailSettingsFixture.h"
#include "exchange/mail/DefMail.h"
#include "exchange/mail/MailingSend.h"
#include "support/ModalScript.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>

using MailSettingsTest = MailSettingsFixture;

TEST_F(MailSettingsTest, RecordRoundTripsScrambledAndReadableByTheOwnerOnly)
{
    MailCnfRec = fullRecord();
    ASSERT_TRUE(SaveMailSettings());

    const QByteArray bytes = ReadTestFile(settingsFile());
    EXPECT_EQ(bytes.size(), 408);
    // The search uses the single byte 0xDF for ß, as the plain record holds it; a UTF-8 spelling
    // would be absent even from an unscrambled file.
    EXPECT_FALSE(bytes.contains("Pa\xdfwort"));
    EXPECT_FALSE(bytes.contains("hausmeister"));
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &info), 0);
    // st_mode also carries the file type, so the mask leaves just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Emptied first, so that the equality below can come from the file alone.
    MailCnfRec = TMailCnfRec();
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_EQ(MailCnfRec, fullRecord());
    EXPECT_TRUE(IsMailConfigured());

    // The plain record: length-prefixed texts at their offsets, the flags at 386 and 407.
    const QByteArray plain = EncodeMailCnfRec(fullRecord());
    EXPECT_EQ(plain.left(41), QByteArray(41, '\0'));
    // 0x1a is 26, the length of the whole host name; the eight bytes compared are that length and
    // the first seven characters, with ü as 0xFC.
    EXPECT_EQ(plain.mid(41, 8), QByteArray("\x1asmtp.m\xfc"));
    EXPECT_EQ(plain.mid(284, 6), QByteArray("\x1binfo@"));
    // 0x0a counts the ten characters of the password. The literal is split after \x80 because the
    // digits 4 and 2 would otherwise be read as part of the hex escape.
    EXPECT_EQ(plain.mid(365, 12),
        QByteArray("\x0aPa\xdfwort\x80"
                   "42\0",
            12));
    EXPECT_EQ(quint8(plain[386]), 1);
    EXPECT_EQ(quint8(plain[407]), 1);
}

TEST_F(MailSettingsTest, PasswordIsStoredCutToTwentyCharacters)
{
    MailCnfRec = fullRecord();
    // 23 characters. The field at 365 has a length byte and 20 characters, which ends right before
    // the flag at 386, so XYZ is lost.
    MailCnfRec.MailPassword = QStringLiteral("abcdefghij0123456789XYZ");
    ASSERT_TRUE(SaveMailSettings());
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_EQ(MailCnfRec.MailPassword, QStringLiteral("abcdefghij0123456789"));
}

TEST_F(MailSettingsTest, MissingFileIsCreatedEmptyAndShortFileLoadsNothing)
{
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_EQ(MailCnfRec, TMailCnfRec());
    EXPECT_FALSE(IsMailConfigured());
    EXPECT_EQ(ReadTestFile(settingsFile()).size(), 408);

    MailCnfRec = fullRecord();
    ASSERT_TRUE(SaveMailSettings());
    ASSERT_TRUE(LoadMailSettings());
    ASSERT_TRUE(IsMailConfigured());

    // A damaged file: nothing of the old settings stays in use.
    WriteTestFile(settingsFile(), ReadTestFile(settingsFile()).left(407));
    // One byte short of 408 is enough to refuse the file, and the complete settings loaded above
    // must be gone from memory.
    EXPECT_FALSE(LoadMailSettings());
    EXPECT_EQ(MailCnfRec, TMailCnfRec());
    EXPECT_FALSE(IsMailConfigured());
}

TEST_F(MailSettingsTest, CompletenessAfterSavingAndAfterLoading)
{
    struct Case {
        const char* what;
        bool host, senderName, user, password, auth;
        bool afterSave, afterLoad;
    };
    // After saving, the rows expect host, sender name, user and password, even without a login.
    // After loading, user and password count only where the login is asked for, so the first row
    // turns from incomplete to complete.
    const Case cases[] = {
        {"host and name, no login", true, true, false, false, false, false, true},
        {"login asked for and given", true, true, true, true, true, true, true},
        {"login given, not asked for", true, true, true, true, false, true, true},
        {"login asked for, no password", true, true, true, false, true, false, false},
        {"no host", false, true, true, true, false, false, false},
        {"no sender name", true, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        TMailCnfRec r;
        r.MailHost = c.host ? QStringLiteral("smtp.firma.de") : QString();
        r.MailSenderName = c.senderName ? QStringLiteral("Firma") : QString();
        r.MailSenderAddress = QStringLiteral("info@firma.de");
        r.MailUser = c.user ? QStringLiteral("info") : QString();
        r.MailPassword = c.password ? QStringLiteral("geheim") : QString();
        r.MailAuth = c.auth;
        MailCnfRec = r;
        ASSERT_TRUE(SaveMailSettings()) << c.what;
        EXPECT_EQ(IsMailConfigured(), c.afterSave) << c.what;
        ASSERT_TRUE(LoadMailSettings()) << c.what;
        EXPECT_EQ(IsMailConfigured(), c.afterLoad) << c.what;
    }
}

TEST_F(MailSettingsTest, DialogEditsTheRecordAndOnlyOkWritesTheFile)
{
    MailCnfRec = fullRecord();
    ASSERT_TRUE(SaveMailSettings());
    const QByteArray saved = ReadTestFile(settingsFile());
    const QString longHost = QString(90, QLatin1Char('h'));

    // EditMailSettings does not return until the window closes, so the script is set up before the
    // call and ends by clicking the given button. remaining() being 0 proves that the step ran;
    // otherwise its checks would be skipped unnoticed.
    auto edit = [&](const char* button) {
        ModalScript script({[&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Mail-Zugang einrichten"));
            auto* host = w->findChild<QLineEdit*>(QStringLiteral("MailHost"));
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("MailPassword"));
            ASSERT_TRUE(host && password);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            EXPECT_EQ(password->text(), fullRecord().MailPassword);
            host->setText(longHost);
            w->findChild<QCheckBox*>(QStringLiteral("MailAuth"))->setChecked(false);
            // The hint in Memo1 follows the focus, and the events have to be processed before it
            // is read.
            password->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                            ->toPlainText()
                            .startsWith(QStringLiteral("Geben Sie hier das Passwort ein")));
            w->findChild<QAbstractButton*>(QLatin1String(button))->click();
        }});
        EditMailSettings();
        EXPECT_EQ(script.remaining(), 0);
    };

    edit("btnAbort");
    EXPECT_EQ(ReadTestFile(settingsFile()), saved);
    EXPECT_EQ(MailCnfRec.MailHost, longHost.left(80)); // in use until the next load
    EXPECT_FALSE(MailCnfRec.MailAuth);

    edit("btnOK");
    // Loading replaces the record in memory, so the checks after it see what the OK button wrote.
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_EQ(MailCnfRec.MailHost, longHost.left(80));
    EXPECT_FALSE(MailCnfRec.MailAuth);
    EXPECT_EQ(MailCnfRec.MailPassword, fullRecord().MailPassword);
}

TEST_F(MailSettingsTest, UnencryptedLoginIsOffUntilTheUserTicksItsBox)
{
    // Files of earlier versions hold 0 in the reserved bytes.
    MailCnfRec = fullRecord();
    ASSERT_TRUE(SaveMailSettings());
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_FALSE(MailCnfRec.MailPlainLoginAllowed);
    EXPECT_FALSE(MailServerConnection(MailCnfRec).plainLoginAllowed);

    ModalScript script({[](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>(QStringLiteral("MailPlainLoginAllowed"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Unverschlüsselte Anmeldung erlauben"));
        EXPECT_FALSE(box->isChecked());
        // Goes through the box's mouse handling, so a disabled box would stay unticked, which
        // setChecked would hide.
        QTest::mouseClick(box, Qt::LeftButton);
        w->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
    }});
    EditMailSettings();
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_TRUE(LoadMailSettings());
    EXPECT_TRUE(MailCnfRec.MailPlainLoginAllowed);
    EXPECT_TRUE(MailServerConnection(MailCnfRec).plainLoginAllowed);
    const QByteArray plain = EncodeMailCnfRec(MailCnfRec);
    EXPECT_EQ(quint8(plain[387]), 1);
    // The 19 bytes from 388 to 406 lie between this flag and the one at 407 and stay 0.
    EXPECT_EQ(plain.mid(388, 19), QByteArray(19, '\0'));
}
