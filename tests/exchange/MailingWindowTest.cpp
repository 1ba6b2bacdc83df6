/*
 * Opens the mailing window and checks what it shows, what it refuses to send, and how a text file
 * and attachments get into its fields. Nothing is sent here: the refused cases must end in a
 * single message box, before the question about noting the send. Where settings matter, a test
 * saves a record first and then calls show() or refreshSettings().
 */
#include "MailSettingsFixture.h"
#include "exchange/mail/Mailing.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

class MailingWindowTest : public MailSettingsFixture
{
protected:
    static TMailCnfRec completeRecord()
    {
        TMailCnfRec r;
        r.MailHost = QStringLiteral("smtp.firma.de");
        r.MailSenderName = QStringLiteral("Firma");
        r.MailSenderAddress = QStringLiteral("max.muster@firma.de");
        r.MailUser = QStringLiteral("max");
        r.MailPassword = QStringLiteral("geheim");
        return r;
    }
    // A failed assertion ends this helper alone; the calling test would go on.
    void save(const TMailCnfRec& r)
    {
        MailCnfRec = r;
        ASSERT_TRUE(SaveMailSettings());
    }
};

TEST_F(MailingWindowTest, OpeningShowsTheSettingsAndAsksForThemWhenIncomplete)
{
    TMailCnfRec r = completeRecord();
    r.MailHost.clear();
    save(r);
    TF_Mailing window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Sie müssen zuerst Ihren Mail-Verand einrichten!")});
    EXPECT_EQ(window.focusWidget(), window.btnSetup);
    // Eight stars for a password of six characters, so the display does not tell its length.
    EXPECT_EQ(window.LbPassword->text(), QStringLiteral("********"));
    EXPECT_EQ(window.LbSenderAddress->text(), r.MailSenderAddress);
    EXPECT_TRUE(window.LbAuth->isHidden());
    EXPECT_EQ(window.EditAnrede->text(), QStringLiteral("alle Kunden"));

    boxes->clear();
    r.MailHost = QStringLiteral("smtp.firma.de");
    r.MailAuth = true;
    save(r);
    // The host was the missing value; with it filled in, refreshing must raise no box.
    window.refreshSettings(true);
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_FALSE(window.LbAuth->isHidden());
}

TEST_F(MailingWindowTest, SendRefusesAnIncompleteMailingBeforeAskingAnything)
{
    struct Case {
        const char* what;
        bool complete;
        QString sender;
        QString subject, attachments, body;
        QString error;
    };
    const QString empty
        = QStringLiteral("Sie haben keine Mitteilung, keinen Betreff\rund keinen Email-Anhang angegeben!");
    // Blanks count as empty in the second row. The third has a body, so it gets past that check
    // and fails at the sender, whose domain has no dot.
    const Case cases[] = {
        {"settings incomplete", false, QStringLiteral("info@firma.de"), QStringLiteral("Info"), {}, {},
            QStringLiteral("Sie müssen zuerst Ihren Mail-Verand einrichten!")},
        {"nothing to send", true, QStringLiteral("info@firma.de"), QStringLiteral("  "), QStringLiteral(" "),
            {}, empty},
        {"bad sender", true, QStringLiteral("info@firma"), {}, {}, QStringLiteral("Text"),
            QStringLiteral("Ungültige Absenderadresse!")},
    };
    for (const Case& c : cases) {
        TMailCnfRec r = completeRecord();
        r.MailSenderAddress = c.sender;
        if (!c.complete)
            r.MailSenderName.clear();
        save(r);
        TF_Mailing window;
        window.refreshSettings(false);
        boxes->clear();
        window.EditBetreff->setText(c.subject);
        window.EditAnhaenge->setText(c.attachments);
        window.MemoText->setPlainText(c.body);
        window.btnSenden->click();
        // Comparing the whole list proves that no further box or question followed.
        EXPECT_EQ(boxes->texts(), QStringList{c.error}) << c.what;
        EXPECT_TRUE(window.btnSenden->isEnabled()) << c.what;
    }
}

TEST_F(MailingWindowTest, MailTextFileFillsTheMessageAndAttachmentsEndInAComma)
{
    TF_Mailing window;
    const QString file = home.file(QStringLiteral("Text.txt"));
    // The literal is cut after \xdf, because the e that follows is a hex digit and would be taken
    // into the escape.
    WriteTestFile(file,
        "Gr\xfc\xdf"
        "e\r\naus M\xfcnchen"); // Windows-1252
    window.loadMailText(file);
    EXPECT_EQ(window.EditMailtext->text(), file);
    EXPECT_EQ(window.MemoText->toPlainText(), QStringLiteral("Grüße\naus München"));

    window.setAttachments({QStringLiteral("/a/x.txt"), QStringLiteral("/b/y.pdf")});
    // The last path gets a comma too, as MailAttachmentPaths drops a path without one.
    EXPECT_EQ(window.EditAnhaenge->text(), QStringLiteral("/a/x.txt,/b/y.pdf,"));
}
