// The company record window on a real client; the lock tests run this binary a second time as the
// other workstation.
#include "shell/clients/Firmen.h"

#include "datamodule/RulesMasterFixture.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "shell/clients/FirmenHooks.h"
#include "shell/clients/FirmenMinNr.h"
#include "shell/main/PrintFormChoiceHooks.h"
#include "support/DropDownChoice.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"
#include "support/WindowClicks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace
{

// Set only for the second process, and carries its two paths. Empty means an ordinary run, in
// which the peer test skips itself.
constexpr const char* PeerEnv = "VERIMO_FIRMENLOCK_PEER";

// Opens the company window on the fixture's data module and offers helpers that act like a user or
// go round the window to the stored row. The window's own table is reached through firma();
// stored() and store() use separate cursors, so they show whether a change was really posted.
class FirmenTest : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        // The hooks are global, so the values found here are kept for TearDown. The print form
        // title is replaced by a plain text with the id in it, which makes the label predictable.
        savedFirmen_ = FirmenUi();
        savedChoice_ = PrintFormChoice();
        PrintFormChoice().GetPrintFormTitle = [](int id) { return QStringLiteral("Variante %1").arg(id); };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the data module it works with are still
        // there. The base class ends last, undoing SetUp in reverse.
        window_.reset();
        FirmenUi() = savedFirmen_;
        PrintFormChoice() = savedChoice_;
        RulesMasterFixture::TearDown();
    }

    // The returned reference is valid until the next open() or TearDown. On a second call the new
    // window is built before the old one is destroyed, so a test closes the first one beforehand.
    // FormShow() is called here explicitly and sets the window up for the shown record.
    TF_Firmen& open()
    {
        window_ = std::make_unique<TF_Firmen>();
        window_->show();
        window_->FormShow();
        return *window_;
    }

    // Sends the key presses straight to the widget, so neither focus nor an active window is
    // needed. The events carry only the text and no key code.
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    // Replaces the edit's text as a user does, then leaves it with Tab.
    static void enter(DbEdit* e, const QString& text, bool leave = true)
    {
        e->selectAll();
        type(e, text);
        if (leave)
            tabAway(e);
    }
    // Only the focus-out event is delivered; the real focus does not move. That is enough to run
    // what the field does on leaving.
    static void tabAway(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    // The company row as stored, read through a cursor of its own.
    static QVariant stored(const QString& field)
    {
        Table t(MandantDataPath, QStringLiteral("Firmen.DB"));
        t.open();
        t.first();
        return t.fieldByName(field)->value();
    }
    // Posts behind the window's back. The window's table has to be refreshed afterwards, as the
    // callers do, before it is expected to know the value.
    static void store(const QString& field, const QVariant& value)
    {
        Table t(MandantDataPath, QStringLiteral("Firmen.DB"));
        t.open();
        t.first();
        t.edit();
        t.fieldByName(field)->setValue(value);
        t.post();
    }

    Table* firma() { return dm().TabFirmen; }

    // The page holding the widget, chosen by a click on its tab.
    static void showPageOf(TF_Firmen& w, QWidget* inside)
    {
        for (int i = 0; i < w.PageControl1->count(); ++i) {
            if (w.PageControl1->widget(i)->isAncestorOf(inside)) {
                QTabBar* tabs = w.PageControl1->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            }
        }
        ASSERT_TRUE(inside->isVisible());
    }
    // An item of the logo's menu, opened with the right button on the picture.
    static void logoMenu(TF_Firmen& w, const char* item)
    {
        showPageOf(w, w.imgLogo);
        ChooseFromContextMenu(w.imgLogo, w.imgLogo->rect().center(), QLatin1String(item));
    }

    std::unique_ptr<TF_Firmen> window_;

private:
    // Copies of the global hooks as they were before the test, put back in TearDown.
    FirmenHooks savedFirmen_;
    PrintFormChoiceHooks savedChoice_;
};

} // namespace

// The other workstation: "edit", "set <field> <text>", "post", "cancel", "quit" on the company row;
// answers "PEER OK" or "PEER ERR <code>".
TEST(FirmenLockPeer, Serve)
{
    // The value reads "net folder|data folder", as the lock test passes it.
    const QString setup = qEnvironmentVariable(PeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second program of the company-record lock test";
    // Section 1 without an end takes all that follows the first bar, so the data path stays whole
    // even if it contains another one.
    Table firma(setup.section(QLatin1Char('|'), 1), QStringLiteral("Firmen.DB"));
    ServePeerCommands(
        setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("Bernd"), [&](const QStringList& args) {
            // Opened with the first command, not before serving has begun.
            if (!firma.isActive())
                firma.open();
            const QString cmd = args.value(0);
            if (cmd == QLatin1String("edit")) {
                // Rereads the row so that the edit starts from what the other program last posted.
                firma.refresh();
                firma.first();
                firma.edit();
            } else if (cmd == QLatin1String("set")) {
                // Takes one argument as the value, so the text sent by the test is a single word.
                firma.fieldByName(args.value(1))->setAsString(args.value(2));
            } else if (cmd == QLatin1String("post")) {
                firma.post();
            } else if (cmd == QLatin1String("cancel")) {
                firma.cancel();
            }
            // An empty result is answered as OK. The lambda does not catch anything itself; a
            // refused edit leaves it as an error, which the test then receives as ERR with the
            // code.
            return QString();
        });
}

TEST_F(FirmenTest, BaseNumbersComeFromTheCompanyRecord)
{
    // Pairs each field with the function that reads it, so a function reading a neighbour's field
    // is found. Each pass clears its field again, and 250 can therefore come only from the field
    // under test.
    const std::pair<const char*, int (*)()> functions[]
        = {{"F_MinNrKunden", GetMinNrKunden}, {"F_MinNrArtikel", GetMinNrArtikel},
            {"F_MinNrPersonal", GetMinNrPersonal}, {"F_MinNrTour", GetMinNrTour},
            {"F_MinNrProjekt", GetMinNrProjekt}, {"F_MinNrNotdienst", GetMinNrNotdienst}};
    for (const auto& [field, get] : functions) {
        SCOPED_TRACE(field);
        firma()->edit();
        firma()->fieldByName(field)->setAsInteger(250);
        firma()->post();
        EXPECT_EQ(get(), 250);
        firma()->edit();
        firma()->fieldByName(field)->clear();
        firma()->post();
        EXPECT_EQ(get(), 1) << "an empty field";
    }
    // Comes last because firma() goes through the data module and cannot be used after this.
    freeModule();
    EXPECT_EQ(GetMinNrKunden(), 1) << "without a data module";
}

TEST_F(FirmenTest, TabFollowsTheFieldsOfAPageInTheirOrder)
{
    TF_Firmen& w = open();
    // Collects the first count names on the given page in Tab order. It starts at F_NameIntern for
    // either page and skips what lies elsewhere, cannot take Tab or has another name prefix. The
    // limit of 400 steps ends the walk if the page has fewer fields, since the chain is a ring and
    // would go round for ever.
    const auto chain = [&](QWidget* page, int count) {
        QStringList names;
        QWidget* at = w.edit("F_NameIntern");
        for (int i = 0; i < 400 && names.size() < count; ++i, at = at->nextInFocusChain()) {
            if ((at->focusPolicy() & Qt::TabFocus) && page->isAncestorOf(at)
                && at->objectName().startsWith("F_"))
                names << at->objectName();
        }
        return names;
    };
    EXPECT_EQ(chain(w.tsGrunddaten, 23),
        (QStringList{"F_NameIntern", "F_Name1", "F_Name2", "F_Name3", "F_Telefon1", "F_Handy", "F_Fax",
            "F_Email", "F_Strasse", "F_Plz", "F_Ort", "F_Internet", "F_BankName", "F_Blz", "F_KontoNr",
            "F_Zahlart", "F_AutoSichernOP", "F_AutoSichernKontroll", "F_AutoSichernAblage",
            "F_AutoSichernRechErst", "F_AutoSichernRechDruck", "F_AutosichernTglErstell",
            "F_KostenausZeiterfass"}));
    // Covers the first nine cost fields only.
    EXPECT_EQ(chain(w.tsBasiskosten, 9),
        (QStringList{"F_JahresLohn", "F_VWL", "F_Sozialleistungen", "F_Lohnkosten", "F_Sozialabgaben",
            "F_ZVK", "F_Freileistungen", "F_LNebenkosten", "F_Miete"}));
}

TEST_F(FirmenTest, CostTotalsArePostedWhenTheirFieldIsLeft)
{
    TF_Firmen& w = open();
    // Leaving the field adds the rent to the overheads and these to the grand total, then posts
    // the row.
    enter(w.edit("F_Miete"), "100");
    EXPECT_EQ(firma()->state(), dsBrowse) << "posted without Übernehmen";
    EXPECT_DOUBLE_EQ(stored("F_Gemeinkosten").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(stored("F_GesamtKosten").toDouble(), 100.0);
    // The totals are formed anew from the single amounts: 150 replaces the former 100, and the
    // total is not 250.
    enter(w.edit("F_Miete"), "150");
    EXPECT_DOUBLE_EQ(stored("F_Gemeinkosten").toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(stored("F_GesamtKosten").toDouble(), 150.0);

    enter(w.edit("F_JahresLohn"), "1000");
    // The decimal comma is read as 200.5, so the wages come to 1000 + 200.5 = 1200.5.
    enter(w.edit("F_VWL"), "200,5");
    EXPECT_DOUBLE_EQ(stored("F_Lohnkosten").toDouble(), 1200.5);
    enter(w.edit("F_ZVK"), "30");
    EXPECT_DOUBLE_EQ(stored("F_LNebenkosten").toDouble(), 30.0);
    // Wages 1200.5, side costs 30 and overheads 150 make 1380.5.
    EXPECT_DOUBLE_EQ(stored("F_GesamtKosten").toDouble(), 1380.5);
    EXPECT_EQ(w.edit("F_GesamtKosten")->text(), firma()->fieldByName("F_GesamtKosten")->displayText());

    // Leaving "Jahresstunden" runs all three, on the amounts as stored now.
    store("F_Sonstigekosten", 9.5);
    store("F_Freileistungen", 10.0);
    // Without the refresh the window's table would still calculate with the old row.
    firma()->refresh();
    enter(w.edit("F_StundenproJahr"), "1600");
    EXPECT_DOUBLE_EQ(stored("F_StundenproJahr").toDouble(), 1600.0);
    // 30 + 10 give 40, and 150 + 9.5 give 159.5; with the wages of 1200.5 the grand total is 1400.
    // Neither of the two new amounts was typed in the window, so the totals show that all sums
    // were run again.
    EXPECT_DOUBLE_EQ(stored("F_LNebenkosten").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(stored("F_Gemeinkosten").toDouble(), 159.5);
    EXPECT_DOUBLE_EQ(stored("F_GesamtKosten").toDouble(), 1400.0);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
}

// A refused amount left with Tab or a click: its box once, the amount selected in its field
// with the keyboard, the totals and the stored amount as they were.
TEST_F(FirmenTest, RefusedAmountShowsOneBoxAndKeepsItsField)
{
    // A known amount from the start, so the last check can tell a kept value from a lost one.
    store("F_VWL", 200.0);
    firma()->refresh();
    TF_Firmen& w = open();
    // The scripted box takes the focus as a real one would, which by itself makes the field lose
    // it a second time. That is the situation in which a second box could appear.
    boxes->setTakesFocus(true);
    w.activateWindow();
    // Focus is checked for real here, and a window that is not active would not give it to the
    // field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.PageControl1->setCurrentWidget(w.tsBasiskosten);
    DbEdit* vwl = w.edit("F_VWL");
    // The second text has a letter O where a zero belongs: it looks like an amount but is not one.
    for (const char* typed : {"abc", "1O0,5"}) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (byClick ? " click" : " Tab"));
            boxes->clear();
            vwl->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([vwl] { return vwl->hasFocus(); }, kLoopHangMs));
            QTest::keyClick(vwl, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(vwl, QString::fromUtf8(typed));
            if (byClick)
                QTest::mouseClick(w.edit("F_Miete"), Qt::LeftButton);
            else
                QTest::keyClick(vwl, Qt::Key_Tab);
            // A few rounds of the event loop let anything posted during the focus change arrive,
            // so a late second box or a late jump of the focus is counted.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
            // Even after a click on F_Miete the keyboard must be back in the refused field.
            EXPECT_EQ(QApplication::focusWidget(), vwl);
            EXPECT_EQ(vwl->selectedText(), QString::fromUtf8(typed));
            // Takes the refused text back, so the next pass does not begin with a field that is
            // still in error.
            QTest::keyClick(vwl, Qt::Key_Escape);
        }
    }
    EXPECT_DOUBLE_EQ(stored("F_VWL").toDouble(), 200.0);
}

TEST_F(FirmenTest, EditsAreSavedWithUebernehmenOrOnClosingAndDroppedWithAbbrechen)
{
    TF_Firmen& w = open();
    EXPECT_EQ(w.PageControl1->currentWidget(), w.tsGrunddaten);
    EXPECT_FALSE(w.btnUebernehmen->isEnabled());
    enter(w.edit("F_Name1"), "Muster GmbH");
    // Unlike a cost field, an ordinary field leaves the row in edit state when it is left; nothing
    // is stored until Übernehmen or closing.
    EXPECT_EQ(firma()->state(), dsEdit);
    EXPECT_TRUE(w.btnUebernehmen->isEnabled());
    w.btnUebernehmen->click();
    EXPECT_EQ(stored("F_Name1").toString(), "Muster GmbH");

    enter(w.edit("F_Name1"), "Falsch");
    w.btnAbbrechen->click();
    EXPECT_EQ(w.edit("F_Name1")->text(), "Muster GmbH");
    EXPECT_EQ(stored("F_Name1").toString(), "Muster GmbH");

    // The field is not left, so the text exists only in the edit. Closing has to carry it into the
    // row before it posts.
    enter(w.edit("F_Ort"), "Hannover", false);
    w.close();
    EXPECT_EQ(stored("F_Ort").toString(), "Hannover") << "closing posts what was typed";

    TF_Firmen& again = open();
    EXPECT_EQ(again.edit("F_Name1")->text(), "Muster GmbH");
    EXPECT_EQ(again.edit("F_Ort")->text(), "Hannover");
}

TEST_F(FirmenTest, AnotherWorkstationsLockGivesTheLockMessageAndLosesNothing)
{
    // In the second process the variable is set; without this skip a peer could start a peer of
    // its own.
    if (!qEnvironmentVariableIsEmpty(PeerEnv))
        GTEST_SKIP();
    // Starts this program again with only the serving test selected, on the same net and data
    // folders, so both meet at the same lock.
    PeerProcess peer(PeerEnv, NetdirPath + QLatin1Char('|') + MandantDataPath, "FirmenLockPeer.Serve");
    ASSERT_EQ(peer.answer(), "READY");
    TF_Firmen& w = open();

    // The other workstation edits the row: this window can write nothing. A key that would start
    // the edit and leaving a cost field each report the lock.
    ASSERT_EQ(peer.ask("edit"), "OK");
    enter(w.edit("F_Name1"), "M");
    enter(w.edit("F_Miete"), "1");
    // The three boxes come from typing "M", from typing "1", and from leaving F_Miete, which tries
    // to post its totals. Leaving F_Name1 adds none, as there is no edit to carry on.
    ASSERT_EQ(boxes->texts().size(), 3) << boxes->texts().join('|').toStdString();
    for (const QString& text : boxes->texts())
        EXPECT_EQ(text, "Datensatz ist gesperrt von Bernd.");
    EXPECT_EQ(firma()->state(), dsBrowse);
    EXPECT_TRUE(stored("F_Name1").isNull());
    EXPECT_DOUBLE_EQ(stored("F_Gemeinkosten").toDouble(), 0.0);

    // Its post arrives; then this window edits the row as it is now.
    ASSERT_EQ(peer.ask("set F_Name2 Zweigstelle"), "OK");
    ASSERT_EQ(peer.ask("post"), "OK");
    boxes->clear();
    // The first key starts the edit and takes the lock. It also brings in the row as posted by the
    // other side, so F_Name2 shows the new text without a refresh here.
    enter(w.edit("F_Name1"), "Meins", false);
    EXPECT_EQ(w.edit("F_Name2")->text(), "Zweigstelle");
    EXPECT_EQ(peer.ask("edit"), QStringLiteral("ERR %1").arg(int(DbErrorCode::RecordLocked)))
        << "this window holds the row while it edits";
    w.btnUebernehmen->click();
    EXPECT_EQ(stored("F_Name1").toString(), "Meins");
    // Posting the name must not put the old, empty F_Name2 back over the other workstation's
    // value.
    EXPECT_EQ(stored("F_Name2").toString(), "Zweigstelle");
    // The post has released the lock, so the peer can edit again; it cancels in order to leave the
    // row free.
    EXPECT_EQ(peer.ask("edit"), "OK");
    EXPECT_EQ(peer.ask("cancel"), "OK");
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
}

TEST_F(FirmenTest, DefaultInvoiceFormChangesOnlyForAnotherChoice)
{
    QList<int> offered;
    int answer = 0;
    // 10001 is the default for document kind 2 only; any other kind would give -1 and show up in
    // the list of offered forms.
    FirmenUi().DefaultDocumentPrintForm = [](int kind) { return kind == 2 ? 10001 : -1; };
    PrintFormChoice().SelectPrintForm = [&](int type, int current, int, int) {
        EXPECT_EQ(type, 10000);
        offered << current;
        return answer;
    };
    // With an empty field the dialog is offered the default 10001, while the label still shows the
    // stored state as 0.
    store("F_PrintFormNo", QVariant());
    firma()->refresh();
    TF_Firmen& w = open();
    EXPECT_EQ(w.lbPrintForm->text(), "Variante 0");
    // 0 is a cancelled dialog and 10001 the form already in force. Neither may start an edit,
    // which would lock the row for nothing.
    for (int choice : {0, 10001}) {
        answer = choice;
        w.btnPrintForm->click();
        EXPECT_EQ(firma()->state(), dsBrowse) << choice;
        EXPECT_EQ(w.lbPrintForm->text(), "Variante 0");
    }
    answer = 10003;
    w.btnPrintForm->click();
    EXPECT_EQ(firma()->state(), dsEdit);
    // The choice is written to the open edit only and needs Übernehmen to be stored.
    EXPECT_EQ(firma()->fieldByName("F_PrintFormNo")->asInteger(), 10003);
    EXPECT_EQ(w.lbPrintForm->text(), "Variante 10003");
    w.btnUebernehmen->click();
    w.btnPrintForm->click();
    // The fourth click offers the form just saved in place of the default.
    EXPECT_EQ(offered, (QList<int>{10001, 10001, 10001, 10003}));
}

TEST_F(FirmenTest, PrintUsesTheChosenVariantOfItsFamily)
{
    QStringList printed;
    int chosen = 0;
    PrintFormChoice().SelectPrintForm = [&](int type, int current, int, int) {
        EXPECT_EQ(type, 38000);
        // The current form is 0 at each click, also after 38002 was chosen, so the choice is asked
        // for anew each time.
        EXPECT_EQ(current, 0);
        return chosen;
    };
    // 38002 / 1000 and 38000 / 1000 are both 38. The 0 of a cancelled choice belongs to no family.
    FirmenUi().SameFormFamily = [](int id, int type) { return id != 0 && id / 1000 == type / 1000; };
    FirmenUi().PrintFormPath = [](int id) { return QStringLiteral("ORM%1.QFD").arg(id); };
    FirmenUi().PrintFirma01Report
        = [&](bool preview, const QString& file) { printed << (preview ? "Vorschau " : "Druck ") + file; };
    TF_Firmen& w = open();
    // Nothing has been chosen yet, so this click must not print; the list below begins with the
    // second one.
    w.btnVorschau->click();
    chosen = 38002;
    w.btnDrucken->click();
    w.btnVorschau->click();
    EXPECT_EQ(printed, (QStringList{"Druck ORM38002.QFD", "Vorschau ORM38002.QFD"}));
}

TEST_F(FirmenTest, LogoIsLoadedShownAndDeleted)
{
    TF_Firmen& w = open();
    logoMenu(w, "Info1");
    EXPECT_EQ(boxes->texts(), QStringList{"Kein Bild geladen!"});

    // Width and height differ, so the size message would reveal them if they were swapped.
    QImage picture(2, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = home.file("logo.png");
    ASSERT_TRUE(picture.save(file));
    w.LoadLogoFile(file);
    // The logo is posted at once and does not wait for Übernehmen.
    EXPECT_EQ(firma()->state(), dsBrowse);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's own bytes are stored, not the picture encoded again, which would give other
    // bytes.
    EXPECT_EQ(stored("F_Logo").toByteArray(), f.readAll()) << "stored byte for byte";
    EXPECT_FALSE(w.imgLogo->pixmap().isNull());
    boxes->clear();
    logoMenu(w, "Info1");
    EXPECT_EQ(boxes->texts(), QStringList{"Breite : 2\rHöhe  : 3"});

    boxes->clear();
    // Queues one answer for each of the two delete attempts: the first keeps the logo, the second
    // removes it from the row and the picture from the window.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
    logoMenu(w, "BildLoeschen1");
    EXPECT_FALSE(stored("F_Logo").isNull());
    logoMenu(w, "BildLoeschen1");
    EXPECT_EQ(boxes->texts().value(1), "Soll die Grafik wirklich gelöscht werden?");
    EXPECT_TRUE(stored("F_Logo").isNull());
    EXPECT_TRUE(w.imgLogo->pixmap().isNull());
}

TEST_F(FirmenTest, ChoosingABankFillsTheOtherBankField)
{
    TF_Firmen& w = open();
    // The drop-downs are used with real focus, so the window has to be active first.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    showPageOf(w, w.F_BankName);
    // The choice fills both the field itself and its partner, here the bank code that belongs to
    // the name.
    ChooseFromDropDown(w.F_BankName, "Sparkasse Hannover");
    EXPECT_EQ(firma()->fieldByName("F_BankName")->asString(), "Sparkasse Hannover");
    EXPECT_EQ(firma()->fieldByName("F_Blz")->asString(), "25050180");
    EXPECT_EQ(w.F_Blz->currentText(), "25050180");

    // The same in the other direction: the code brings the name.
    ChooseFromDropDown(w.F_Blz, "25190001");
    EXPECT_EQ(firma()->fieldByName("F_BankName")->asString(), "Hannoversche Volksbank");
    QTest::mouseClick(w.btnUebernehmen, Qt::LeftButton);
    EXPECT_EQ(stored("F_Blz").toString(), "25190001");

    // Leaving the drop-down without a choice changes nothing.
    store("F_BankName", "Unbekannte Bank");
    // The stored name now matches no listed bank, while the code is still the one of the former
    // choice. Passing through the field with Tab must not look the name up and clear or replace
    // either of them.
    firma()->refresh();
    w.F_BankName->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.F_BankName->hasFocus(); }, kLoopHangMs));
    QTest::keyClick(w.F_BankName, Qt::Key_Tab);
    EXPECT_FALSE(w.F_BankName->hasFocus());
    EXPECT_EQ(firma()->state(), dsBrowse);
    EXPECT_EQ(stored("F_Blz").toString(), "25190001");

    // The list shows the text, but the field stores its number.
    ChooseFromDropDown(w.F_Zahlart, "Bar");
    EXPECT_EQ(firma()->fieldByName("F_Zahlart")->asInteger(), 2);
}

TEST_F(FirmenTest, RichTextGroupsOpenTheEditorOnTheEditedRow)
{
    QStringList edited;
    // Stands in for the editor and records which view and field it was given. The row must already
    // be in edit state at that moment, so that the editor's result can be written to the field.
    FirmenUi().EditDbRichText = [&](QWidget*, QTextEdit* view, Field* field) {
        EXPECT_EQ(field->dataSet()->state(), dsEdit);
        edited << view->objectName() + "=" + field->fieldName();
    };
    TF_Firmen& w = open();
    showPageOf(w, w.F_REBrieffussKA);
    // The click goes to the viewport, because that is the part of a text edit that receives the
    // mouse.
    QTest::mouseClick(w.F_REBrieffussKA->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(edited, QStringList{"F_REBrieffussKA=F_REBrieffussKA"});
    // A double click is one click: the editor opens once.
    edited.clear();
    DoubleClickAt(w.F_REBriefkopf->viewport(), QPoint(5, 5));
    EXPECT_EQ(edited, QStringList{"F_REBriefkopf=F_REBriefkopf"});
}
