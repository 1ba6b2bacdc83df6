// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that, in each document editor on a stored document with one service line whose id is also an
// article's: the article picker opened on the clicked line (and in the quotation's calculation
// sheet) and cancelled by Escape and by its close box, then "Abbrechen" and the editor closed,
// leave the stored line as it was; and a word typed into the line's text while another workstation
// keeps the data file is refused with the busy box once the program has waited its bound, opens no
// text editor with a part of it and stores nothing of it. How long the refused word waited for its
// box is written out.
#include "NewInvoiceOnDisplay.h"
#include "OtherWorkstationOnDisplay.h"
#include "ShownSelection.h"

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#ifdef VERIMO_TEST_X11

// Named apart from the other display tests compiled in one batch with it.
namespace cancel_refusal
{
namespace
{

struct Editor {
    const char* name;
    int menuDown; // the list's line in "Datenbanken"
    const char* list;
    const char* editor;
    const char* header;
    const char* lines;
    int textColumn; // where the line's text stands among the grid's columns
};

const Editor kEditors[] = {
    {"Angebot", 2, "^Angebote", "^Angebote? bearbeiten$", "Angkopf.DB", "AngSatz.DB", 4},
    {"Auftrag", 4, "^Aufträge", "^Auftrag bearbeiten$", "Auftkopf.DB", "Auftsatz.DB", 4},
    {"Lieferschein", 12, "^Lieferscheine$", "^Lieferschein bearbeiten$", "LSkopf.DB", "LSsatz.DB", 4},
    {"Gutschrift", 7, "^Gutschriften", "^Gutschrift bearbeiten$", "GSkopf.DB", "GSSatz.DB", 4},
    {"Rechnung", 18, "^Rechnungen", "^Rechnung bearbeiten$", "Rechkopf.DB", "Rechsatz.db", 2},
};

// The row with the fields the table has.
void PutRow(const QString& home, const QString& table, const QVariantMap& values)
{
    {
        Table t(DataFolder(home), table);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            if (Field* f = t.findField(it.key()))
                f->setValue(it.value());
        t.post();
    }
    Session::instance().closeAll();
}

// Customer 12 with object 7, the service UNTERHALTSREINIGUNG and the article FACHBUCH of the same
// id, and a document of each kind whose one line is that service.
void AddDocuments(const ProgramOnScreen& run)
{
    AddCustomerWithObject(run);
    const QString home = run.folders.home.path();
    PutRow(home, QStringLiteral("Taetig.DB"),
        {{"T_ID", 9}, {"T_Nr", 90}, {"T_Match", "UNTERHALTSREINIGUNG"}, {"T_BasisPreis", 17.85},
            {"T_BasisEinheit", "Std"}});
    PutRow(home, QStringLiteral("Artikel.DB"),
        {{"A_ID", 9}, {"A_ArtNo", "A9"}, {"A_ObjID", 0}, {"A_Bezeich1", "FACHBUCH"}, {"A_Preis1", 26.70},
            {"A_EkPreis", 20.0}, {"A_Mwst", 2}});
    const QDate today = QDate::currentDate();
    for (const Editor& e : kEditors) {
        PutRow(home, QString::fromLatin1(e.header),
            {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
                {"R_DatumDruck", today}, {"R_DatumErstell", today}, {"R_DatumEingang", today},
                {"R_PrintFormNo", 10001}, {"R_Selected", false}, {"R_Drucke", 0}, {"R_Buchung", 0}});
        PutRow(home, QString::fromLatin1(e.lines),
            {{"S_ID", 10}, {"S_Ref", 1}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 1},
                {"S_MatID", 9}, {"S_Origin", 8}, {"S_SrcNr", "90"}, {"S_Kurztext", "UNTERHALTSREINIGUNG"},
                {"S_Menge", 1.0}, {"S_EPreis", 17.85}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 17.85},
                {"S_ObjID", 70}});
    }
}

// Every stored row of the table, every field by its name, the row's id first.
QStringList AllStored(const ProgramOnScreen& run, const char* table)
{
    QStringList rows;
    {
        Table t(DataFolder(run.folders.home.path()), QString::fromLatin1(table));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QStringList values{QString::number(t.rowId())};
            for (const Field* f : t.fields())
                values << f->fieldName() + u'=' + f->value().toString();
            rows << values.join(u' ');
        }
    }
    Session::instance().closeAll();
    return rows;
}

// The line's stored texts.
QStringList StoredTexts(const ProgramOnScreen& run, const char* table)
{
    QStringList texts;
    for (const QVariantList& row :
        StoredRows(run.folders.home.path(), QString::fromLatin1(table), {"S_Kurztext", "S_Text"}))
        for (const QVariant& v : row)
            texts << v.toString();
    return texts;
}

void Activate(const ProgramOnScreen& run, unsigned long window)
{
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    Settle(run);
}

bool Gone(const ProgramOnScreen& run, unsigned long window)
{
    return PollFor(run, [&] { return !ShownWindows(run.display).contains(QString::number(window)); });
}

struct Opened {
    unsigned long list = 0;
    unsigned long editor = 0;
};

// The kind's list from the menu, its document in the editor by "&Editor"; a question before the
// editor is answered "Ja".
Opened OpenStored(ProgramOnScreen& run, const Editor& e)
{
    Opened w;
    w.list = OpenFromMenu(run, e.menuDown, QString::fromUtf8(e.list));
    if (w.list == 0)
        return w;
    Activate(run, w.list);
    PressKeys(run, {QStringLiteral("alt+e")});
    const QStringList boxes = ShownBoxes(run);
    if (!boxes.isEmpty()) {
        Activate(run, boxes.first().toULong());
        AnswerBox(run, QStringLiteral("Return"));
    }
    w.editor = run.display.waitForWindow(QString::fromUtf8(e.editor), run.program);
    Settle(run);
    return w;
}

// The editor and its list closed by their close boxes.
void CloseBoth(ProgramOnScreen& run, const Opened& w)
{
    for (const unsigned long window : {w.editor, w.list}) {
        ASSERT_TRUE(SendWindowClose(run.display.name(), window));
        ASSERT_TRUE(Gone(run, window)) << "a window stayed open";
    }
}

// A click on the line the window's grid shows as current, beside its current cell (a click on
// that one would open its entry): the grid has the keyboard.
void ClickTheLine(const ProgramOnScreen& run, unsigned long window)
{
    const QRect inside = InsideOnScreen(run.display.name(), window);
    const QImage shown = SettledScreen(run).copy(inside);
    QImage blank(shown.size(), shown.format());
    blank.fill(Qt::black);
    const QRect current = NewSelection(blank, shown).translated(inside.topLeft());
    ASSERT_GT(current.width(), 3) << "no current cell shown";
    run.display.xdotool({QStringLiteral("mousemove"), QString::number(current.right() + 15),
        QString::number(current.center().y()), QStringLiteral("click"), QStringLiteral("1")});
    Settle(run);
}

// The keyboard into the lines by the click on the stored line, on its first column.
void IntoTheLine(const ProgramOnScreen& run, unsigned long editor)
{
    PressKeys(run, {QStringLiteral("ctrl+Next"), QStringLiteral("Home")});
    ClickTheLine(run, editor);
    PressKeys(run, {QStringLiteral("Home")});
}

enum class Cancel { Escape, CloseBox };

// The key opens the article picker, which is cancelled; the stored lines stay as they were.
void PickerCancelled(ProgramOnScreen& run, const char* lines, const QString& key, Cancel way)
{
    SCOPED_TRACE(way == Cancel::Escape ? "Escape" : "close box");
    const QStringList before = AllStored(run, lines);
    ASSERT_EQ(before.size(), 1);
    PressKeys(run, {key});
    const unsigned long picker
        = run.display.waitForWindow(QStringLiteral("^Material auswählen$"), run.program);
    ASSERT_NE(picker, 0UL) << "no article picker";
    Settle(run);
    if (way == Cancel::Escape)
        PressKeys(run, {QStringLiteral("Escape")});
    else
        ASSERT_TRUE(SendWindowClose(run.display.name(), picker));
    ASSERT_TRUE(Gone(run, picker)) << "the picker stayed open";
    Settle(run);
    EXPECT_EQ(AllStored(run, lines), before);
}

// The quotation's calculation sheet on the line: its article picker cancelled both ways. The sheet
// calculates the quotation as it opens: what it stored then is what stays.
void CalculationSheet(ProgramOnScreen& run, const char* lines, QStringList& stored)
{
    PressKeys(run, {QStringLiteral("F7")});
    const unsigned long sheet
        = run.display.waitForWindow(QStringLiteral("^Angebots-Kalkulationsblatt$"), run.program);
    ASSERT_NE(sheet, 0UL) << "no calculation sheet";
    ClickTheLine(run, sheet);
    if (::testing::Test::HasFatalFailure())
        return;
    stored = AllStored(run, lines);
    for (const Cancel way : {Cancel::Escape, Cancel::CloseBox})
        PickerCancelled(run, lines, QStringLiteral("F3"), way);
    ASSERT_TRUE(SendWindowClose(run.display.name(), sheet));
    ASSERT_TRUE(Gone(run, sheet));
}

// The refused word typed with a pause between the keys, the capital as Shift and its letter, as a
// user types it; started, not waited for.
void TypeRefusedWord(const ProgramOnScreen& run, QProcess& tool)
{
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(run.display.name()));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"), QStringLiteral("shift+n"),
            QStringLiteral("e"), QStringLiteral("u"), QStringLiteral("m"), QStringLiteral("a"),
            QStringLiteral("n"), QStringLiteral("n")});
}

// "Neumann" typed into the line's text while the other workstation keeps the file until the box
// has come: the program waited its bound by its own clock, no text editor is left once the box is
// answered, and F10 stores nothing of the word. Then a letter typed there opens the line's text
// editor: the word was typed into the text.
void WordRefusedInTheText(ProgramOnScreen& run, const Editor& e, const Opened& w)
{
    IntoTheLine(run, w.editor);
    if (::testing::Test::HasFatalFailure())
        return;
    PressKeys(run, QStringList(e.textColumn, QStringLiteral("Right")));
    const QStringList texts = StoredTexts(run, e.lines);
    const QStringList shown = ShownWindows(run.display);
    const QString home = run.folders.home.path();
    const qsizetype toldBefore = ToldWaits(home).size();

    FileWriterPeer peer(QStringLiteral("CancelAndRefusalOnDisplayPeer.Serve"));
    KeepsTheFileUntilTold(peer, home, QStringLiteral("lock"));
    // The windows the window manager keeps, read without a process of their own: a new one is
    // seen as it comes.
    qsizetype managed = StackingOrder(run.display.name()).size();
    QProcess tool;
    TypeRefusedWord(run, tool);
    ASSERT_TRUE(tool.waitForStarted());
    QElapsedTimer sinceKey;
    sinceKey.start();
    qint64 boxAfterMs = -1;
    while (boxAfterMs < 0 && sinceKey.elapsed() < kHangMs && run.program.state() == QProcess::Running) {
        const qsizetype now = StackingOrder(run.display.name()).size();
        if (now == managed) {
            QThread::msleep(10);
            continue;
        }
        const qint64 seen = sinceKey.elapsed();
        managed = now;
        if (!ShownBoxes(run).isEmpty())
            boxAfterMs = seen;
    }
    EXPECT_EQ(peer.ask(QStringLiteral("commit ") + ClientFile(home)), "OK")
        << "the other workstation did not commit";
    // The bound is the program's, by its own clock; the key's way in and the box's way out come
    // on top of it.
    const std::optional<QList<qint64>> told = ToldWaitsSince(home, toldBefore);
    std::cout << "[ FIGURES  ] " << e.name << ": the refused word waited " << boxAfterMs << " ms for its box";
    if (told && told->size() == 1)
        std::cout << ", " << told->first() << " ms by the program's clock";
    std::cout << std::endl;
    ASSERT_GE(boxAfterMs, 0) << "no busy box";
    if (told) {
        EXPECT_EQ(told->size(), 1) << "waits told for one refused word";
        EachWithinTheBound(*told);
    }
    EXPECT_GE(boxAfterMs, OtherWorkstationWaitMs) << "refused before the bound";
    EXPECT_LE(boxAfterMs, OtherWorkstationWaitMs + kAroundTheWaitMs);
    ASSERT_TRUE(tool.waitForFinished(kHangMs));
    Settle(run);
    for (int answered = 0; answered < 3; ++answered) {
        const QStringList boxes = ShownBoxes(run);
        if (boxes.isEmpty())
            break;
        Activate(run, boxes.last().toULong());
        AnswerBox(run, QStringLiteral("Return"));
    }
    ASSERT_EQ(ShownWindows(run.display), shown) << "a text editor or box stayed open";

    Activate(run, w.editor);
    PressKeys(run, {QStringLiteral("F10")});
    EXPECT_EQ(StoredTexts(run, e.lines), texts) << "a part of the word was stored";

    TypeOnDisplay(run, QStringLiteral("x"));
    const QStringList now = ShownWindows(run.display);
    EXPECT_GT(now.size(), shown.size()) << "the keys did not reach the line's text";
    // The text editor ends by its close box.
    for (const QString& window : now)
        if (!shown.contains(window)) {
            ASSERT_TRUE(SendWindowClose(run.display.name(), window.toULong()));
            ASSERT_TRUE(Gone(run, window.toULong()));
        }
}

} // namespace
} // namespace cancel_refusal

#endif

TEST(CancelAndRefusalOnDisplayPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of CancelAndRefusalOnDisplay";
    ServeFileWriter();
}

// In each editor, and in the quotation's calculation sheet, F3 on the clicked service line; the
// article picker cancelled by Escape and by its close box, then "Abbrechen" and the editor closed.
TEST(CancelAndRefusalOnDisplay, ACancelledArticlePickerLeavesTheStoredServiceLineAsItWas)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    using namespace cancel_refusal;
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    AddDocuments(run);
    const SlowCore slow(run.program.processId());
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        QStringList stored = AllStored(run, e.lines);
        const Opened w = OpenStored(run, e);
        ASSERT_NE(w.editor, 0UL) << run.program.readAllStandardError().toStdString();
        IntoTheLine(run, w.editor);
        if (HasFatalFailure())
            return;
        for (const Cancel way : {Cancel::Escape, Cancel::CloseBox})
            PickerCancelled(run, e.lines, QStringLiteral("F3"), way);
        if (e.menuDown == kEditors[0].menuDown)
            CalculationSheet(run, e.lines, stored);
        if (HasFatalFailure())
            return;
        PressKeys(run, {QStringLiteral("alt+BackSpace")});
        CloseBoth(run, w);
        EXPECT_EQ(AllStored(run, e.lines), stored) << "after \"Abbrechen\" and the close";
    }
#endif
}

// In each editor, "Neumann" typed into the stored line's text while another workstation keeps the
// file longer than the program waits.
TEST(CancelAndRefusalOnDisplay, AWordRefusedInALinesTextLeavesNoEditorAndNothingStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    using namespace cancel_refusal;
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    AddDocuments(run);
    const SlowCore slow(run.program.processId());
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        const Opened w = OpenStored(run, e);
        ASSERT_NE(w.editor, 0UL) << run.program.readAllStandardError().toStdString();
        WordRefusedInTheText(run, e, w);
        CloseBoth(run, w);
        ASSERT_EQ(run.program.state(), QProcess::Running);
    }
#endif
}
