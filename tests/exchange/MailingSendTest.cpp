/*
 * Runs SendMailing and the mailing window against a local mail server and compares what arrived
 * with what the user was shown. A test marks addresses, fills MailCnfRec and a MailingInput, sends
 * through serverOf, then looks at the server's messages, the progress texts, the message boxes and
 * the rows of the protocol table. The received content is decoded by Python, so composing is not
 * checked against its own code. MailCnfRec, the marks, the boxes and the protocol outlive a single
 * case, so the loops clear or count what earlier cases left behind.
 */
#include "exchange/mail/MailingSend.h"

#include "exchange/mail/MailSettings.h"
#include "exchange/mail/Mailing.h"
#include "masterdata/AdressToolsFixture.h"
#include "support/LoopIdle.h"
#include "support/MailServerFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

namespace
{

// The message as a mail reader sees it, parsed by Python's email package.
QJsonObject parsedMail(const QByteArray& content)
{
    // policy.default makes the parser return decoded header values and address objects instead of
    // raw encoded words. Attachment data goes out as hex, since JSON cannot carry arbitrary bytes,
    // and header names are lowered so that a lookup does not depend on their spelling. From and To
    // are reduced to their first address.
    const char* script = R"PY(
import email, json, sys
from email import policy
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=policy.default)
out = {"subject": m["Subject"], "headers": [k.lower() for k in m.keys()], "defects": len(m.defects)}
for name in ("From", "To"):
    a = m[name].addresses[0]
    out[name.lower()] = [a.display_name, a.addr_spec]
body = m.get_body(preferencelist=("plain",))
out["body"] = body.get_content().replace("\r\n", "\n")
out["attachments"] = [{"name": p.get_filename(), "type": p.get_content_type(), "data": p.get_payload(decode=True).hex()}
                      for p in m.iter_attachments()]
print(json.dumps(out))
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.waitForStarted();
    python.write(content);
    // The script reads its input to the end, so without closing the channel it would wait until
    // the timeout.
    python.closeWriteChannel();
    python.waitForFinished(kLoopHangMs);
    // If Python fails to start or prints no valid JSON, the result is an empty object, and the
    // callers' checks on its values fail.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Keeps the texts in the order of arrival and passes a status on to onStatus at once, inside the
// running send, which lets a test change something at a known stage.
struct RecordedProgress : MailingProgress {
    QStringList statuses;
    QStringList lines;
    std::function<void(const QString&)> onStatus;
    void status(const QString& text) override
    {
        statuses << text;
        // onStatus is empty in tests that set no callback, and calling an empty std::function
        // throws.
        if (onStatus)
            onStatus(text);
    }
    void addLine(const QString& text) override { lines << text; }
};

} // namespace

class MailingSendTest : public AdressToolsFixture
{
protected:
    void SetUp() override
    {
        AdressToolsFixture::SetUp();
        // Four rows for the recipient check: 1 and 3 are well-formed, 2 has no @, and 4 has blanks
        // around it that must be gone when it is used as a recipient.
        addAdress(1, {{QStringLiteral("A_Email"), QStringLiteral("kunde.eins@example.com")}});
        addAdress(2, {{QStringLiteral("A_Email"), QStringLiteral("kein-at-zeichen.example.com")}});
        addAdress(3, {{QStringLiteral("A_Email"), QStringLiteral("drei@example.com")}});
        addAdress(4, {{QStringLiteral("A_Email"), QStringLiteral(" vier.kunde@example.org ")}});
        adress()->refresh();
        // The record is filled in memory without saving; user and password stay empty, so a test
        // that logs in sets them itself.
        MailCnfRec = TMailCnfRec();
        MailCnfRec.MailHost = QStringLiteral("127.0.0.1");
        MailCnfRec.MailSenderName = QStringLiteral("Müller Gebäudereinigung");
        MailCnfRec.MailSenderAddress = QStringLiteral("info@mueller-hausmeister.de");
    }

    void TearDown() override
    {
        MailCnfRec = TMailCnfRec();
        AdressToolsFixture::TearDown();
    }

    static SmtpConnection serverOf(const MailServerFixture& s)
    {
        // Built from MailCnfRec at the moment of the call, so a test has to change the record
        // first. Port and certificate file are then replaced by those of the test server.
        SmtpConnection c = MailServerConnection(MailCnfRec);
        c.port = s.port();
        c.caFile = s.certificateFile();
        return c;
    }

    // The protocol rows as "address: kind text".
    static QStringList protocolRows()
    {
        Table t(MandantDataPath, QStringLiteral("AdrProto.DB"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            rows << QStringLiteral("%1: %2 %3")
                        .arg(t.fieldByName(QStringLiteral("AP_Adr"))->asInteger())
                        .arg(t.fieldByName(QStringLiteral("AP_Art"))->asInteger())
                        .arg(t.fieldByName(QStringLiteral("AP_Text"))->asString());
        }
        // Sorted so that the comparison does not depend on the order in which the table returns
        // its rows. The sorting is by text, so address 10 would come before 2.
        rows.sort();
        return rows;
    }
};

TEST_F(MailingSendTest, SendsOneMessageWithBlindCopiesAndAnAttachment)
{
    MailServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    setMarks({1, 2, 4});
    // A filter that is active before the send, set to see that the send leaves it in place; text
    // and state are checked at the end.
    adress()->setFilter(QStringLiteral("A_Nr>0"));
    adress()->setFiltered(true);
    const QString attachment = home.file(QStringLiteral("Preisliste März.txt"));
    // The length is given because the data contains a zero byte, at which a plain string would
    // end: 8 bytes up to the line end, 3 binary ones and 6 for the rest make 17.
    const QByteArray attached("Preise\r\n\x00\xff\x80 Ende\n", 17);
    WriteTestFile(attachment, attached);

    MailingInput input;
    // The blanks around the subject are expected to be gone in both the header and the protocol
    // rows.
    input.subject = QStringLiteral("  Rückruf: Termine 2027  ");
    input.salutation = QStringLiteral("alle Kunden");
    input.attachmentLine = attachment + QLatin1Char(',');
    // A line with only a point would end the message early if it were sent as it is.
    input.body = QStringLiteral("Sehr geehrte Damen und Herren,\n.\n") + QString(120, QLatin1Char('x'))
        + QStringLiteral("\nGrüße = Müller ");
    RecordedProgress progress;
    ASSERT_TRUE(SendMailing(input, true, serverOf(server), progress));

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const auto& mail = received.first();
    EXPECT_EQ(mail.from, QStringLiteral("info@mueller-hausmeister.de"));
    // These are the envelope recipients. The sender comes first, then the marked addresses that
    // passed the check: 2 is missing and 4 has lost its blanks.
    EXPECT_EQ(mail.recipients,
        (QStringList{QStringLiteral("info@mueller-hausmeister.de"), QStringLiteral("kunde.eins@example.com"),
            QStringLiteral("vier.kunde@example.org")}));
    // The search is case-sensitive, so the name with a capital K in the To line does not match.
    EXPECT_FALSE(mail.content.contains("kunde")) << "blind copies stay out of the header";

    const QJsonObject m = parsedMail(mail.content);
    // The fallback -1 keeps a missing value, as from a failed parse, from passing as 0 defects.
    EXPECT_EQ(m.value("defects").toInt(-1), 0);
    EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Rückruf: Termine 2027"));
    EXPECT_EQ(m.value("from").toArray(),
        QJsonArray(
            {QStringLiteral("Müller Gebäudereinigung"), QStringLiteral("info@mueller-hausmeister.de")}));
    EXPECT_EQ(m.value("to").toArray(),
        QJsonArray({QStringLiteral("alle Kunden"), QStringLiteral("info@mueller-hausmeister.de")}));
    EXPECT_FALSE(m.value("headers").toArray().contains(QStringLiteral("bcc")));
    EXPECT_EQ(m.value("body").toString(), input.body);
    const QJsonArray attachments = m.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value("name").toString(), QStringLiteral("Preisliste März.txt"));
    EXPECT_EQ(attachments[0].toObject().value("data").toString(), QString::fromLatin1(attached.toHex()));

    // The refused address is reported before the accepted ones are listed, and 4 is shown as it is
    // stored, with its blanks, although the envelope has it trimmed.
    EXPECT_EQ(progress.lines,
        (QStringList{QStringLiteral("FEHLER in Adresse 2"), QStringLiteral("kunde.eins@example.com"),
            QStringLiteral(" vier.kunde@example.org "), QStringLiteral("Versand OK")}));
    EXPECT_EQ(progress.statuses,
        (QStringList{QStringLiteral("Verbinden..."), QStringLiteral("Nachricht senden..."),
            QStringLiteral("Abmelden..."), QStringLiteral("Verbindung beendet.")}));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nachricht wurde versendet")});
    EXPECT_EQ(markedNumbers(), (QList<int>{1, 4}))
        << "the refused address loses its mark, the next one keeps it";
    // Reads as address, kind, text: the 2 after the colon is the kind of entry, and the refused
    // address 2 has no row.
    EXPECT_EQ(protocolRows(),
        (QStringList{
            QStringLiteral("1: 2 Rückruf: Termine 2027"), QStringLiteral("4: 2 Rückruf: Termine 2027")}));
    EXPECT_EQ(adress()->filter(), QStringLiteral("A_Nr>0"));
    EXPECT_TRUE(adress()->isFiltered());
}

// A file picked in the dialog may have a comma in its name: it goes out whole, beside the others.
TEST_F(MailingSendTest, AnAttachmentWithACommaInItsNameIsSentWhole)
{
    MailServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    const QString withComma = home.file(QStringLiteral("Angebot Müller, Hans.pdf"));
    const QString plain = home.file(QStringLiteral("Preisliste.txt"));
    WriteTestFile(withComma, QByteArray("%PDF-1.4 Angebot"));
    WriteTestFile(plain, QByteArray("Preise"));

    MailingInput input;
    input.subject = QStringLiteral("Angebot");
    // Cut at each comma, this line would give three pieces, of which the first two are no files.
    // Both files are written before the send, with different names and contents, so a swapped or
    // divided attachment would show.
    input.attachmentLine = withComma + QLatin1Char(',') + plain + QLatin1Char(',');
    RecordedProgress progress;
    ASSERT_TRUE(SendMailing(input, false, serverOf(server), progress));

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonArray attachments = parsedMail(received.first().content).value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value("name").toString(), QStringLiteral("Angebot Müller, Hans.pdf"));
    EXPECT_EQ(attachments[0].toObject().value("data").toString(),
        QString::fromLatin1(QByteArray("%PDF-1.4 Angebot").toHex()));
    EXPECT_EQ(attachments[1].toObject().value("name").toString(), QStringLiteral("Preisliste.txt"));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nachricht wurde versendet")});
}

TEST_F(MailingSendTest, ProtocolRowsOnlyWhenAskedFor)
{
    MailServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    struct Case {
        QList<int> marks;
        bool note;
        QString subject;
        QStringList recipients; // besides the sender
        QStringList rows;
    };
    // The case that writes a row comes last, because rows stay in the table and protocolRows reads
    // the whole table. An empty subject is noted with a fixed text.
    const Case cases[] = {
        {{}, true, QStringLiteral("Info"), {}, {}}, // nobody marked: the sender alone
        {{3}, false, QStringLiteral("Info"), {QStringLiteral("drei@example.com")}, {}},
        {{3}, true, QString(), {QStringLiteral("drei@example.com")},
            {QStringLiteral("3: 2 Mailing verschickt")}},
    };
    // The server runs through the whole loop and keeps its messages, so their number grows by one
    // per case.
    int sent = 0;
    for (const Case& c : cases) {
        setMarks(c.marks);
        MailingInput input;
        input.subject = c.subject;
        input.body = QStringLiteral("Text");
        RecordedProgress progress;
        ASSERT_TRUE(SendMailing(input, c.note, serverOf(server), progress))
            << progress.lines.join('|').toStdString();
        const auto received = server.messages();
        ASSERT_EQ(received.size(), ++sent);
        EXPECT_EQ(received.last().recipients, QStringList{MailCnfRec.MailSenderAddress} + c.recipients);
        EXPECT_EQ(protocolRows(), c.rows);
        EXPECT_EQ(progress.lines, c.recipients + QStringList{QStringLiteral("Versand OK")});
    }
}

TEST_F(MailingSendTest, EncryptsWhenOfferedAndLogsInWithoutShowingThePassword)
{
    struct Case {
        const char* what;
        MailServerFixture::Options server;
        bool tlsRequired;
        bool login;
        bool rightPassword;
        bool listening;
        bool sent;
        bool encrypted;
    };
    // Three rows fail for different reasons: encryption required but not offered, a wrong
    // password, and no server at the port. They must look alike in the box and the statuses, and
    // leave one progress line.
    const Case cases[] = {
        {"STARTTLS offered", {true, false}, false, false, true, true, true, true},
        {"STARTTLS and login", {true, true}, false, true, true, true, true, true},
        {"plain server", {false, false}, false, false, true, true, true, false},
        {"plain server, encryption required", {false, false}, true, false, true, true, false, false},
        {"wrong password", {true, true}, false, true, false, true, false, false},
        {"nobody listening", {false, false}, false, false, true, false, false, false},
    };
    setMarks({1});
    for (const Case& c : cases) {
        // A new server per case, so that its message list starts empty.
        MailServerFixture server(c.server);
        ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
        // These values have to be set before serverOf below builds the connection from the record.
        MailCnfRec.MailAuth = c.login;
        MailCnfRec.MailTlsRequired = c.tlsRequired;
        MailCnfRec.MailUser = server.user();
        MailCnfRec.MailPassword = c.rightPassword ? server.password() : QStringLiteral("Falsch-Geheim-42");
        SmtpConnection connection = serverOf(server);
        // The connection goes to a port other than the server's; the server itself keeps running,
        // so its empty message list can still be checked.
        if (!c.listening)
            connection.port = 1;
        boxes->clear();
        MailingInput input;
        input.subject = QStringLiteral("Info");
        RecordedProgress progress;

        EXPECT_EQ(SendMailing(input, false, connection, progress), c.sent) << c.what;
        const auto received = server.messages();
        ASSERT_EQ(received.size(), c.sent ? 1 : 0) << c.what;
        if (c.sent) {
            EXPECT_EQ(received.first().tls, c.encrypted) << c.what;
            EXPECT_EQ(received.first().user, c.login ? server.user() : QString()) << c.what;
            EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nachricht wurde versendet")}) << c.what;
        } else {
            EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Verbindungsversuch ist fehlgeschlagen")})
                << c.what;
            // A refused login also ends at this status: logging in belongs to connecting, before
            // the message is sent.
            EXPECT_EQ(progress.statuses, QStringList{QStringLiteral("Verbinden...")}) << c.what;
            ASSERT_EQ(progress.lines.size(), 1) << c.what;
        }
        // Progress lines and boxes are searched together, because the password must not reach the
        // screen through either, not even after a failed login.
        const QString shown = progress.lines.join(QLatin1Char('\n')) + boxes->texts().join(QLatin1Char('\n'));
        EXPECT_FALSE(shown.contains(MailCnfRec.MailPassword)) << c.what;
    }
}

TEST_F(MailingSendTest, TheLoginGoesUnencryptedOnlyWhereTheUserAllowedIt)
{
    MailServerFixture::Options plain;
    plain.login = true;
    plain.plainLogin = true; // offers AUTH but no STARTTLS
    MailServerFixture server(plain);
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    setMarks({1});
    MailCnfRec.MailAuth = true;
    MailCnfRec.MailUser = server.user();
    MailCnfRec.MailPassword = server.password();
    MailingInput input;
    input.subject = QStringLiteral("Info");

    RecordedProgress refused;
    // The permission is still off here, so the send has to stop before the login.
    EXPECT_FALSE(SendMailing(input, false, serverOf(server), refused));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Verbindungsversuch ist fehlgeschlagen")});
    EXPECT_EQ(refused.lines,
        QStringList{QStringLiteral(
            "Der Mail-Server 127.0.0.1 bietet keine verschlüsselte Verbindung an.\nDas Passwort wird nicht "
            "unverschlüsselt gesendet. Wenn Sie das trotzdem wollen, schalten Sie unter \"Mail-Zugang "
            "einrichten\" die Einstellung \"Unverschlüsselte Anmeldung erlauben\" ein.")});
    // Checked at the server, where a login attempt would be seen even if no message followed.
    EXPECT_EQ(server.loginsSeen(), QStringList());
    EXPECT_TRUE(server.messages().isEmpty());

    MailCnfRec.MailPlainLoginAllowed = true;
    boxes->clear();
    RecordedProgress allowed;
    // serverOf is called anew to carry the changed permission into the connection.
    EXPECT_TRUE(SendMailing(input, false, serverOf(server), allowed));
    EXPECT_EQ(server.loginsSeen(), QStringList{QStringLiteral("plain")});
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages().first().user, server.user());
}

// The protocol held by another workstation: found before the send, nothing leaves and nothing is
// written; taken only while the message goes out, the message counts as sent and one box says
// that it could not be noted.
TEST_F(MailingSendTest, AProtocolThatCannotBeWrittenIsToldInOneBoxAndNeverHalfDone)
{
    MailServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    struct Case {
        const char* what;
        const char* lockedAt; // the status at which the other workstation takes the protocol
        bool sent;
        QList<int> marksAfter;
        QString toldFirst;
    };
    // With the protocol held in advance, the send stops without a message and the marks stay {1,
    // 2}. With the lock taken at the second status, the send goes through: address 2, which has no
    // @, has been refused and unmarked, which leaves {1}.
    const Case cases[] = {
        {"held before the send", "Verbinden...", false, {1, 2},
            QStringLiteral("Versand konnte nicht durchgeführt werden\r")},
        {"taken while sending", "Nachricht senden...", true, {1},
            QStringLiteral("Nachricht wurde versendet\r\rDer Versand konnte nicht in den Adress-Protokollen "
                           "notiert werden:\r")},
    };
    OtherSession bernd;
    int sent = 0;
    for (const Case& c : cases) {
        setMarks({1, 2});
        boxes->clear();
        MailingInput input;
        input.subject = QStringLiteral("Info");
        // Guards against locking twice: in the first case the lock is taken before the send, and
        // the callback must not take it again if the same status is reported.
        bool held = false;
        const auto hold = [&] {
            bernd.locks.lockTable(MandantDataPath, QStringLiteral("AdrProto"), false);
            held = true;
        };
        if (c.lockedAt == QLatin1String("Verbinden..."))
            hold();
        RecordedProgress progress;
        progress.onStatus = [&](const QString& status) {
            if (status == QLatin1String(c.lockedAt) && !held)
                hold();
        };
        EXPECT_EQ(SendMailing(input, true, serverOf(server), progress), c.sent) << c.what;
        sent += c.sent ? 1 : 0;
        EXPECT_EQ(server.messages().size(), sent) << c.what;
        ASSERT_EQ(boxes->count(), 1) << c.what << ": " << boxes->texts().join('|').toStdString();
        EXPECT_EQ(boxes->last().kind, MessageKind::Error) << c.what;
        EXPECT_TRUE(boxes->last().text.startsWith(c.toldFirst)) << boxes->last().text.toStdString();
        // The cause, without the table's name.
        EXPECT_TRUE(boxes->last().text.endsWith(QStringLiteral("von einem anderen Benutzer gesperrt. Bitte "
                                                               "versuchen Sie es später erneut.")))
            << boxes->last().text.toStdString();
        // Released before the table is read and before the next case starts.
        if (held)
            bernd.locks.unlockTable(MandantDataPath, QStringLiteral("AdrProto"), false);
        // Empty in both cases: even the message that was sent leaves no row.
        EXPECT_TRUE(protocolRows().isEmpty()) << c.what;
        EXPECT_EQ(markedNumbers(), c.marksAfter) << c.what;
    }
}

TEST_F(MailingSendTest, TheWindowSendsOnceAndNotesTheSendOnlyWhenAskedTo)
{
    MailServerFixture server;
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    ASSERT_TRUE(SaveMailSettings());
    setMarks({1});
    struct Case {
        MessageAnswer answer;
        QStringList rows;
    };
    // No comes first, since a row written by Yes would remain for the next case.
    const Case cases[] = {
        {MessageAnswer::No, {}},
        {MessageAnswer::Yes, {QStringLiteral("1: 2 Info")}},
    };
    for (const Case& c : cases) {
        // A new window per case, because the send button stays disabled after a successful send.
        TF_Mailing window;
        // Replaces the window's own connection, so that its send reaches the test server's port
        // with its certificate. The passed record is ignored, as serverOf reads MailCnfRec.
        window.serverFor = [&](const TMailCnfRec&) { return serverOf(server); };
        window.refreshSettings(false);
        window.EditBetreff->setText(QStringLiteral("Info"));
        boxes->clear();
        // Prepared for the first box, the question about noting the send; the two boxes after it
        // get no answer from here.
        boxes->enqueue(c.answer);
        window.btnSenden->click();
        EXPECT_EQ(boxes->texts(),
            (QStringList{QStringLiteral("Versand notieren?"),
                QStringLiteral(
                    "Wenn Ihre Internet-Verbindung nicht automatisch gestartet\rwird, müssen Sie sie jetzt "
                    "manuell aktivieren!"),
                QStringLiteral("Nachricht wurde versendet")}));
        EXPECT_FALSE(window.btnSenden->isEnabled());
        ASSERT_EQ(window.ListSend->count(), 2);
        EXPECT_EQ(window.ListSend->item(0)->text(), QStringLiteral("kunde.eins@example.com"));
        EXPECT_EQ(protocolRows(), c.rows);
    }
    EXPECT_EQ(server.messages().size(), 2);
}
