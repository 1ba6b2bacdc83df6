// What a worker types into the document editors is what is billed: a VAT rate typed into a line
// sets the key the line is billed by, an object or customer number typed into the header brings
// its blocks as the pickers do (payment terms too), a typed invoice date does what the calendar
// does (year and month, the lines' VAT of that date, seen on paper); what names nothing gives one
// box and keeps the keyboard.
#include "RechnungListFixture.h"
#include "accounts/credit/GsEdit.h"
#include "core/data/Datamod1.h"
#include "core/documents/BuchungFlags.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <exception>
#include <functional>

namespace
{

// Fixture for the editor tests. On top of the invoice list set-up it gives a small set of rates,
// terms, customers and one object, chosen so that each expected value has a single source. Object
// 7 belongs to customer 12, who pays by terms 9. Customer 14 has no terms, so terms found on a
// document of customer 14 must come from elsewhere.
class TypedDocumentEntry : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        // Functions 1 to 63 get all right bits, so that no result here depends on a right the
        // current user lacks in one of them.
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        // Emptied first, so that exactly the four rows below decide every rate. A further row for
        // the same key could match the same date.
        Session::instance().database(MandantDataPath)->emptyTable(QStringLiteral("MwstSatz.DB"));
        addRow(QStringLiteral("MwstSatz.DB"), {{"Mwst_ID", 1}, {"Mwst_Nr", 0}, {"Mwst_Satz", 0.0}});
        // Key 1 has two rows split by date: 16 % up to 31.12.2006 and 19 % from 01.01.2007. A line
        // with key 1 therefore changes its rate when the document date crosses the new year, while
        // keys 0 and 2 have no date limits.
        addRow(QStringLiteral("MwstSatz.DB"),
            {{"Mwst_ID", 2}, {"Mwst_Nr", 1}, {"Mwst_Satz", 16.0}, {"Mwst_GueltigBis", QDate(2006, 12, 31)}});
        addRow(QStringLiteral("MwstSatz.DB"),
            {{"Mwst_ID", 3}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}});
        addRow(QStringLiteral("MwstSatz.DB"), {{"Mwst_ID", 4}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0}});
        addRow(QStringLiteral("Zahlbed.DB"),
            {{"Z_ID", 9}, {"Z_Text", "30 Tage netto"}, {"Z_NettoTage", 30}, {"Z_Tage", 0}, {"Z_Tage2", 0}});
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 12}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}, {"K_RechBed", 9},
                {"K_UmsGesamt", 0.0}});
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 14}, {"K_Nr", 14}, {"K_Match", "ANDERS"}, {"K_Name1", "Anders KG"},
                {"K_UmsGesamt", 0.0}});
        // O_Kunde ties the object to customer 12, so typing object 7 can bring that customer and
        // the customer's terms as well.
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}, {"O_KopienRG", 1}});
        // The object lookup may have been opened before object 7 was added, so it is refreshed to
        // see the new row.
        if (dm().TabLUObjekt->isActive())
            dm().TabLUObjekt->refresh();
        RegisterAngEditHooks();
        RegisterAuftEditHooks();
        RegisterLSEditHooks();
        RegisterRgEditHooks();
    }

    // A document of object 7 dated today with one service line of 4 x 30.00 at 19 % (key 1).
    static void addDocument(const QString& headerTable, const QString& lineTable)
    {
        // R_ID 1 is what the line's S_Ref points to. R_Mwst is left out on purpose of the checks:
        // a VAT sum found there later was written by the editor.
        addKnown(headerTable,
            {{"R_ID", 1}, {"R_Nr", "D-1"}, {"R_ObjektNr", 7}, {"R_KundenNr", 12}, {"R_Creator", 1},
                {"R_DatumDruck", QDate::currentDate()}, {"R_DatumErstell", QDate::currentDate()},
                {"R_Selected", false}, {"R_Buchung", 0}});
        // The amounts agree with each other: 4 x 30.00 is 120.00 net, 19 % of it is 22.80 VAT,
        // together 142.80 gross. After a change of rate the VAT must differ from 22.80.
        addKnown(lineTable,
            {{"S_ID", 11}, {"S_Ref", 1}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 1},
                {"S_Menge", 4.0}, {"S_EPreis", 30.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 120.0},
                {"S_MwstBetrag", 22.8}, {"S_Brutto", 142.8}, {"S_Kurztext", "Glasreinigung"}});
    }

    // Runs the work in the editor's own event loop once the step has returned, then closes it.
    static ModalScript::Step inEditor(std::function<void(DocumentEditorWindow*)> work)
    {
        // The work is captured by value, because the step and the queued call run after inEditor
        // has returned.
        return [work](QWidget* modal) {
            auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
            // A failed assertion leaves the step here, so nothing is queued for a window that is
            // not a document editor.
            ASSERT_NE(ed, nullptr) << modal->objectName().toStdString();
            // The editor is the context object of the queued call: if it is destroyed before the
            // call is delivered, Qt drops the call and the work never sees a dead pointer.
            QMetaObject::invokeMethod(
                ed,
                [ed, work] {
                    // Key presses go to the focused widget, and Qt gives the focus only within the
                    // active window, so the editor is made active before any typing.
                    QApplication::setActiveWindow(ed);
                    // An exception must not travel through Qt's event loop. Caught here it becomes
                    // a test failure, and the close below still runs.
                    try {
                        work(ed);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                    }
                    // Closing ends the modal loop. Without it the Edit call that opened the window
                    // would not return and the test would hang.
                    ed->close();
                },
                Qt::QueuedConnection);
        };
    }

    // The grid's cell of the first line in that column, typed into and left by Tab.
    static void typeIntoCell(DocumentEditorWindow* ed, const QString& field, const QString& text)
    {
        // The order matters: the text goes to whatever has the focus, so the grid takes it first,
        // then line and column are chosen. The column is looked up by field name and does not
        // depend on the grid's column order. Tab leaves the cell, which is what makes the editor
        // take the value.
        ed->Grid->setFocus();
        ed->lines()->first();
        ed->Grid->setSelectedIndex(ed->Grid->columnIndexOfField(field));
        TypeFocused(text);
        PressFocused(Qt::Key_Tab);
    }

    // What the focused header field holds replaced by the typed text, then Tab.
    static void typeAndTab(const QString& text)
    {
        // Selecting the content makes the typed text replace it; otherwise "7" typed after a
        // refused "99" could become "997". A focused widget that is no DbEdit gets the text
        // without a selection.
        if (auto* edit = qobject_cast<DbEdit*>(Focused()))
            edit->selectAll();
        TypeFocused(text);
        PressFocused(Qt::Key_Tab);
    }

    // With no focus at all the name is empty, so a comparison with an expected field name fails
    // instead of reading through a null pointer.
    static QString focusedName() { return Focused() ? Focused()->objectName() : QString(); }
};

// One editor in the table-driven rate test: where its document lives, how it is opened, what is
// typed and whether an unknown value is refused.
struct TypedKind {
    const char* name;
    // Pointers to members, not tables: the static list is built once, and each use resolves them
    // against the data module that dm() gives at that moment.
    Table* TDataModule1::*header;
    Table* TDataModule1::*lines;
    // Opens the editor on document D-1 and returns when it is closed, so a script must be waiting
    // before the call.
    std::function<void()> edit;
    const char* vatColumn; // the line column that takes the VAT
    const char* typed; // what is typed there for the reduced rate
    // This also picks the branch of the test: with null, "5" is expected to be accepted without a
    // box.
    const char* refusal; // the start of the box for "5"; none where a rate of no key bills key 0
};

// Four editors take a rate, the invoice takes the key itself. So "5" is a rate without a key in
// the first four and a key that does not exist in the invoice. The delivery note types "7,0" to
// cover the decimal comma.
const QList<TypedKind>& TypedKinds()
{
    static const QList<TypedKind> kinds = {
        {"Angebot", &TDataModule1::TabAngKopf, &TDataModule1::TabAngSatz, [] { EditAngebot("D-1"); },
            "S_Mwst", "7", nullptr},
        {"Auftrag", &TDataModule1::TabAuftKopf, &TDataModule1::TabAuftSatz, [] { EditAuftrag("D-1"); },
            "S_Mwst", "7", nullptr},
        {"Lieferschein", &TDataModule1::TabLSKopf, &TDataModule1::TabLSSatz,
            [] { EditLieferschein("D-1", 7, false, 0, 0); }, "S_Mwst", "7,0", nullptr},
        {"Gutschrift", &TDataModule1::TabGsKopf, &TDataModule1::TabGsSatz, [] { EditGutschrift("D-1"); },
            "S_Mwst", "7", nullptr},
        {"Rechnung", &TDataModule1::TabRechKopf, &TDataModule1::TabRechSatz, [] { EditRechnung("D-1"); },
            "S_MwstKz", "2", "Ungültiges Steuerkennzeichen!"},
    };
    return kinds;
}

} // namespace

// In every editor: the reduced rate typed into the line gives it key 2, billed and shown at 7 %;
// a rate of no key gives key 0 and shows that key's rate, the rate billed; a key that does not
// exist gives one box and keeps the keyboard in the grid, the line as it was.
TEST_F(TypedDocumentEntry, ARateTypedIntoALineIsTheRateBilled)
{
    // Each pass runs the whole cycle for one editor: add the document, type a wrong value, type a
    // right one, close, compare the tables, empty them.
    for (const TypedKind& kind : TypedKinds()) {
        SCOPED_TRACE(kind.name);
        const QString headerTable = (dm().*kind.header)->tableName();
        const QString lineTable = (dm().*kind.lines)->tableName();
        addDocument(headerTable, lineTable);
        // The counts below are totals, not differences, so boxes from the previous editor must be
        // gone.
        boxes->clear();
        // The -1 here and for the key matches no expected value, so the checks fail if the script
        // never reaches the editor.
        int boxesForUnknown = -1;
        bool keyboardInGrid = false;
        double shownAfterUnknown = 0;
        int keyAfterUnknown = -1;
        ModalScript script{inEditor([&](DocumentEditorWindow* ed) {
            typeIntoCell(ed, QString::fromLatin1(kind.vatColumn), QStringLiteral("5"));
            boxesForUnknown = boxes->count();
            // The focus may sit in a cell editor inside the grid, so ancestry is tested instead of
            // equality. It has to be read now, because the typing below moves the focus again.
            keyboardInGrid = ed->Grid->isAncestorOf(Focused());
            shownAfterUnknown = ed->lines()->fieldByName(QStringLiteral("S_Mwst"))->asFloat();
            keyAfterUnknown = ed->lines()->fieldByName(QStringLiteral("S_MwstKz"))->asInteger();
            // The value corrected in place.
            if (auto* cell = kind.refusal ? qobject_cast<QLineEdit*>(Focused()) : nullptr) {
                // After the refusal the cell is still open with "5" in it, so the text is selected
                // and overtyped without choosing the cell again.
                cell->selectAll();
                TypeFocused(QString::fromLatin1(kind.typed));
                PressFocused(Qt::Key_Tab);
            } else {
                // Here "5" was accepted and Tab has left the cell, so the way into the first
                // line's VAT column starts anew.
                typeIntoCell(ed, QString::fromLatin1(kind.vatColumn), QString::fromLatin1(kind.typed));
            }
        })};
        // Blocks until the queued work has closed the editor. Only after that do the captured
        // variables hold their results.
        kind.edit();
        // Nothing remaining means the editor window did appear and its step was used.
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(keyboardInGrid);
        if (kind.refusal) {
            EXPECT_EQ(boxesForUnknown, 1);
            // Stops before last() is called on an empty list.
            ASSERT_GE(boxes->count(), 1);
            EXPECT_TRUE(boxes->last().text.startsWith(QString::fromUtf8(kind.refusal)))
                << boxes->last().text.toStdString();
            // A refused key leaves the line at its old 19 %.
            EXPECT_DOUBLE_EQ(shownAfterUnknown, 19.0);
        } else {
            EXPECT_EQ(boxesForUnknown, 0);
            // No row of the rate table has 5 %, so the line falls to key 0, and the grid shows
            // that key's 0 % and not the typed 5.
            EXPECT_EQ(keyAfterUnknown, 0);
            EXPECT_DOUBLE_EQ(shownAfterUnknown, 0.0);
        }
        // Typing "7" and typing key "2" must end the same way, so these checks are shared by both
        // branches. They read the tables after the editor has closed.
        EXPECT_EQ(valueOf(lineTable, QStringLiteral("S_ID"), {11}, QStringLiteral("S_MwstKz")).toInt(), 2);
        EXPECT_DOUBLE_EQ(
            valueOf(lineTable, QStringLiteral("S_ID"), {11}, QStringLiteral("S_Mwst")).toDouble(), 7.0);
        // 120.00 net at 7 % is 8.40.
        EXPECT_NEAR(
            valueOf(lineTable, QStringLiteral("S_ID"), {11}, QStringLiteral("S_MwstBetrag")).toDouble(), 8.4,
            0.001);
        // The document has one line, so the header's VAT sum equals the line's VAT.
        EXPECT_NEAR(valueOf(headerTable, QStringLiteral("R_ID"), {1}, QStringLiteral("R_Mwst")).toDouble(),
            8.4, 0.001);
        // Every pass uses the same ids and the number D-1, so the document is removed before the
        // next editor's turn.
        Session::instance().database(MandantDataPath)->emptyTable(headerTable);
        Session::instance().database(MandantDataPath)->emptyTable(lineTable);
    }
}

// Types wrong and right numbers into a new invoice without ever setting the focus. Each step
// relies on where the one before left the keyboard, and the recorded sequence is compared after
// the editor has closed.
TEST_F(TypedDocumentEntry, NumbersTypedIntoTheInvoiceHeaderActAsTheirPickers)
{
    // What one step left behind: the boxes it raised and the field that then had the focus.
    struct Seen {
        QString step;
        int boxes;
        QString focus;
    };
    QVector<Seen> seen;
    QStringList stored;
    ModalScript script{inEditor([&](DocumentEditorWindow* ed) {
        // The new invoice gets its id from the editor, so it is read here to find the stored row
        // later.
        const int id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        // Boxes add up over the whole test, so each step records the difference.
        const auto step = [this, &seen](const char* name, const QString& text) {
            const int before = boxes->count();
            typeAndTab(text);
            seen.append({QString::fromLatin1(name), boxes->count() - before, focusedName()});
        };
        // Records that the keyboard starts in the object number; the first typed text depends on
        // it.
        seen.append({QStringLiteral("start"), 0, focusedName()});
        // Object 99 does not exist, so the focus stays and the next step overtypes the same field.
        step("unknown object", QStringLiteral("99"));
        step("object", QStringLiteral("7"));
        // Object 7 has already brought customer 12. Number 13 lies between the two existing
        // customers and names neither.
        step("unknown customer", QStringLiteral("13"));
        // The question comes up while Tab is being handled, so its answer has to be queued before
        // the step.
        boxes->enqueue(MessageAnswer::No); // not the customer's address as invoice address
        step("customer", QStringLiteral("14"));
        PressFocused(Qt::Key_F10);
        // Several field names separated by semicolons give one list in that order, which is why
        // the result is joined into a single string below.
        for (const QVariant& v : valueOf(QStringLiteral("Rechkopf.DB"), QStringLiteral("R_ID"), {id},
                 QStringLiteral(
                     "R_ObjektNr;R_OMatch;R_KundenNr;R_KMatch;R_Kname1;R_ZahlBedID;R_ZahlBedNettoTage"))
                                     .toList())
            stored << v.toString();
    })};
    EditRechnung(QString());
    EXPECT_EQ(script.remaining(), 0);

    // Each refused number gives one box and keeps its field. The valid customer also gives one
    // box, but that is the address question, and the focus moves on.
    const QVector<Seen> expected
        = {{"start", 0, "EditObjektNr"}, {"unknown object", 1, "EditObjektNr"}, {"object", 0, "EditKundenNr"},
            {"unknown customer", 1, "EditKundenNr"}, {"customer", 1, "EditKname1"}};
    // The loop indexes both lists by the same i, so unequal lengths must stop the test here.
    ASSERT_EQ(seen.size(), expected.size());
    for (int i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].step.toStdString());
        EXPECT_EQ(seen[i].boxes, expected[i].boxes);
        EXPECT_EQ(seen[i].focus, expected[i].focus) << "read-only fields without a command are passed";
    }
    const QStringList texts = boxes->texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Sie müssen eine gültige Kundennummer eingeben!")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kundenadresse als Rechnungsanschrift verwenden?")));
    // Customer 14 has replaced the object's customer 12. Terms 9 with 30 days still stand: they
    // came with object 7 through customer 12, and customer 14 has none of its own to put in their
    // place.
    EXPECT_EQ(stored.join(QLatin1Char('|')).toStdString(), "7|HAUS7|14|ANDERS|Anders KG|9|30");
}

// The invoice starts with today's date, where key 1 means 19 %. The typed day lies before 2007,
// where the same key means 16 %, so the new date alone must change the amounts.
TEST_F(TypedDocumentEntry, ATypedInvoiceDateDoesWhatTheCalendarDoes)
{
    addInvoice(1, 7, 12, QDate::currentDate());
    ModalScript script{inEditor([](DocumentEditorWindow* ed) {
        FindChildNamed<DbEdit>(ed, "EditDatum")->setFocus();
        typeAndTab(QStringLiteral("15.03.2006"));
        // The grid shows the rate the line is billed by.
        EXPECT_DOUBLE_EQ(ed->lines()->fieldByName(QStringLiteral("S_Mwst"))->asFloat(), 16.0);
    })};
    EditRechnung(QStringLiteral("*000001"));
    EXPECT_EQ(script.remaining(), 0);

    // Year and month are stored beside the date and must follow the typed day, not today.
    EXPECT_EQ(header(1, "R_Jahr").toInt(), 2006);
    EXPECT_EQ(header(1, "R_Monat").toInt(), 3);
    // Only this one bit is tested; other flags in R_Buchung may be set or not.
    EXPECT_NE(header(1, "R_Buchung").toInt() & BuchungDatumGewaehlt, 0);
    // 348.00 less 48.00 is 300.00 net, and 16 % of that is 48.00. At 19 % the VAT would be 57.00.
    EXPECT_NEAR(header(1, "R_Mwst").toDouble(), 48.0, 0.001);
    EXPECT_NEAR(header(1, "R_Brutto").toDouble(), 348.0, 0.001);
    EXPECT_NEAR(valueOf(QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), {11}, QStringLiteral("S_Mwst"))
                    .toDouble(),
        16.0, 0.001);

    // The list must stand on this invoice before the double click, which prints it.
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    DoubleClickColumn(window().HeaderGrid, 0);
    // Stops before last() is called on an empty list.
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_TRUE(printed.last().contains(QStringLiteral("zzgl. 16,0 % Mwst"))) << printed.last().toStdString();
    // The old rate must be gone from the paper altogether, not merely joined by the new one.
    EXPECT_FALSE(printed.last().contains(QStringLiteral("19,0 %"))) << printed.last().toStdString();
}

// No object is typed here, so the address can only come from the customer and the terms only from
// the typed number.
TEST_F(TypedDocumentEntry, ACustomerAndPaymentTermsTypedIntoAQuotationBringTheirBlocks)
{
    QStringList stored;
    int refused = 0;
    ModalScript script{inEditor([&](DocumentEditorWindow* ed) {
        const int id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        FindChildNamed<DbEdit>(ed, "EditKundenNr")->setFocus();
        // Queued before the number is typed, because the question appears during the Tab.
        boxes->enqueue(MessageAnswer::Yes); // the customer's address as quotation address
        typeAndTab(QStringLiteral("14"));
        FindChildNamed<DbEdit>(ed, "EditZahlBedID")->setFocus();
        // Counted after the customer's question, so that the difference holds only what the
        // unknown terms 77 raise.
        const int before = boxes->count();
        typeAndTab(QStringLiteral("77"));
        refused = boxes->count() - before;
        // The refusal keeps the focus, so "9" can be typed next without choosing the field again.
        EXPECT_EQ(focusedName(), QStringLiteral("EditZahlBedID"));
        typeAndTab(QStringLiteral("9"));
        PressFocused(Qt::Key_F10);
        for (const QVariant& v : valueOf(QStringLiteral("Angkopf.DB"), QStringLiteral("R_ID"), {id},
                 QStringLiteral("R_KundenNr;R_KMatch;R_OName1;R_ZahlBedID;R_ZahlBed;R_ZahlBedNettoTage"))
                                     .toList())
            stored << v.toString();
    })};
    EditAngebot(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(
        boxes->texts().contains(QStringLiteral("Sie müssen eine gültige Zahlungsbedingung eingeben!")));
    // "Anders KG" in R_OName1 is the effect of the Yes. Customer 14 names no terms, so 9, its text
    // and its 30 days all follow from the typed number.
    EXPECT_EQ(stored.join(QLatin1Char('|')).toStdString(), "14|ANDERS|Anders KG|9|30 Tage netto|30");
}

// The line starts at 19 % with 22.80 VAT. No F10 is pressed: the tables are read after the editor
// has been closed.
TEST_F(TypedDocumentEntry, ATypedDeliveryNoteDateGivesTheLinesTheRatesOfThatDate)
{
    addDocument(QStringLiteral("LSkopf.DB"), QStringLiteral("LSsatz.DB"));
    ModalScript script{inEditor([](DocumentEditorWindow* ed) {
        FindChildNamed<DbEdit>(ed, "EditDatumDruck")->setFocus();
        typeAndTab(QStringLiteral("15.03.2006"));
    })};
    EditLieferschein(QStringLiteral("D-1"), 7, false, 0, 0);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_NEAR(valueOf(QStringLiteral("LSsatz.DB"), QStringLiteral("S_ID"), {11}, QStringLiteral("S_Mwst"))
                    .toDouble(),
        16.0, 0.001);
    // 120.00 net at 16 % is 19.20, summed into the header as well as set in the line.
    EXPECT_NEAR(valueOf(QStringLiteral("LSkopf.DB"), QStringLiteral("R_ID"), {1}, QStringLiteral("R_Mwst"))
                    .toDouble(),
        19.2, 0.001);
}
