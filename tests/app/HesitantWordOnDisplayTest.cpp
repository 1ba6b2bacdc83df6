// The program under a real window manager, at full speed and then held to a fifth of a core where
// the machine lets a test do that, typed at as a person types: a key every 150 to 500 ms, a
// capital as Shift held and its letter, and one hesitation of 450 to 1,000 ms while a box comes up
// over the editor of each document: somewhere in the word "Nordstadt", before the Tab after the
// customer picker's Return, or before the "n" of "Hausverwaltung" (the box's key for "Nein"). The
// roads: the customer number typed, Tab and the word (the address question comes); the customer
// picker by Alt+W, Return, Tab and the word (the same question); a customer number that names
// none, Tab and the word (the refusal comes). The word reaches the field after "Kunde" whole,
// whatever the pause and wherever it falls; only the answer key pressed once the box could be
// read answers it. The steps are the ones the X server saw: a round whose hesitation did not land
// where it was meant, or that paused long enough to read the box, is made again, and fails the
// second time. A table of rounds per document and speed, made as often as
// VERIMO_HESITATION_ROUNDS names (once by default), the pauses moved on each time.
#include "NewInvoiceOnDisplay.h"
#include "SlowCore.h"
#include "platform/ui/keys/BoxReading.h"
#ifdef VERIMO_TEST_XRECORD
#include "X11KeyTimes.h"
#endif

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <vector>

namespace
{

#ifdef VERIMO_TEST_XRECORD

// A document whose editor asks the address question when another customer is given in "Kunde".
struct Document {
    const char* name;
    int menuDown; // its list's place in the main window's first menu
    const char* listTitle;
    const char* editorTitle;
    const char* table;
    const char* nextField; // the field Tab brings the keyboard to from "Kunde"
    const char* customerKey; // the accelerator of "Kunde"
    bool objectFirst; // its object typed first, which brings the object's customer 12
    bool typedCustomer; // "Kunde" takes a typed number; else only its picker gives a customer
};

enum class Road { Number, Picker, Refused };

// How one word is typed: the word, its pace, and where the hesitation falls (-1: before the key
// before the word, the Tab after the picker's Return; 0: between that key and the word; i: before
// its i-th key) and how long it is.
struct Typing {
    const char* word;
    int paceMs;
    int place;
    int hesitationMs;
};

// A round of a road, at full speed or at a fifth of a core.
struct Round {
    Road road;
    bool slow;
    Typing typing;
};

const char* const kNordstadt = "Nordstadt";
const char* const kHausverwaltung = "Hausverwaltung";
constexpr int kBeforeTheN = 12; // the place of the "n" in "Hausverwaltung"
const QString kQuestion = QStringLiteral("^Bestätigung$");
const QString kRefusal = QStringLiteral("^Fehler$");
const QString kPicker = QStringLiteral("^Kunden auswählen$");
constexpr int kHesitationMs = 450; // the shortest step that counts as a hesitation
constexpr int kShiftLeadMs = 80; // Shift is pressed this long before its letter
constexpr int kKeyDelayMs = 12; // xdotool's own pause after each key

QString Seconds(int ms)
{
    return QString::number(ms / 1000.0, 'f', 3);
}

// The keys of one typed run: what comes before the word, then the word's keys (a capital by its
// letter, pressed with Shift held).
QStringList RunKeys(const QStringList& before, const QString& word)
{
    QStringList keys = before;
    for (const QChar c : word)
        keys << QString(c);
    return keys;
}

// The xdotool commands that type the keys at the pace, each let go at once and the next pressed
// after its step; a capital is Shift pressed, its letter a short step later within the step, Shift
// let go.
QStringList Typed(const QStringList& keys, int wordStart, const Typing& typing)
{
    QStringList commands;
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        const bool capital = key.size() == 1 && key.at(0).isUpper();
        const int step = i == wordStart + typing.place ? typing.hesitationMs : typing.paceMs;
        if (i > 0)
            commands << QStringLiteral("sleep") << Seconds(step - kKeyDelayMs - (capital ? kShiftLeadMs : 0));
        if (capital)
            commands << QStringLiteral("keydown") << QStringLiteral("Shift_L") << QStringLiteral("sleep")
                     << Seconds(kShiftLeadMs) << QStringLiteral("key") << key.toLower()
                     << QStringLiteral("keyup") << QStringLiteral("Shift_L");
        else
            commands << QStringLiteral("key") << key;
    }
    return commands;
}

// The steps between the presses of the run's keys as the X server saw them (Shift left out), the
// first 0; empty when the server did not see them all.
QList<long> ServerSteps(const X11KeyTimes& times, const QStringList& keys, QString& seen)
{
    // The recording reaches the test a moment after the server took the keys.
    QList<X11KeyTimes::Key> presses;
    const QDeadlineTimer deadline(5000);
    do {
        presses.clear();
        for (const X11KeyTimes::Key& k : times.keys())
            if (k.pressed && !k.name.startsWith(QStringLiteral("Shift")))
                presses << k;
    } while (presses.size() < keys.size() && !deadline.hasExpired() && (QThread::msleep(20), true));
    for (const X11KeyTimes::Key& k : presses)
        seen += k.name + QLatin1Char(' ');
    QList<long> steps;
    if (presses.size() != keys.size())
        return steps;
    for (int i = 0; i < keys.size(); ++i) {
        if (presses.at(i).name.compare(keys.at(i), Qt::CaseInsensitive) != 0)
            return {};
        steps << (i == 0 ? 0L : long(presses.at(i).ms - presses.at(i - 1).ms));
    }
    return steps;
}

// "1 +152 Tab +160 n ..." for the failure messages.
std::string StepsText(const QStringList& keys, const QList<long>& steps)
{
    if (steps.isEmpty())
        return "the X server did not see the keys typed";
    QStringList parts;
    for (int i = 0; i < keys.size(); ++i)
        parts << (i == 0 ? keys.at(i) : QStringLiteral("+%1 %2").arg(steps.at(i)).arg(keys.at(i)));
    return parts.join(QLatin1Char(' ')).toStdString();
}

// Whether the hesitation fell before the key meant. A loaded machine stretches a step of the
// slowest pace past a hesitation's length now and then: that only adds a pause, which the word
// has to come through as well, and the round holds; unless a step grew as long as a person needs to
// read the box, after which a key of the box rightly answers it.
bool HesitatedAsMeant(const QList<long>& steps, int at)
{
    return at < steps.size() && steps.at(at) >= kHesitationMs
        && std::all_of(
            steps.begin(), steps.end(), [](long step) { return step < long(BoxReading::kReadingMs) - 50; });
}

bool Shown(const ProgramOnScreen& run, const QString& title)
{
    return !run.display
                .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    title})
                .isEmpty();
}

// The titles of the program's shown windows, for the failure messages.
std::string ShownTitles(const ProgramOnScreen& run)
{
    QStringList names;
    for (const QString& w : ShownWindows(run.display))
        names << run.display.xdotool({QStringLiteral("getwindowname"), w});
    return names.join(QStringLiteral(" | ")).toStdString();
}

// The rounds of a document, at full speed and at a fifth of a core: the slow typist's 400 and 500
// ms a key with a hesitation in the word or before the Tab after the picker's Return, and
// "Hausverwaltung" with a pause before its "n"; the places and pauses differ between the documents.
// A document whose "Kunde" takes no typed number goes by its picker alone.
std::vector<Round> RoundsOf(int document, bool typedCustomer)
{
    const int d = document;
    const int pauses[] = {450, 620, 800, 1000};
    const auto pause = [&](int i) { return pauses[(i + d) % 4]; };
    if (!typedCustomer)
        return {
            {Road::Picker, false, {kNordstadt, 400, -1, pause(1)}},
            {Road::Picker, false, {kHausverwaltung, 300, kBeforeTheN, 500 + 250 * (d % 3)}},
            {Road::Picker, true, {kNordstadt, 500, -1, pause(3)}},
            {Road::Picker, true, {kHausverwaltung, 250, kBeforeTheN, 1000 - 250 * (d % 3)}},
        };
    return {
        {Road::Number, false, {kNordstadt, 400 + 100 * (d % 2), (3 * d) % 9, pause(0)}},
        {Road::Picker, false, {kNordstadt, 500 - 100 * (d % 2), -1, pause(1)}},
        {Road::Number, false, {kHausverwaltung, 150 + 50 * d, kBeforeTheN, 500 + 250 * (d % 3)}},
        {Road::Number, true, {kNordstadt, 500 - 100 * (d % 2), (3 * d + 5) % 9, pause(2)}},
        {Road::Picker, true, {kNordstadt, 400 + 100 * (d % 2), d % 2 == 0 ? -1 : 0, pause(3)}},
        {Road::Number, true, {kHausverwaltung, 300, kBeforeTheN, 1000 - 250 * (d % 3)}},
        // Right after the capital at the quickest pace: the letters after the pause come to the
        // refusal box on their own.
        {Road::Refused, true, {kNordstadt, 150, 1, pause(2)}},
    };
}

// The round's typing on the given pass over the table: later passes move the pause within its range.
Typing OnPass(Typing typing, int pass)
{
    if (pass > 0)
        typing.hesitationMs = 450 + (typing.hesitationMs - 450 + pass * 181) % 551;
    return typing;
}

const char* RoadName(Road road)
{
    switch (road) {
    case Road::Number:
        return "number";
    case Road::Picker:
        return "picker";
    case Road::Refused:
        return "refused number";
    }
    return "";
}

// The editor of a new document, the keyboard in "Kunde", customers 1 and 12 stored; 0 when none came.
unsigned long NewDocument(
    ProgramOnScreen& run, std::optional<SlowCore>& slow, const Document& document, unsigned long& list)
{
    StartAndLogIn(run);
    if (run.main == 0)
        return 0;
    const QString home = run.folders.home.path();
    AddCustomerWithObject(run);
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 2}, {"K_Nr", 1}, {"K_Match", "MUSTERMANN"}, {"K_Name1", "Hausverwaltung Mustermann"}});
    slow.emplace(run.program.processId());
    list = OpenFromMenu(run, document.menuDown, QString::fromLatin1(document.listTitle));
    if (list == 0) {
        ADD_FAILURE() << "no list; shown: " << ShownTitles(run) << "; "
                      << run.program.readAllStandardError().toStdString();
        return 0;
    }
    run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+g")});
    const unsigned long editor
        = run.display.waitForWindow(QString::fromLatin1(document.editorTitle), run.program);
    if (editor == 0) {
        ADD_FAILURE() << "no editor: " << run.program.readAllStandardError().toStdString();
        return 0;
    }
    Settle(run);
    // The object typed and taken from its picker, which the typed number starts at.
    if (document.objectFirst) {
        TypeOnDisplay(run, QStringLiteral("7"));
        PressKeys(run, {QStringLiteral("alt+w")});
        if (!PollFor(run, [&] { return Shown(run, QStringLiteral("^Objekt auswählen$")); })) {
            ADD_FAILURE() << "no object picker";
            return 0;
        }
        PressKeys(run, {QStringLiteral("Return")});
    }
    PressKeys(run, {QString::fromLatin1(document.customerKey)});
    return editor;
}

// What the document's header holds, as stored.
struct Header {
    int customer = 0;
    QString next; // the field after "Kunde"
    std::optional<QString> address; // unknown before a question was answered
};

class Rounds
{
public:
    Rounds(ProgramOnScreen& run, const Document& document, int customer)
        : run_(run)
        , document_(document)
        , times_(run.display.name())
    {
        header_.customer = customer;
    }

    // A round; made again once where the server's steps put the hesitation elsewhere. True when it
    // held.
    bool make(const Round& round, int pass, const char* speed)
    {
        EXPECT_TRUE(times_.recording()) << "Der X-Server zeichnet keine Tasten auf (RECORD fehlt).";
        if (!times_.recording())
            return false;
        const Typing typing = OnPass(round.typing, pass);
        const char* roadName = RoadName(round.road);
        const int failuresBefore = Failures();
        {
            for (int attempt = 0;; ++attempt) {
                SCOPED_TRACE(testing::Message()
                    << document_.name << ", " << speed << ", " << roadName << ", pass " << pass << " (try "
                    << attempt + 1 << "): \"" << typing.word << "\" at " << typing.paceMs << " ms a key, "
                    << typing.hesitationMs << " ms before key " << typing.place << " of the word");
                std::string missed;
                once(round.road, typing, missed);
                if (testing::Test::HasFatalFailure() || missed.empty())
                    break;
                // A loaded machine moved the hesitation: the round tested something else.
                if (attempt == 1) {
                    ADD_FAILURE()
                        << "twice the hesitation did not land where the round meant it; the X server saw "
                        << missed;
                    break;
                }
                std::cout << "[ AGAIN    ] " << document_.name << ", " << speed << ", " << roadName
                          << ": the hesitation did not land where meant; the X server saw " << missed
                          << std::endl;
            }
        }
        return Failures() == failuresBefore;
    }

private:
    // One round: the keys typed with the hesitation, the box checked and answered, F10, the stored
    // header checked; missed is left empty when the server saw the hesitation where it was meant,
    // else it holds the steps the server saw.
    void once(Road road, const Typing& typing, std::string& missed)
    {
        int customer = header_.customer == 1 ? 12 : 1;
        QStringList before;
        if (road == Road::Picker) {
            if (!firstInPicker_) {
                // Which customer stands first in the picker, once: the first taken and stored.
                pick();
                if (testing::Test::HasFatalFailure())
                    return;
                PressKeys(run_, {QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
                if (Shown(run_, kQuestion))
                    AnswerBox(run_, QStringLiteral("n"));
                PressKeys(run_, {QStringLiteral("Tab")});
                header_ = store(0);
                firstInPicker_ = header_.customer;
            }
            customer = header_.customer == 1 ? 12 : 1;
            // The picker starts at the header's customer; its keys move its rows from its search field.
            pick();
            if (testing::Test::HasFatalFailure())
                return;
            const QString key = customer == firstInPicker_ ? QStringLiteral("Up") : QStringLiteral("Down");
            PressKeys(run_, {key, key});
            before << QStringLiteral("Return");
        } else {
            const QString number = road == Road::Refused ? QStringLiteral("99") : QString::number(customer);
            for (const QChar c : number)
                before << QString(c);
        }
        before << QStringLiteral("Tab");
        const QString word = QString::fromLatin1(typing.word);
        const QStringList keys = RunKeys(before, word);
        const int at = int(before.size()) + typing.place;
        times_.clear();
        run_.display.xdotool(Typed(keys, int(before.size()), typing));
        QString seen;
        const QList<long> steps = ServerSteps(times_, keys, seen);
        const bool asMeant = HesitatedAsMeant(steps, at);
        if (!asMeant)
            missed = StepsText(keys, steps) + " (pressed: " + seen.toStdString() + ")";
        SCOPED_TRACE("steps the X server saw: " + StepsText(keys, steps)
            + (asMeant ? "" : " (the hesitation did not land as meant)"));
        const QString box = road == Road::Refused ? kRefusal : kQuestion;
        if (!PollFor(run_, [&] { return Shown(run_, box); })) {
            // What the keys did instead, as stored.
            const Header stored = store(0);
            FAIL() << "no box came, or a key answered it; stored: customer " << stored.customer << " (was "
                   << header_.customer << "), \"" << stored.next.toStdString() << "\"";
        }
        Settle(run_);
        ASSERT_TRUE(Shown(run_, box)) << "a key of the word answered the box; shown: " << ShownTitles(run_);
        if (road == Road::Refused) {
            EXPECT_FALSE(Shown(run_, kQuestion)) << "a number that names no customer was taken";
            refused(word);
            return;
        }
        const bool yes = answers_++ % 2 == 0;
        SCOPED_TRACE(yes ? "answered by j" : "answered by n");
        AnswerBox(run_, yes ? QStringLiteral("j") : QStringLiteral("n"));
        ASSERT_TRUE(PollFor(run_, [&] { return !Shown(run_, box); }))
            << "the answer key did not answer the box";
        Settle(run_);
        const Header stored = store(customer);
        EXPECT_EQ(stored.customer, customer);
        EXPECT_EQ(stored.next.toStdString(), word.toStdString()) << "the word was cut at the box";
        if (yes)
            header_.address
                = customer == 1 ? QStringLiteral("Hausverwaltung Mustermann") : QStringLiteral("Muster GmbH");
        // Where the word lands in the address, the answer shows in the customer's block alone.
        if (header_.address && QLatin1String(document_.nextField) != QLatin1String("R_OName1")) {
            EXPECT_EQ(stored.address->toStdString(), header_.address->toStdString()) << "the answer";
        }
        header_ = stored;
    }

    static int Failures()
    {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        int failures = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            failures += result->GetTestPartResult(i).failed() ? 1 : 0;
        return failures;
    }

    // The customer picker opened by Alt+W in "Kunde".
    void pick()
    {
        PressKeys(run_, {QStringLiteral("alt+w")});
        ASSERT_TRUE(PollFor(run_, [&] { return Shown(run_, kPicker); })) << "no customer picker";
    }

    // The refusal answered by Return; the keyboard still in "Kunde", whatever the letters did there,
    // the header's customer typed again and stored: nothing of the refused word reached the header.
    void refused(const QString& word)
    {
        AnswerBox(run_, QStringLiteral("Return"));
        ASSERT_TRUE(PollFor(run_, [&] { return !Shown(run_, kRefusal); })) << "Return did not answer the box";
        PressKeys(run_, {QStringLiteral("End"), QStringLiteral("shift+Home")});
        TypeOnDisplay(run_, QString::number(header_.customer));
        PressKeys(run_, {QStringLiteral("Tab")});
        EXPECT_FALSE(Shown(run_, kRefusal)) << "the keyboard had left \"Kunde\"";
        EXPECT_FALSE(Shown(run_, kQuestion)) << "the customer had changed";
        const Header stored = store(header_.customer);
        EXPECT_EQ(stored.customer, header_.customer);
        // The customer typed again brings its block back into the field after "Kunde".
        EXPECT_FALSE(stored.next.contains(word.mid(4), Qt::CaseInsensitive))
            << "letters typed at the refusal reached the header: " << stored.next.toStdString();
        header_ = stored;
    }

    // F10, the header as stored once it holds the customer (any: 0); the keyboard back in "Kunde".
    Header store(int customer)
    {
        PressKeys(run_, {QStringLiteral("F10")});
        const QStringList fields{QStringLiteral("R_KundenNr"), QString::fromLatin1(document_.nextField),
            QStringLiteral("R_OName1")};
        QList<QVariantList> rows;
        PollFor(run_, [&] {
            rows = StoredRows(run_.folders.home.path(), QString::fromLatin1(document_.table), fields);
            return rows.size() == 1 && (customer == 0 || rows.first().at(0).toInt() == customer);
        });
        PressKeys(run_, {QStringLiteral("shift+Tab")});
        if (rows.size() != 1) {
            ADD_FAILURE() << rows.size() << " headers stored";
            return header_;
        }
        return {rows.first().at(0).toInt(), rows.first().at(1).toString(), rows.first().at(2).toString()};
    }

    ProgramOnScreen& run_;
    const Document& document_;
    X11KeyTimes times_;
    Header header_;
    int answers_ = 0;
    int firstInPicker_ = 0; // the customer the picker shows first
};

// A delivery note's customer comes from its picker alone, once its object is given; Tab leads
// from "Kunde" past its read-only name into the address.
constexpr Document kInvoice{
    "invoice", 18, "^Rechnungen", "^Rechnung erfassen$", "Rechkopf.DB", "R_Kname1", "alt+u", true, true};
constexpr Document kQuotation{
    "quotation", 2, "^Angebote", "^Angebot erfassen$", "Angkopf.DB", "R_KMatch", "alt+u", false, true};
constexpr Document kOrder{
    "order", 4, "^Auftr..?ge$", "^Auftrag erfassen$", "Auftkopf.DB", "R_KMatch", "alt+u", false, true};
constexpr Document kDeliveryNote{"delivery note", 12, "^Lieferscheine$", "^Lieferschein erfassen$",
    "LSkopf.DB", "R_OName1", "alt+k", true, false};

// Figures of a sweep, for the report: rounds made and held at each speed.
struct Tally {
    int rounds = 0;
    int held = 0;
};

void Sweep(int index, const Document& document)
{
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    NewInvoiceWindows windows;
    // An invoice's header is stored for an object first, as the worker begins one.
    if (document.menuDown == kInvoice.menuDown)
        windows = InvoiceWithASecondCustomer(run, slow);
    else
        windows.editor = NewDocument(run, slow, document, windows.list);
    if (windows.editor == 0)
        return;
    // At full speed first, then at a fifth of a core.
    slow.reset();
    Rounds rounds(run, document, document.objectFirst ? 12 : 0);
    const std::vector<Round> table = RoundsOf(index, document.typedCustomer);
    Tally tally[2];
    const int passes = DisplayRounds("VERIMO_HESITATION_ROUNDS", 1);
    for (const bool slowly : {false, true}) {
        if (slowly)
            slow.emplace(run.program.processId());
        const char* speed
            = slowly ? (slow->held() ? "a fifth of a core" : "full speed (no cpu group)") : "full speed";
        for (int pass = 0; pass < passes; ++pass)
            for (const Round& round : table) {
                if (round.slow != slowly || testing::Test::HasFatalFailure())
                    continue;
                ++tally[slowly].rounds;
                tally[slowly].held += rounds.make(round, pass, speed) ? 1 : 0;
            }
    }
    for (const bool slowly : {false, true})
        std::cout << "[ FIGURES  ] " << document.name << " at "
                  << (slowly ? "a fifth of a core" : "full speed") << ": " << tally[slowly].held << " of "
                  << tally[slowly].rounds << " rounds held" << std::endl;
    CloseInvoiceAndEnd(run, windows);
}

#define SWEEP(index, document) Sweep(index, document)
#else
#define SWEEP(index, document) GTEST_FAIL() << "Die X11-Bibliotheken fehlen (scripts/install-deps)."
#endif

} // namespace

TEST(HesitantWordOnDisplay, TheInvoicesAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
    SWEEP(0, kInvoice);
}

TEST(HesitantWordOnDisplay, TheQuotationsAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
    SWEEP(1, kQuotation);
}

TEST(HesitantWordOnDisplay, TheOrdersAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
    SWEEP(2, kOrder);
}

TEST(HesitantWordOnDisplay, TheDeliveryNotesAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
    SWEEP(3, kDeliveryNote);
}
