// Two workstations import into the address table at once: the second is refused at its start,
// so the table always holds what the imports give one after the other.
#include "ExchangeFixture.h"
#include "exchange/commands/ExchangeCommands.h"
#include "exchange/imports/ImportRun.h"
#include "platform/ui/messages/MessageBackend.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"
#include "support/WorkstationPeer.h"

#include <iostream>
#include <string>

namespace
{

constexpr int kRows = 300;

const QByteArray kAdressImp = "1:A_Nr=Nr\r\n2:A_Name1=Name\r\n";

// An address file with the numbers 1..kRows, every name starting with `who`.
QByteArray AdressFile(const char* who)
{
    QByteArray bytes = "Nr;Name\r\n";
    for (int nr = 1; nr <= kRows; ++nr)
        bytes += QByteArray::number(nr) + ';' + who + ' ' + QByteArray::number(nr) + "\r\n";
    return bytes;
}

// Answers every box (the merge question with "Ja", any other with "Nein") and keeps the texts; `onQuestion`
// runs while the merge question waits for its answer, which is where a run holds its table and has written
// nothing.
class RaceBoxes : public MessageBackend
{
public:
    std::function<void()> onQuestion;
    QStringList texts;

    MessageAnswer show(const MessageRequest& request) override
    {
        texts.append(request.text);
        if (request.buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (!request.text.startsWith(QStringLiteral("Es wurden ")))
            return MessageAnswer::No; // no backup before the import
        if (onQuestion)
            std::exchange(onQuestion, {})();
        return MessageAnswer::Yes;
    }
};

struct ScopedBackend {
    explicit ScopedBackend(std::shared_ptr<MessageBackend> backend)
        : previous(InstallMessageBackend(std::move(backend)))
    {
    }
    ~ScopedBackend() { InstallMessageBackend(previous); }
    std::shared_ptr<MessageBackend> previous;
};

// "import <file> [wait]": the peer's import of the file into its address table; with "wait" it
// says "PEER ASKED" at its merge question and goes on when the next line comes. Answers with
// the number of merged rows and the texts of its boxes other than that question.
QString RunPeerImport(TDataModule1& dm, const QStringList& args)
{
    auto boxes = std::make_shared<RaceBoxes>();
    if (args.value(2) == QLatin1String("wait")) {
        boxes->onQuestion = [] {
            std::cout << "PEER ASKED" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        };
    }
    ScopedBackend scope(boxes);
    dm.SetImportMode(true);
    ImportRun run(*dm.TabAdress, MandantImexPath + "Adress.imp", MandantImexPath + args.value(1), "A_Nr");
    run.run();
    dm.SetImportMode(false);
    QStringList others;
    for (const QString& text : std::as_const(boxes->texts))
        if (!text.startsWith(QStringLiteral("Es wurden ")))
            others.append(QString(text).replace(u'\r', u'/'));
    return QStringLiteral(" %1|%2").arg(run.merged()).arg(others.join(QLatin1Char('|')));
}

} // namespace

// The second workstation of the races below.
TEST(ImportRacePeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the import race";
    ServeWorkstation(RunPeerImport);
}

class ImportRaceTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        writeBytes(imex("Adress.imp"), kAdressImp);
        writeBytes(imex("Peer.asc"), AdressFile("Bernd"));
        writeBytes(imex("Adress.asc"), AdressFile("Ich"));
    }

    // Every address has the number and name one of the files gives it: no row of the other file.
    void expectAddressesOf(const char* who)
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB"));
        t.open();
        EXPECT_EQ(t.recordCount(), kRows);
        int foreign = 0;
        for (t.first(); !t.eof(); t.next())
            foreign += t.fieldByName("A_Name1")->asString()
                != QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(t.fieldByName("A_Nr")->asInteger());
        EXPECT_EQ(foreign, 0) << who;
    }

    ImportRun importHere()
    {
        dm().SetImportMode(true);
        ImportRun run(*dm().TabAdress, imex("Adress.imp"), imex("Adress.asc"), "A_Nr");
        run.run();
        dm().SetImportMode(false);
        return run;
    }

    static QString refusal(const char* who)
    {
        return QStringLiteral("Der Benutzer %1 importiert gerade Daten in diese Tabelle.\rBitte starten Sie "
                              "den Import erneut, wenn sein Import beendet ist.")
            .arg(QLatin1String(who));
    }
};

TEST_F(ImportRaceTest, TheSecondImportOfATableIsRefusedAtItsStart)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    WorkstationPeer peer(home.path(), QStringLiteral("ImportRacePeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");

    // The other workstation's import waits at its question: this one is refused before any
    // question, from the menu as from the run, and writes nothing.
    ASSERT_EQ(peer.ask("import Peer.asc wait"), "ASKED");
    {
        auto boxes = std::make_shared<RaceBoxes>();
        ScopedBackend scope(boxes);
        ClearMenuActions();
        RegisterExchangeCommands();
        {
            ModalScript script{CloseWhenDone}; // the progress window, should the import start
            MenuAction(QStringLiteral("AdressenASCII1Click"))();
        }
        ClearMenuActions();
        EXPECT_EQ(boxes->texts, QStringList{refusal("Bernd")});
        boxes->texts.clear();
        const ImportRun refused = importHere();
        EXPECT_EQ(refused.status(), "ist fehlgeschlagen");
        EXPECT_EQ(boxes->texts, QStringList{refusal("Bernd")});
    }
    EXPECT_EQ(rowCount("Adress.DB"), 0);
    EXPECT_EQ(peer.ask("go"), QStringLiteral("OK %1|").arg(kRows));
    expectAddressesOf("Bernd");

    // Now this one imports while the other one tries: the other is refused, and this file's
    // names replace the other's under the same numbers.
    auto boxes = std::make_shared<RaceBoxes>();
    QString peerAnswer;
    boxes->onQuestion = [&] { peerAnswer = peer.ask("import Peer.asc"); };
    ScopedBackend scope(boxes);
    const ImportRun run = importHere();
    EXPECT_EQ(peerAnswer, "OK 0|" + QString(refusal("ich")).replace(u'\r', u'/'));
    EXPECT_EQ(run.merged(), kRows);
    EXPECT_EQ(boxes->texts.size(), 1) << boxes->texts.join(u'|').toStdString(); // the question only
    expectAddressesOf("Ich");
    SessionRegistry::instance().stop();
}
