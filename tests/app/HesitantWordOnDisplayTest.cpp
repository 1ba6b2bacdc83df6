// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that, typed at as a person types: the customer number, Tab and a word in one go, a key
// every 150 to 400 ms, a capital as Shift held and its letter, and one hesitation of 450 to
// 1,000 ms somewhere in the word while the address question comes up. The word reaches the field
// after "Kunde" whole, whatever the pause and wherever it falls; only the answer key given once
// the box is read answers it. A sample of places and pauses per document by default, more with
// VERIMO_HESITATION_ROUNDS.
#include "NewInvoiceOnDisplay.h"
#include "SlowCore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// A document whose editor asks the address question as "Kunde" is left.
struct Document {
    const char* name;
    int menuDown; // its list's place in the main window's first menu
    const char* listTitle;
    const char* editorTitle;
    const char* table;
    const char* nextField; // the field Tab brings the keyboard to from "Kunde"
};

// How one word is typed: its pace, and where the hesitation falls (0: between Tab and the word,
// i: before its i-th key) and how long it is.
struct Typing {
    int paceMs;
    int place;
    int hesitationMs;
};

const QString kWord = QStringLiteral("Nordstadt");
const QString kBox = QStringLiteral("^Bestätigung$");

QString Seconds(int ms)
{
    return QString::number(ms / 1000.0, 'f', 3);
}

// The xdotool commands that type the customer number, Tab and the word at the pace, each key let
// go at once and the next pressed after its step; a capital is Shift pressed, its letter after a
// short step, Shift let go.
QStringList Typed(const QString& customer, const Typing& typing)
{
    QStringList keys;
    for (const QChar c : customer)
        keys << QString(c);
    keys << QStringLiteral("Tab");
    const int before = int(keys.size());
    for (const QChar c : kWord)
        keys << QString(c);
    QStringList commands;
    for (int i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            const bool hesitating = i == before + typing.place;
            commands << QStringLiteral("sleep") << Seconds(hesitating ? typing.hesitationMs : typing.paceMs);
        }
        const QString& key = keys.at(i);
        if (key.size() == 1 && key.at(0).isUpper())
            commands << QStringLiteral("keydown") << QStringLiteral("Shift_L") << QStringLiteral("sleep")
                     << QStringLiteral("0.08") << QStringLiteral("key") << key.toLower()
                     << QStringLiteral("keyup") << QStringLiteral("Shift_L");
        else
            commands << QStringLiteral("key") << key;
    }
    return commands;
}

bool BoxShown(const ProgramOnScreen& run)
{
    return !run.display
                .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    kBox})
                .isEmpty();
}

// The typings of a document's rounds: each place of the word in turn, the paces and hesitations
// spread over their ranges, another sample for each document.
Typing TypingOf(int document, int round)
{
    const int paces[] = {150, 400, 250, 350, 200, 300};
    const int places = int(kWord.size());
    return {paces[(round + document) % 6], (round * 3 + document * 2) % places,
        450 + (round * 181 + document * 97) % 551};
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
        ADD_FAILURE() << "no list: " << run.program.readAllStandardError().toStdString();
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
    PressKeys(run, {QStringLiteral("alt+u")});
    return editor;
}

// Rounds of the customer number, Tab and the word typed with a hesitation, the box answered by j
// or n once read, F10; the stored header holds the customer, the whole word and the address the
// answer asked for.
void TypeWithAHesitation(ProgramOnScreen& run, int index, const Document& document)
{
    const QString home = run.folders.home.path();
    const QStringList fields{
        QStringLiteral("R_KundenNr"), QString::fromLatin1(document.nextField), QStringLiteral("R_OName1")};
    const int rounds = DisplayRounds("VERIMO_HESITATION_ROUNDS", 4);
    QString address;
    for (int round = 0; round < rounds; ++round) {
        const Typing typing = TypingOf(index, round);
        const bool yes = round % 2 == 0;
        // Another customer each round, so that each asks.
        const QString customer = round % 2 == 0 ? QStringLiteral("1") : QStringLiteral("12");
        SCOPED_TRACE(testing::Message() << document.name << ", round " << round << ": " << typing.paceMs
                                        << " ms a key, " << typing.hesitationMs << " ms before key "
                                        << typing.place << " of the word, answered by " << (yes ? "j" : "n"));
        run.display.xdotool(Typed(customer, typing));
        ASSERT_TRUE(PollFor(run, [&] { return BoxShown(run); })) << "no question came, or a key answered it";
        Settle(run);
        ASSERT_TRUE(BoxShown(run)) << "a key of the word answered the box";
        // The box read, then answered.
        run.display.xdotool({QStringLiteral("sleep"), QStringLiteral("0.6"), QStringLiteral("key"),
            yes ? QStringLiteral("j") : QStringLiteral("n")});
        ASSERT_TRUE(PollFor(run, [&] { return !BoxShown(run); })) << "the answer key did not answer the box";
        Settle(run);
        PressKeys(run, {QStringLiteral("F10")});
        QList<QVariantList> stored;
        PollFor(run, [&] {
            stored = StoredRows(home, QString::fromLatin1(document.table), fields);
            return stored.size() == 1 && stored.first().at(0).toString() == customer;
        });
        ASSERT_EQ(stored.size(), 1);
        const QVariantList& head = stored.first();
        EXPECT_EQ(head.at(0).toString(), customer);
        EXPECT_EQ(head.at(1).toString().toStdString(), kWord.toStdString()) << "the word was cut at the box";
        if (yes)
            address = customer == QStringLiteral("1") ? QStringLiteral("Hausverwaltung Mustermann")
                                                      : QStringLiteral("Muster GmbH");
        if (round > 0 || yes) {
            EXPECT_EQ(head.at(2).toString().toStdString(), address.toStdString()) << "the answer";
        }
        address = head.at(2).toString();
        // Back to "Kunde" for the next round.
        PressKeys(run, {QStringLiteral("shift+Tab")});
    }
}

constexpr Document kInvoice{"invoice", 18, "^Rechnungen", "^Rechnung erfassen$", "Rechkopf.DB", "R_Kname1"};
constexpr Document kQuotation{"quotation", 2, "^Angebote", "^Angebot erfassen$", "Angkopf.DB", "R_KMatch"};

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
    TypeWithAHesitation(run, index, document);
    CloseInvoiceAndEnd(run, windows);
}

#endif

} // namespace

TEST(HesitantWordOnDisplay, TheInvoicesAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    Sweep(0, kInvoice);
#endif
}

TEST(HesitantWordOnDisplay, TheQuotationsAddressQuestionLeavesTheWordWholeWhereverTheTypistHesitates)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    Sweep(1, kQuotation);
#endif
}
