// Number ranges: masks, counters shared by several programs, free numbers and renumbering.
#include "DocFixture.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/documents/Nummern.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace
{

// Checks document numbers from the mask up to two programs drawing at once. A counter in the
// company row supplies a value, the mask turns it into text, and the search for a free number
// repeats this past numbers already in use. The tests set counters and masks in that row and read
// them back to see what was consumed or returned. For the last test the binary starts itself
// again; this environment variable carries the directories and tells the second process its role.
constexpr const char* PeerEnv = "VERIMO_DOCNUMBER_PEER";
// Drawn by either program: 400 in all, which takes a counter starting at 1 to 401.
constexpr int NumbersPerProgram = 200;

} // namespace

TEST(DocNumberMask, FormatAndParse)
{
    // `parsed` is what comes back from `text`, not always `number`: 123 in "AR00" prints as "AR23"
    // and parses as 23.
    struct Case {
        const char* mask;
        qint64 number;
        int year;
        int month;
        const char* text;
        int parsed;
    };
    // A "0" run pads with zeros and a "#" run with blanks; "jj", "jjjj" and "mm" take year and
    // month, and "*" prints blank. An empty mask gives five digits, so 42 becomes "00042".
    const Case cases[] = {
        {"AR0000", 1, 2024, 1, "AR0001", 1}, {"AR0000", 42, 2024, 1, "AR0042", 42},
        {"AR-jj-mm-000", 5, 2024, 3, "AR-24-03-005", 5}, {"AR-jjjj/0000", 17, 2024, 3, "AR-2024/0017", 17},
        {"AR-jj/0000", 17, 2024, 3, "AR-24/0017", 17}, {"RE####", 17, 2024, 1, "RE  17", 17},
        {"###", 7, 2024, 1, "  7", 7},
        {"#### 0000", 42, 2024, 1, "  42 0042", 42}, // both runs; parsing reads the "#" run
        {"", 42, 2024, 1, "00042", 42}, {"AR*0000", 3, 2024, 1, "AR 0003", 3},
        {"R0#j", 5, 2024, 1, "R55 ", 5}, // a single "j" is no year run and prints blank
        {"AR00", 123, 2024, 1, "AR23", 23}, // too long for its run: cut, never longer than the mask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const QString mask = QString::fromLatin1(c.mask);
        const QString text = FormatNumberWithMask(mask, c.number, c.year, c.month);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // The empty mask is left out because its text has five digits, not the mask's length of 0.
        if (!mask.isEmpty()) {
            EXPECT_EQ(text.size(), mask.size());
        }
        EXPECT_EQ(ParseNumberWithMask(mask, text), c.parsed);
    }
    // Without a "0" or "#" run there is no number to read; the 24 is the year and doesn't count.
    EXPECT_EQ(ParseNumberWithMask(QStringLiteral("AR-jj"), QStringLiteral("AR-24")), 0);
    EXPECT_EQ(ParseNumberWithMask(QString(), QStringLiteral("x")), 0);

    // Positions count from 1, and the whole run is measured even when the pattern is shorter: "jj"
    // finds the four "j" starting at 4. Position 0 means not found.
    int pos = 0, len = 0;
    FindMaskRun(QStringLiteral("AR-jjjj/000"), QStringLiteral("jj"), pos, len);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(len, 4);
    FindMaskRun(QStringLiteral("AR"), QStringLiteral("#"), pos, len);
    EXPECT_EQ(pos, 0);

    // Four digits hold up to 9999. With both runs present the "#" run decides, as in parsing,
    // hence 99 and not 999. A mask without a run holds nothing (0), while an empty mask is told
    // apart by -1.
    EXPECT_EQ(MaskNumberCapacity(QStringLiteral("AR0000")), 9999);
    EXPECT_EQ(MaskNumberCapacity(QStringLiteral("RE## 000")), 99);
    EXPECT_EQ(MaskNumberCapacity(QStringLiteral("AR")), 0);
    EXPECT_EQ(MaskNumberCapacity(QString()), -1);
}

using DocNumbers = DocFixture;

TEST_F(DocNumbers, DraftNumbersOnlyForInvoices)
{
    // A draft gets "*" and at least six digits; a longer number is kept whole, not cut as in a
    // mask. Other kinds ignore the draft flag.
    EXPECT_EQ(FormatDocNumberOrDraft(NrKindRechnung, 815, 2024, 1, true), QStringLiteral("*000815"));
    EXPECT_EQ(FormatDocNumberOrDraft(NrKindRechnung, 1234567, 2024, 1, true), QStringLiteral("*1234567"));
    EXPECT_EQ(FormatDocNumberOrDraft(NrKindGutschrift, 815, 2024, 1, true), QStringLiteral("GS0815"));
    EXPECT_EQ(FormatDocNumberOrDraft(NrKindRechnung, 815, 2024, 1, false), QStringLiteral("AR0815"));
    // Kinds outside the ranges print with the invoice mask.
    EXPECT_EQ(FormatDocNumber(9, 3, 2024, 1), QStringLiteral("AR0003"));
    EXPECT_EQ(ParseDocNumber(NrKindAngebot, QStringLiteral("AN0012")), 12);
}

TEST_F(DocNumbers, CountersHandOutAndTakeBack)
{
    struct Case {
        int code;
        const char* field;
    };
    const Case cases[]
        = {{CounterAngebot, "F_NextNr02"}, {CounterAuftrag, "F_NextNr03"}, {CounterRechnung, "F_NextNrRg"},
            {CounterGutschrift, "F_NextNr06"}, {CounterLieferschein, "F_NextNr04"},
            {CounterBestellung, "F_NextNr07"}, {CounterEingangsRechnung, "F_NextNr05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        // Starts at 7: taking hands out the stored value and leaves 8, returning puts back 7.
        setCompany({{field, 7}});
        EXPECT_EQ(TakeNextNumber(c.code), 7);
        EXPECT_EQ(companyValue(field).toInt(), 8);
        ReturnNumber(c.code);
        EXPECT_EQ(companyValue(field).toInt(), 7);
    }

    setCompany({{"F_NextNrRg", -5}});
    EXPECT_EQ(TakeNextRechNr(), 0) << "a negative counter counts as 0";
    EXPECT_EQ(companyValue("F_NextNrRg").toInt(), 1);

    // An empty field counts as 0 too, so 0 is handed out and 1 stored.
    setCompany({{"F_NextNrRg", QVariant()}});
    EXPECT_EQ(TakeNextRechNr(), 0);
    EXPECT_EQ(companyValue("F_NextNrRg").toInt(), 1);

    setCompany({{"F_NextNr02", 0}});
    ReturnAngebotNr();
    EXPECT_EQ(companyValue("F_NextNr02").toInt(), 0) << "never below 0";

    // Code 5 names no counter.
    EXPECT_EQ(TakeNextNumber(5), 0);
    ReturnNumber(5);
}

TEST_F(DocNumbers, NextFreeNumberSkipsUsedOnes)
{
    // Mask "AR0000", counter 1: the first invoice number is AR0001 and the counter becomes 2.
    EXPECT_EQ(NextFreeDocNumber(NrKindRechnung, 2024, 1), 1);
    EXPECT_EQ(companyValue("F_NextNrRg").toInt(), 2);

    // A quotation number in use is passed over and stays consumed.
    addRowTo("TuloDB", "Angkopf", {{"R_ID", 1}, {"R_Nr", "AN0001"}});
    // The counter offers 1, AN0001 is taken, so 2 is handed out and 3 stored. The skipped 1 isn't
    // given back.
    EXPECT_EQ(NextFreeDocNumber(NrKindAngebot, 2024, 1), 2);
    EXPECT_EQ(companyValue("F_NextNr02").toInt(), 3);

    // Invoices, credit notes and incoming invoices also look at the outgoing-invoice list, each
    // under its own record kind.
    addRowTo("TuloDB", "RAListe", {{"R_ID", 1}, {"R_Nr", "AR0002"}, {"R_Satzart", 0}});
    addRowTo("TuloDB", "RAListe", {{"R_ID", 2}, {"R_Nr", "GS0001"}, {"R_Satzart", 0}});
    addRowTo("TuloDB", "RAListe", {{"R_ID", 3}, {"R_Nr", "ER0001"}, {"R_Satzart", 3}});
    // The counter is at 2 after the first call, and AR0002 is listed under kind 0, so the answer
    // is 3.
    EXPECT_EQ(NextFreeDocNumber(NrKindRechnung, 2024, 1), 3);
    // GS0001 is listed under kind 0, not under the kind of credit notes, so 1 still counts as
    // free. ER0001 does stand under its own kind 3 and pushes the next one to 2.
    EXPECT_EQ(NextFreeDocNumber(NrKindGutschrift, 2024, 1), 1);
    EXPECT_EQ(NextFreeDocNumber(NrKindEingangsRechnung, 2024, 1), 2);
}

TEST_F(DocNumbers, FullNumberRangeEndsWithAnError)
{
    // "LS0" has room for one digit, at most 9, so the counter's 10 can't be printed without being
    // cut.
    setCompany({{"F_FormatNr04", "LS0"}, {"F_NextNr04", 10}});
    EXPECT_THROW(NextFreeDocNumber(NrKindLieferschein, 2024, 1), EDatabaseError);
    EXPECT_EQ(companyValue("F_NextNr04").toInt(), 10) << "the value that did not fit is given back";

    // A mask without a digit run has capacity 0, so even 1 doesn't fit; searching on would give
    // the same text for any number.
    setCompany({{"F_FormatNr04", "LS"}, {"F_NextNr04", 1}});
    EXPECT_THROW(NextFreeDocNumber(NrKindLieferschein, 2024, 1), EDatabaseError);
}

TEST_F(DocNumbers, WhereANumberCountsAsUsed)
{
    addRowTo("TuloDB", "Rechkopf", {{"R_ID", 1}, {"R_Nr", "AR0100"}});
    addRowTo("TuloDB", "RAListe", {{"R_ID", 1}, {"R_Nr", "AR0200"}, {"R_Satzart", 0}});
    addRowTo("AblageDB", "Angkopf", {{"R_ID", 1}, {"R_Nr", "AN0300"}});
    EXPECT_FALSE(DocNumberExists(NrKindRechnung, "AR0100", "Rechkopf.DB"))
        << "only the list counts for invoices";
    EXPECT_TRUE(DocNumberExists(NrKindRechnung, "AR0200", "Rechkopf.DB"));
    EXPECT_TRUE(DocNumberExists(NrKindAngebot, "AN0300", "Angkopf.DB")) << "the archive counts too";
    EXPECT_FALSE(DocNumberExists(NrKindAngebot, "an0300", "Angkopf.DB")) << "with case";
    // The same text is listed, but as kind 0, so it isn't taken for a credit note.
    EXPECT_FALSE(DocNumberInRAListe(NrKindGutschrift, "AR0200"));
}

// Runs ChangeDocNumber without a user: the hooks answer the security prompt and the input dialog
// from the members below, and message boxes take their answers from a queue. A test sets
// `securityAnswer` and `typed`, queues the answer to the first question and then calls change().
class DocChangeNumber : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        DocumentUi().AskSecurityDigits = [this] { return securityAnswer; };
        DocumentUi().ExecuteCaptionDialog
            = [this](QString& text, const QString& caption, int left, int top, int width) {
                  // Stored before the dialog is answered, so a null proposal afterwards proves
                  // that the dialog never opened.
                  proposal = text;
                  EXPECT_EQ(caption, QStringLiteral("Neue Nummer eingeben"));
                  EXPECT_EQ(left, 460);
                  EXPECT_EQ(top, 200);
                  EXPECT_EQ(width, 190);
                  // A null string plays the cancel button.
                  if (typed.isNull())
                      return false;
                  text = typed;
                  return true;
              };
        // The print date supplies the year and month for the proposed number.
        addRowTo("TuloDB", "Angkopf", {{"R_ID", 1}, {"R_Nr", "AN0007"}, {"R_DatumDruck", QDate(2024, 3, 1)}});
        // Keeps AN0008 occupied for the test that types a used number.
        addRowTo("TuloDB", "Angkopf", {{"R_ID", 2}, {"R_Nr", "AN0008"}});
        header = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Angkopf"));
        header->open();
        header->first();
    }
    void TearDown() override
    {
        header.reset();
        // Both hooks capture this fixture, so they have to go before it does.
        DocumentUi().AskSecurityDigits.reset();
        DocumentUi().ExecuteCaptionDialog.reset();
        DocFixture::TearDown();
    }
    void change()
    {
        ChangeDocNumber(NrKindAngebot, 460, 200, 190, *header, QStringLiteral("Angebotsnummer"),
            QStringLiteral("R_DatumDruck"));
    }
    QString number() const { return header->fieldByName("R_Nr")->asString(); }

    bool securityAnswer = true;
    // What the user enters; null cancels the dialog.
    QString typed;
    QString proposal;
    std::unique_ptr<Table> header;
};

TEST_F(DocChangeNumber, NewNumberIsStored)
{
    // The stored number is from year 23, but the print date lies in 2024: the 7 is parsed out of
    // "AN-23/0007" and printed again as "AN-24/0007".
    setCompany({{"F_FormatNr02", "AN-jj/0000"}});
    header->edit();
    header->fieldByName("R_Nr")->setAsString(QStringLiteral("AN-23/0007"));
    header->post();
    // Doesn't fit the mask and is stored all the same: what is typed is taken as it stands.
    typed = QStringLiteral("AN-99");
    // The question comes up inside change(), so its answer must be queued beforehand.
    boxes->enqueue(MessageAnswer::Yes);
    change();
    EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Möchten Sie die Angebotsnummer wirklich verändern?"));
    EXPECT_EQ(proposal, QStringLiteral("AN-24/0007")) << "the present number in the present mask";
    EXPECT_EQ(number(), QStringLiteral("AN-99"));
    EXPECT_EQ(header->state(), dsBrowse);
    EXPECT_EQ(companyValue("F_NextNr02").toInt(), 1) << "the counter is not touched";
}

TEST_F(DocChangeNumber, UsedNumberIsRefused)
{
    typed = QStringLiteral("AN0008");
    boxes->enqueue(MessageAnswer::Yes);
    change();
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
    EXPECT_EQ(number(), QStringLiteral("AN0007"));
}

TEST_F(DocChangeNumber, NoOrFailedPromptOrCancelChangeNothing)
{
    typed = QStringLiteral("AN0100");
    // Three rounds, each stopping one step later: No to the question, then a failed security
    // prompt, then a cancelled dialog. Only the last one gets as far as a proposal.
    boxes->enqueue(MessageAnswer::No);
    change();
    EXPECT_TRUE(proposal.isNull());
    securityAnswer = false;
    boxes->enqueue(MessageAnswer::Yes);
    change();
    EXPECT_TRUE(proposal.isNull());
    securityAnswer = true;
    typed = QString();
    boxes->enqueue(MessageAnswer::Yes);
    change();
    EXPECT_FALSE(proposal.isNull());
    EXPECT_EQ(number(), QStringLiteral("AN0007"));
    // One question per round and no further message.
    EXPECT_EQ(boxes->count(), 3);
}

TEST_F(DocNumbers, TemplateAndAddressNumbers)
{
    addRowTo("TuloDB", "Rgvkopf", {{"R_ID", 1}, {"R_Nr", "RV123_01"}});
    addRowTo("TuloDB", "Rgvkopf", {{"R_ID", 2}, {"R_Nr", "RV123_02"}});
    // The suffix counts per number: _01 and _02 exist for 123, so _03 follows, while 7 has none
    // and starts at _01.
    EXPECT_EQ(NextRgvNumber(123), QStringLiteral("RV123_03"));
    EXPECT_EQ(NextRgvNumber(7), QStringLiteral("RV7_01"));

    // The search starts at the minimum 5 and takes the first gap: 5 and 6 are used, 7 is free
    // although 8 is not.
    setCompany({{"F_MinNrAdress", 5}});
    for (int nr : {5, 6, 8})
        addRowTo("TuloDB", "Adress", {{"A_ID", nr}, {"A_Nr", nr}});
    EXPECT_EQ(NextFreeAdressNr(), 7);
}

// The second program: takes numbers and prints them.
TEST(DocNumberPeer, Serve)
{
    // Holds the network directory and the data directory, split by "|". In an ordinary run it is
    // empty and the test skips itself.
    const QString setup = qEnvironmentVariable(PeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second program of TwoProgramsNeverShareANumber";
    const QString netDir = setup.section(QLatin1Char('|'), 0, 0);
    // Takes everything after the first "|", so a further one in the path would be kept.
    const QString dataDir = setup.section(QLatin1Char('|'), 1);
    Q_UNUSED(netDir);
    Session::instance().addAlias(QStringLiteral("TuloDB"), dataDir);
    // Both programs start drawing at the same moment.
    std::cout << "READY" << std::endl;
    // Blocks until the first program writes its line.
    std::string go;
    std::getline(std::cin, go);
    // The prefix sets the numbers apart from the test framework's own output on the same stream.
    for (int i = 0; i < NumbersPerProgram; ++i)
        std::cout << "NUMBER " << TakeNextRechNr() << std::endl;
    Session::instance().closeAll();
}

TEST_F(DocNumbers, TwoProgramsNeverShareANumber)
{
    // The second program must not start a third one.
    if (!qEnvironmentVariableIsEmpty(PeerEnv))
        GTEST_SKIP();
    QProcess peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(PeerEnv), NetdirPath + QLatin1Char('|') + MandantDataPath);
    peer.setProcessEnvironment(env);
    peer.start(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DocNumberPeer.Serve")});
    ASSERT_TRUE(peer.waitForStarted());
    // The framework prints lines of its own before READY. Lines already buffered are read first,
    // since waiting reports only newly arrived data.
    for (bool ready = false; !ready;) {
        while (!ready && peer.canReadLine())
            ready = peer.readLine().startsWith("READY");
        if (!ready) {
            ASSERT_TRUE(peer.waitForReadyRead(60'000)) << "the second program did not start";
        }
    }
    peer.write("go\n");

    QList<int> mine;
    // Draws while the second program does the same; its output is collected after it has finished.
    for (int i = 0; i < NumbersPerProgram; ++i)
        mine << TakeNextRechNr();
    ASSERT_TRUE(peer.waitForFinished(120'000));
    QList<int> theirs;
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        if (line.startsWith("NUMBER "))
            theirs << line.mid(7).toInt();
    }
    // Checked first, so that a program that broke off early isn't mistaken for a shared number
    // below.
    ASSERT_EQ(theirs.size(), NumbersPerProgram);

    QSet<int> all;
    for (int n : mine + theirs)
        all.insert(n);
    // A number drawn twice would collapse in the set and leave fewer than 400.
    EXPECT_EQ(all.size(), 2 * NumbersPerProgram) << "no number handed out twice";
    EXPECT_EQ(companyValue("F_NextNrRg").toInt(), 2 * NumbersPerProgram + 1);
}
