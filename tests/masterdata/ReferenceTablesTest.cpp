/*
 * The tests check the windows of the small reference tables, which share TF_RefTable and differ by
 * their configuration. A list of cases takes each listed table through its menu item, once with
 * full rights to add and print a row and once without the needed right. The other tests look at
 * single tables: keys of new rows, the start of the bank window, deletion of payment terms, the
 * bank fields of an insurer and a refused post. Windows opened by a menu item or by ShowBankenForm
 * block the test, so a ModalScript must be ready beforehand; those from openWindow do not.
 */
#include "masterdata/reference/ReferenceTables.h"

#include "RefTableFixture.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace
{

// One case holds what the menu tests need for a table: how to open its window, how to recognise
// it, what to enter and how to find that again on disk and on paper.
struct RefTableCase {
    ReferenceTable table;
    const char* handler; // the menu item's handler
    // Index into the user's rights. The cost types have one of their own, 36, the other tables
    // share 33.
    TRightFunction right;
    const char* objectName;
    const char* caption;
    const char* tableName;
    // The values are variants, so that a rate such as 14.6 goes into its field as a number and not
    // as text.
    std::vector<std::pair<const char*, QVariant>> values; // typed into the new row
    // This must be one of the fields in values, as the text searched for in the table and in the
    // print is taken from there.
    const char* foundField; // the new row is found by this field's value
    int variant; // the list's print-form variant
    std::unique_ptr<Report> (*design)();
};

// The list is built on the first call and shared by the tests that run over it.
const std::vector<RefTableCase>& RefTableCases()
{
    static const std::vector<RefTableCase> cases = {
        {ReferenceTable::Banken, "Banken1Click", 33, "F_Banken", "Banken", "Banken.DB",
            {{"BankName", "Volksbank Nienburg"}, {"BankBLZ", "25690009"}}, "BankName", 45001,
            CreateTQRBankList1},
        {ReferenceTable::Zahlbed, "Zahlungsbedingungen1Click", 33, "F_ZahlBed", "Zahlungsbedingungen",
            "Zahlbed.DB", {{"Z_Kurz", "45 Tg 1,5%"}, {"Z_Text", "Zahlbar in 45 Tagen mit 1,5% Skonto"}},
            "Z_Kurz", 53001, CreateTQRZahlbedList1},
        {ReferenceTable::Zahlart, "Zahlungsarten1Click", 33, "F_Zahlart", "Zahlungsarten", "Zahlart.DB",
            {{"ZA_Text", "Lastschrift"}}, "ZA_Text", 52001, CreateTQRZahlArtList1},
        {ReferenceTable::MengEinh, "Mengeneinheiten1Click", 33, "F_MengEinh", "Mengeneinheiten", "MgEinh.db",
            {{"VE_Kurz", "qm"}, {"VE_Lang", "Quadratmeter"}}, "VE_Lang", 48001, CreateTQRMengEHList1},
        {ReferenceTable::Krankenkasse, "Krankenkassen1Click", 33, "F_Krankenkasse", "Krankenkassen",
            "Krkassen.db",
            {{"KK_Match", "AOKNDS"}, {"KK_Langbezeich", "AOK Niedersachsen"}, {"KK_Satz", 14.6}}, "KK_Match",
            46001, CreateTQRKrKassList1},
        {ReferenceTable::Kostart, "Kostenarten1Click", 36, "F_Kostart", "Kostenarten definieren",
            "Kostart.DB", {{"A_RubrikNr", 2}, {"A_Text", "Reinigungsmittel"}}, "A_Text", 55001,
            CreateTQRKartList1},
    };
    return cases;
}

} // namespace

// Through its menu item each window opens modally; a new row is kept and the list prints it.
TEST_F(RefTableTest, EveryReferenceTableTakesANewRowAndPrintsIt)
{
    // Cleared first, so that only the handlers registered here answer, and cleared again at the
    // end to leave none behind.
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    for (const RefTableCase& c : RefTableCases()) {
        SCOPED_TRACE(c.objectName);
        // The variant must be registered before the print, because the choice of print form picks
        // from the registry.
        addListVariant(c.variant, c.design);
        QString found;
        // Field names are C strings, so their characters are compared; == would compare addresses.
        for (const auto& [field, value] : c.values)
            if (qstrcmp(field, c.foundField) == 0)
                found = value.toString();
        // A table may already hold rows, so the count before is noted and one more is expected
        // later. The block closes this table before the window opens.
        int before = 0;
        {
            Table t(QStringLiteral("TuloDB"), QString::fromLatin1(c.tableName));
            t.open();
            before = t.recordCount();
        }
        // The count of prints runs on across cases, so it starts again at zero for each.
        outputs = 0;
        bool seen = false;
        // Works in the window, then closes it whatever failed, so the modal loop ends.
        auto work = [&](TF_RefTable* w) {
            ASSERT_NE(w, nullptr);
            seen = true;
            EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
            ASSERT_TRUE(w->DBNavigator->btnClick(DbNavigator::Insert))
                << boxes->texts().join(u'|').toStdString();
            // The values are set on the fields of the inserted row directly, so the test does not
            // depend on the grid's columns.
            Table* t = w->table();
            for (const auto& [field, value] : c.values)
                t->fieldByName(QString::fromLatin1(field))->setValue(value);
            // Where the window's own post action is not enabled, the navigator's button posts the
            // row.
            if (w->ActionPost->isEnabled())
                w->ActionPost->trigger();
            else
                w->DBNavigator->btnClick(DbNavigator::Post);
            ASSERT_EQ(t->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
            // A script of its own: the outer one's timer does not fire while its step runs.
            ModalScript choose({chooseFirstVariant()});
            w->sbtnPrintClick(1);
        };
        // A failed ASSERT returns from work only, so the close after it still runs and the menu
        // call can end.
        ModalScript script({[&](QWidget* modal) {
            work(qobject_cast<TF_RefTable*>(modal));
            modal->close();
        }});
        MenuAction(QString::fromLatin1(c.handler))();
        EXPECT_TRUE(seen) << "the window was shown modally";
        EXPECT_EQ(script.remaining(), 0);
        // The row is searched by its text in the stored table. With the count below this shows
        // that it was added once and nothing else came with it.
        EXPECT_EQ(storedRows(c.tableName, c.foundField, found), 1);
        Table t(QStringLiteral("TuloDB"), QString::fromLatin1(c.tableName));
        t.open();
        EXPECT_EQ(t.recordCount(), before + 1);
        ASSERT_EQ(outputs, 1);
        // The pages are joined, so the entry may stand on any of them.
        EXPECT_TRUE(pages.join(QString()).contains(found)) << pages.join(QString()).toStdString();
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    }
    ClearMenuActions();
}

// The rights to change and to print do not open a window. The only reaction may be the refusal, so
// no script is prepared.
TEST_F(RefTableTest, MenuItemsRefuseAUserWithoutTheirRight)
{
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    for (const RefTableCase& c : RefTableCases()) {
        SCOPED_TRACE(c.objectName);
        CurrentUser.rights[c.right] = RightChange | RightPrint;
        boxes->clear();
        MenuAction(QString::fromLatin1(c.handler))();
        EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
        // Rights are global and several cases share index 33, so the full set is put back after
        // each.
        CurrentUser.rights[c.right] = 63;
    }
    ClearMenuActions();
}

// The highest key is found by going through all rows, since the last row need not hold it. With
// keys up to 7 the new row must get 8, in an empty table 1.
TEST_F(RefTableTest, NewRowsStartEmptyWithTheNextFreeKey)
{
    struct NewRowCase {
        ReferenceTable table;
        const char* keyField;
        // These fields must be empty in the new row. For Zahlart none is listed and only the key
        // is checked.
        std::vector<const char*> emptied;
    };
    const NewRowCase cases[] = {
        {ReferenceTable::Zahlbed, "Z_ID", {"Z_Kurz", "Z_Text"}},
        {ReferenceTable::Zahlart, "ZA_ID", {}},
        {ReferenceTable::MengEinh, "VE_ID", {"VE_Kurz", "VE_Lang"}},
        {ReferenceTable::Krankenkasse, "KK_ID", {"KK_Match", "KK_Langbezeich", "KK_Nummer"}},
    };
    for (const NewRowCase& c : cases) {
        auto w = openWindow(ReferenceTableConfig(c.table));
        SCOPED_TRACE(w->objectName().toStdString());
        Table* t = w->table();
        int highest = 0;
        for (t->first(); !t->eof(); t->next())
            highest = std::max(highest, t->fieldByName(QString::fromLatin1(c.keyField))->asInteger());
        ASSERT_TRUE(w->DBNavigator->btnClick(DbNavigator::Insert));
        EXPECT_EQ(t->fieldByName(QString::fromLatin1(c.keyField))->asInteger(), highest + 1);
        for (const char* f : c.emptied)
            EXPECT_EQ(t->fieldByName(QString::fromLatin1(f))->asString(), QString()) << f;
        // The row is given up, so the window is not destroyed in the middle of an insert.
        t->cancel();
    }
}

TEST_F(RefTableTest, BankWindowStartsOnANewRowOnlyWhenAsked)
{
    for (bool append : {false, true}) {
        // Set inside the step, so a call that shows no window fails instead of passing unchecked.
        bool checked = false;
        ModalScript script({[&](QWidget* modal) {
            auto* w = qobject_cast<TF_RefTable*>(modal);
            ASSERT_NE(w, nullptr);
            checked = true;
            Table* t = w->table();
            if (append) {
                EXPECT_EQ(t->state(), dsInsert);
                EXPECT_EQ(t->fieldByName(QStringLiteral("BankName"))->asString(), QString());
            } else {
                EXPECT_EQ(t->state(), dsBrowse);
                // Either sign of the end will do: the cursor past the last row or on it. An empty
                // table passes as well.
                EXPECT_TRUE(t->eof() || t->recNo() == t->recordCount()) << "on the last bank";
            }
            // For the append case this closes the window on a new row that was never filled in.
            w->close();
        }});
        ShowBankenForm(append);
        EXPECT_TRUE(checked) << append;
    }
    // One row with an empty name is expected in the table. A new row kept by mistake would make it
    // two.
    EXPECT_EQ(storedRows("Banken.DB", "BankName", QString()), 1) << "the cancelled new row is not kept";
}

// Term 10 is used by a customer and term 11 by a supplier, so the two deletions differ only in who
// refers to them.
TEST_F(RefTableTest, PaymentTermsACustomerUsesAreNotDeleted)
{
    addRow(QStringLiteral("Zahlbed.DB"), {{"Z_ID", 10}, {"Z_Kurz", "KUNDE"}});
    addRow(QStringLiteral("Zahlbed.DB"), {{"Z_ID", 11}, {"Z_Kurz", "LIEFERANT"}});
    addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 1}, {"K_Rechbed", 10}});
    addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 1}, {"K_Nr", 1}, {"K_Rechbed", 11}});
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Zahlbed));
    Table* t = w->table();

    ASSERT_TRUE(t->locate(QStringLiteral("Z_ID"), 10));
    // Yes answers the question before deleting. The second box is the refusal, which comes only
    // after that answer.
    boxes->enqueue(MessageAnswer::Yes);
    w->DBNavigator->btnClick(DbNavigator::Delete);
    ASSERT_EQ(boxes->count(), 2) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(boxes->texts().at(1),
        QStringLiteral("Datensatz wird von der Kundendatei verwendet!\r\rSie können diesen Datensatz erst "
                       "löschen,\rnachdem Sie alle Referenzen in der Kundendatei\rgelöscht haben"));
    EXPECT_EQ(storedRows("Zahlbed.DB", "Z_ID", 10), 1);

    // Suppliers' terms are not looked at.
    boxes->clear();
    ASSERT_TRUE(t->locate(QStringLiteral("Z_ID"), 11));
    boxes->enqueue(MessageAnswer::Yes);
    w->DBNavigator->btnClick(DbNavigator::Delete);
    // One box means the question alone, and the row is gone although the supplier still carries
    // its key.
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(storedRows("Zahlbed.DB", "Z_ID", 11), 0);
}

// Only the bank's name is chosen. The bank code must follow from the same bank, so the two fields
// cannot disagree.
TEST_F(RefTableTest, HealthInsurerTakesTheOtherHalfOfTheChosenBank)
{
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Krankenkasse));
    ASSERT_EQ(w->PageControl1->count(), 2);
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("&Grunddaten"));
    EXPECT_EQ(w->PageControl1->tabText(1), QStringLiteral("S&onstiges"));
    auto* name = w->findChild<QComboBox*>(QStringLiteral("DBLuCbBankname"));
    ASSERT_NE(name, nullptr);
    ChooseInDropDown(name, QStringLiteral("Sparkasse Hannover"));
    Table* t = w->table();
    EXPECT_EQ(
        t->fieldByName(QStringLiteral("KK_BankName"))->asString(), QStringLiteral("Sparkasse Hannover"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("KK_BankBlz"))->asString(), QStringLiteral("25050180"));
    // The choice has changed the row, and cancelling drops that before the window goes.
    t->cancel();
}

// The cost type's "Übernehmen" by its letter with no rubric: the box names the rubric, and the
// number typed after it lands in that column (not on the button), so the next post stores it.
TEST_F(RefTableTest, TheNumberTypedAfterARefusedPostLandsInTheColumnTheBoxNamed)
{
    auto w = openWindow(ReferenceTableConfig(ReferenceTable::Kostart));
    QApplication::setActiveWindow(w.get());
    // Keys and focus are checked here, and the focus widget is dependable only once the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* grid = w->findChild<DbGrid*>(QStringLiteral("GridKostart"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(w->DBNavigator->btnClick(DbNavigator::Insert));
    Table* t = w->table();
    // The number was given at the insert. It is noted now to find the row again after the post.
    const int number = t->fieldByName(QStringLiteral("A_Nr"))->asInteger();
    t->fieldByName(QStringLiteral("A_Text"))->setValue(QStringLiteral("Fensterreinigung"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
    // The box may come only after the key press has returned, so the test waits with a limit
    // instead of checking at once.
    QTRY_COMPARE_WITH_TIMEOUT(boxes->count(), 1, kLoopHangMs);
    EXPECT_TRUE(boxes->texts().first().startsWith(QStringLiteral("Sie müssen eine Rubriknummer")));
    // The worker's next key comes once the box has gone: the events queued meanwhile have run.
    QCoreApplication::processEvents();
    // The focus may be on the grid itself or on a cell editor inside it.
    ASSERT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
        << "the keyboard is in " << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(grid->columnFieldName(grid->currentIndex().column()), QStringLiteral("A_RubrikNr"));
    // The keys go to whatever has the focus, as real typing would. The 3 lands in the rubric
    // column and F10 posts the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    // Still the one box from before: the second post raised no objection.
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(storedRows("Kostart.DB", "A_Nr", number), 1);
    EXPECT_EQ(storedRows("Kostart.DB", "A_RubrikNr", 3), 1);
}
