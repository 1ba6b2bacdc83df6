/*
 * Tests the invoice template editor through the hook AppHooks().accounts.EditRgv and then compares
 * the headers in RgvKopf.DB and the lines in RgvSatz.DB. EditRgv blocks while the editor is open,
 * so a ModalScript step posts the real work into the editor's event loop, and further steps answer
 * the pickers that this work opens. Results are read after the editor has closed, through separate
 * Table objects. Two parts work without the editor: the table of RgvRechmodeAllowed cases and the
 * header rules on a bare Table. The fixture has to wire the hooks before EditRgv is called.
 */
#include "accounts/templates/RgvEdit.h"

#include "accounts/templates/RgvEditRules.h"
#include "accounts/templates/TemplatesWiring.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>

#include <functional>

namespace
{

// A fresh client with customer 12 and its object 7 (address "Haus Sieben"), an article at key 2,
// service 30 defined at the object and service 31 not; the template hooks wired.
class RgvEditTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // The variable belongs to the whole process and points into this test's temporary
        // directory, so TearDown has to remove it again.
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_Mwst", 2}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0},
                {"T_BasisEinheit", "Std"}});
        addRow(QStringLiteral("Taetig.DB"), {{"T_ID", 4}, {"T_Nr", 31}, {"T_Match", "DACH"}});
        // This row ties service 30 to object 7. Service 31 has a record in Taetig.DB but no such
        // row, and the tests of calculation mode 2 depend on that difference.
        addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 1}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 30}});
        createModule();
        // Gives entries 1 to 63 the value 63, the six lowest bits set, so that no missing right
        // gets in the way of a test.
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
        // The tests open the editor through AppHooks(), so EditRgv has to be in place before a
        // test body runs.
        WireTemplateHooks();
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // Opens a Table of its own and so counts stored records, independent of the editor's cursor
    // and of a record still being edited there.
    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // Reads one field of the record whose key field matches. Without a match the result is an
    // invalid QVariant, which converts to 0, false or an empty string, so an expected value of 0
    // or "" does not by itself show that the record exists.
    static QVariant value(
        const QString& table, const QString& key, const QVariant& keyValue, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, keyValue) ? t.fieldByName(field)->value() : QVariant();
    }

    // Builds a script step that answers a selection dialog: it moves the dialog's own data set to
    // the key and presses OK, which takes the current record. The arguments are captured by value
    // because the step runs long after this function has returned.
    static ModalScript::Step pick(const QString& keyField, const QVariant& key)
    {
        return [keyField, key](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            // EXPECT and not ASSERT, so that OK is still pressed and the dialog closes even when
            // the key is not found.
            EXPECT_TRUE(t->locate(keyField, key)) << keyField.toStdString();
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        };
    }

    static TF_RgvEdit* editor(QWidget* modal)
    {
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_RgvEdit"));
        // The cast gives null for a dialog of another class, while a wrong object name is merely
        // recorded as a failure.
        return qobject_cast<TF_RgvEdit*>(modal);
    }

    // The work runs in the editor's own loop once the step returned, so pickers it opens are
    // served by the following steps.
    static ModalScript::Step inEditor(std::function<void(TF_RgvEdit*)> work)
    {
        return [work](QWidget* modal) {
            TF_RgvEdit* ed = editor(modal);
            // The editor is the context object of the queued call, so Qt drops the call if the
            // editor is destroyed first. The work is copied into the call because the step itself
            // has ended by then.
            QMetaObject::invokeMethod(
                ed, [ed, work] { work(ed); }, Qt::QueuedConnection);
        };
    }

    // Writes the values into the current line and leaves edit mode, so that the line is stored.
    // QVariantMap goes through its keys in sorted order, not in the order written at the call:
    // S_EPreis, S_Kurztext, S_Menge, then S_PosArt.
    static void setLine(Table& l, const QVariantMap& values)
    {
        // A line that was just appended is already in insert state; edit() is called just for one
        // that is merely being viewed.
        if (l.state() != dsInsert && l.state() != dsEdit)
            l.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            l.fieldByName(it.key())->setValue(it.value());
        l.checkBrowseMode();
    }

    TempDir windir;
};

// Id 0 asks for a new template. Its header is stored with defaults even when nothing is typed, and
// EditRgv returns the id the editor was showing.
TEST_F(RgvEditTest, NewTemplateClosedWithoutInputStaysWithItsDefaults)
{
    int shownId = 0;
    QString caption;
    ModalScript script{[&](QWidget* modal) {
        TF_RgvEdit* ed = editor(modal);
        caption = ed->windowTitle();
        shownId = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        ed->activate(); // a later activation makes no second header
        ed->close();
    }};
    const int id = AppHooks().accounts.EditRgv(0);
    // No step may be left over; otherwise the dialog did not open and the values captured above
    // are still the initial ones.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(caption, QStringLiteral("Layout Rechnungsformular"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(id, shownId);
    EXPECT_EQ(rows(QStringLiteral("RgvKopf.DB")), 1);
    EXPECT_EQ(rows(QStringLiteral("RgvSatz.DB")), 0);
    const auto field
        = [id](const char* name) { return value("RgvKopf.DB", "R_ID", id, QString::fromLatin1(name)); };
    // The template number depends on the object, so it stays empty as long as none is chosen.
    EXPECT_EQ(field("R_Nr").toString(), QString());
    EXPECT_EQ(field("R_RgState").toInt(), 2);
    EXPECT_EQ(field("R_Intervall").toInt(), 0);
    EXPECT_EQ(field("R_ObjektNr").toInt(), 0);
    // The expected form comes from the same function that supplies the default, so the test does
    // not depend on a particular form number.
    EXPECT_EQ(field("R_PrintFormNo").toInt(), DefaultDocumentPrintForm(NrKindRechnung));
    for (const char* flag : {"R_AutoLS", "R_Ausgesetzt", "R_LeerrechnungErlaubt"})
        EXPECT_FALSE(field(flag).toBool()) << flag;
    EXPECT_NEAR(field("R_Brutto").toDouble(), 0.0, 0.001);
}

TEST_F(RgvEditTest, ObjectGivesTheNextTemplateNumberAndLinesAreSummedByVatKey)
{
    // Object 7 already has template RV7_01, so the new one has to become RV7_02.
    addRow(QStringLiteral("RgvKopf.DB"), {{"R_ID", 1}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}});
    int id = 0;
    QString numberAfterRepick;
    // The work opens three pickers in turn: object, object, article. The pick steps at the end of
    // the script must stand in that same order.
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
                           Table* h = ed->header();
                           id = h->fieldByName(QStringLiteral("R_ID"))->asInteger();
                           EXPECT_TRUE(ed->pickObject());
                           // The same object again brings its customer again and keeps the number.
                           EXPECT_TRUE(ed->pickObject());
                           numberAfterRepick = h->fieldByName(QStringLiteral("R_Nr"))->asString();
                           ed->lineArticle();
                           Table* l = ed->lines();
                           // A line without a VAT key of its own; its amount is expected under key
                           // 1 in the totals below.
                           l->append();
                           setLine(*l, {{"S_Kurztext", "Pflege"}, {"S_Menge", 2.0}, {"S_EPreis", 100.0}});
                           // A subtotal line carries no amounts and gets its text.
                           l->append();
                           // Because the map is sorted, quantity and price are written first and
                           // S_PosArt last, so the change to a subtotal has to clear a price that
                           // is already there.
                           setLine(*l, {{"S_Menge", 5.0}, {"S_EPreis", 7.0}, {"S_PosArt", 4}});
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("A_ID"), 5)};
    EXPECT_EQ(AppHooks().accounts.EditRgv(0), id);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_Nr").toString(), QStringLiteral("RV7_02"));
    EXPECT_EQ(numberAfterRepick, QStringLiteral("RV7_02"));
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);

    Table lines(MandantDataPath, QStringLiteral("RgvSatz.DB"));
    lines.open();
    EXPECT_EQ(lines.recordCount(), 3);
    ASSERT_TRUE(lines.locate(QStringLiteral("S_SrcNr"), QStringLiteral("A5")));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Ref"))->asInteger(), id);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 3);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_PosTyp"))->asInteger(), 0);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_MwstKz"))->asInteger(), 2);
    // The article line is marked "manuell" although it came from a picker.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("manuell"));
    ASSERT_TRUE(lines.locate(QStringLiteral("S_PosArt"), 4));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Kurztext"))->asString(), QStringLiteral("Zwischensumme"));
    EXPECT_NEAR(lines.fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 0.0, 0.001);

    // The typed line gives 2 x 100 = 200 net and 38 VAT under key 1, which is 19 %. The article
    // gives 10 net and 0.70 VAT under key 2, which is 7 %. Together that is 210 + 38.70 = 248.70;
    // the 5 x 7 = 35 of the subtotal line must not appear.
    const struct {
        const char* field;
        double expected;
    } totals[] = {{"R_Netto1", 200.0}, {"R_Mwst1", 38.0}, {"R_Netto2", 10.0}, {"R_Mwst2", 0.70},
        {"R_Netto", 210.0}, {"R_Mwst", 38.70}, {"R_Brutto", 248.70}};
    for (const auto& t : totals)
        EXPECT_NEAR(
            value("RgvKopf.DB", "R_ID", id, QString::fromLatin1(t.field)).toDouble(), t.expected, 0.001)
            << t.field;
}

TEST_F(RgvEditTest, ExistingTemplateIsEditedAndItsIdReturned)
{
    // The print form is stored as 0 on purpose: opening the template has to replace it with the
    // default form.
    addRow(QStringLiteral("RgvKopf.DB"),
        {{"R_ID", 40}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}, {"R_KundenNr", 12}, {"R_PrintFormNo", 0}});
    // No net amount is stored here or in the header, so the amounts checked below must come from
    // the editor's own calculation.
    addRow(QStringLiteral("RgvSatz.DB"),
        {{"S_ID", 400}, {"S_Ref", 40}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Menge", 1.0}, {"S_EPreis", 50.0}, {"S_MwstKz", 1}, {"S_Kurztext", "Reinigung"}});
    QString objectShown;
    int linesShown = 0;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
        objectShown = ed->EditObjektNr->text();
        linesShown = ed->lines()->recordCount();
        // One changed quantity has to reach both tables: 3 x 50 = 150 net in the line and the
        // header, and 150 x 1.19 = 178.50 gross.
        setLine(*ed->lines(), {{"S_Menge", 3.0}});
        ed->close();
    })};
    EXPECT_EQ(AppHooks().accounts.EditRgv(40), 40);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(objectShown, QStringLiteral("7"));
    EXPECT_EQ(linesShown, 1);
    EXPECT_EQ(
        value("RgvKopf.DB", "R_ID", 40, "R_PrintFormNo").toInt(), DefaultDocumentPrintForm(NrKindRechnung));
    EXPECT_NEAR(value("RgvSatz.DB", "S_ID", 400, "S_Netto").toDouble(), 150.0, 0.001);
    EXPECT_NEAR(value("RgvKopf.DB", "R_ID", 40, "R_Netto1").toDouble(), 150.0, 0.001);
    EXPECT_NEAR(value("RgvKopf.DB", "R_ID", 40, "R_Brutto").toDouble(), 178.50, 0.001);
    EXPECT_EQ(rows(QStringLiteral("RgvKopf.DB")), 1);
}

TEST_F(RgvEditTest, CtrlDelDeletesALineOnlyAfterYes)
{
    // The header starts with a net total of 50, so the 0 expected at the end shows that deleting
    // the line also recalculates the header.
    addRow(QStringLiteral("RgvKopf.DB"),
        {{"R_ID", 40}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}, {"R_Netto1", 50.0}});
    addRow(QStringLiteral("RgvSatz.DB"),
        {{"S_ID", 400}, {"S_Ref", 40}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Menge", 1.0}, {"S_EPreis", 50.0}, {"S_MwstKz", 1}, {"S_Netto", 50.0}});
    int afterNo = 0, afterYes = 0;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
        // The answers are used in order: the first pass of the loop gets No, the second gets Yes.
        boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
        for (int* count : {&afterNo, &afterYes}) {
            // The handler takes the key by reference and sets it to 0 to mark it as handled. It
            // does so after No as well, so the grid does not act on the key itself.
            int key = Qt::Key_Delete;
            ed->Grid->onKeyDown(key, Qt::ControlModifier);
            EXPECT_EQ(key, 0);
            *count = ed->lines()->recordCount();
        }
        ed->close();
    })};
    EXPECT_EQ(AppHooks().accounts.EditRgv(40), 40);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(afterNo, 1);
    EXPECT_EQ(afterYes, 0);
    // The question has to come up on both passes, so the first key press was really refused and
    // not ignored.
    EXPECT_EQ(boxes->texts().count(QStringLiteral("Möchten Sie den Datensatz löschen?")), 2);
    EXPECT_EQ(rows(QStringLiteral("RgvSatz.DB")), 0);
    EXPECT_NEAR(value("RgvKopf.DB", "R_ID", 40, "R_Netto1").toDouble(), 0.0, 0.001);
}

// Unlike id 0, an unknown id makes no new header: a message appears and the result is 0. There is
// no script because no editor opens.
TEST_F(RgvEditTest, MissingTemplateIsReportedAndNothingIsMade)
{
    EXPECT_EQ(AppHooks().accounts.EditRgv(99), 0);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
    EXPECT_EQ(rows(QStringLiteral("RgvKopf.DB")), 0);
}

TEST_F(RgvEditTest, CalculationByServiceFrequencyOnlyForServicesOfTheObject)
{
    // Modes 0 and 1 are accepted for a manual line without a service. Mode 2 needs position type 1
    // and a service defined at that very object: 7 with 30 passes, while 7 with 31, position type
    // 4 and object 8 each fail on one condition.
    const struct {
        int mode, posTyp, objektNr, taetigNr;
        bool allowed;
    } cases[] = {{0, 4, 7, 0, true}, {1, 4, 7, 0, true}, {2, 1, 7, 30, true}, {2, 1, 7, 31, false},
        {2, 4, 7, 30, false}, {2, 1, 8, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(RgvRechmodeAllowed(c.mode, c.posTyp, c.objektNr, c.taetigNr), c.allowed)
            << c.mode << " " << c.posTyp << " " << c.objektNr << " " << c.taetigNr;

    addRow(QStringLiteral("RgvKopf.DB"), {{"R_ID", 40}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}});
    // A manual line with mode 2 cannot become a service line; a service line of the object may
    // take mode 2 in the box, but not keep it for a service the object does not have.
    addRow(QStringLiteral("RgvSatz.DB"),
        {{"S_ID", 400}, {"S_Ref", 40}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Rechmode", 2}});
    // S_SrcNr holds the service's number 30, while S_MatID holds its record id 3; the pickers and
    // the checks below use the record id.
    addRow(QStringLiteral("RgvSatz.DB"),
        {{"S_ID", 401}, {"S_Ref", 40}, {"S_PosNr", 2000000}, {"S_PosArt", 0}, {"S_PosTyp", 1},
            {"S_SrcNr", "30"}, {"S_MatID", 3}, {"S_Origin", 8}});
    // The flags start at the opposite of what is expected, so work that stops early makes the
    // checks fail instead of passing by chance.
    bool manualTaken = true, modeTaken = false, otherServiceTaken = true;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
                           Table* l = ed->lines();
                           ASSERT_TRUE(l->locate(QStringLiteral("S_ID"), 400));
                           // The first pick answers this with service 30. The object does have
                           // that service, yet the line is refused because it already carries mode
                           // 2.
                           ed->lineService();
                           manualTaken = l->fieldByName(QStringLiteral("S_PosTyp"))->asInteger() == 1;
                           ASSERT_TRUE(l->locate(QStringLiteral("S_ID"), 401));
                           l->edit();
                           l->fieldByName(QStringLiteral("S_Rechmode"))->setAsInteger(2);
                           l->post();
                           modeTaken = l->fieldByName(QStringLiteral("S_Rechmode"))->asInteger() == 2;
                           // The second pick offers service 31, which object 7 lacks. As the line
                           // now has mode 2, the change is refused and service 30 stays.
                           ed->lineService();
                           otherServiceTaken = l->fieldByName(QStringLiteral("S_MatID"))->asInteger() == 4;
                           ed->close();
                       }),
        pick(QStringLiteral("T_ID"), 3), pick(QStringLiteral("T_ID"), 4)};
    const QString refused = RgvRechmodeRefusedText();
    EXPECT_EQ(AppHooks().accounts.EditRgv(40), 40);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_FALSE(manualTaken);
    EXPECT_TRUE(modeTaken);
    EXPECT_FALSE(otherServiceTaken);
    // Two refusals, one for each lineService call; setting mode 2 on the line of service 30 raised
    // none.
    EXPECT_EQ(boxes->texts().count(refused), 2);
    EXPECT_EQ(value("RgvSatz.DB", "S_ID", 400, "S_PosTyp").toInt(), 4);
    EXPECT_EQ(value("RgvSatz.DB", "S_ID", 401, "S_MatID").toInt(), 3);
}

TEST_F(RgvEditTest, TakenOverInvoiceFillsAFreshTemplateButOnlyLinesIntoOneWithAnObject)
{
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 9}, {"R_Nr", "R-9"}, {"R_ObjektNr", 7}, {"R_KundenNr", 12}, {"R_OName1", "Haus Sieben"}});
    addRow(QStringLiteral("Rechsatz.db"),
        {{"S_ID", 90}, {"S_Ref", 9}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Menge", 1.0},
            {"S_EPreis", 100.0}, {"S_MwstKz", 1}, {"S_Kurztext", "Glas"}});
    // The second invoice names another object and customer, so it would show if its header were
    // copied over the first one.
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 10}, {"R_Nr", "R-10"}, {"R_ObjektNr", 8}, {"R_KundenNr", 13}});
    addRow(QStringLiteral("Rechsatz.db"),
        {{"S_ID", 100}, {"S_Ref", 10}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Menge", 2.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 1}, {"S_Kurztext", "Dach"}});
    int id = 0, first = 0, second = 0, missing = 0;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
        id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        // The template has no object yet, so this call fills the header as well as the lines. From
        // then on object 7 is set, and the next call may add lines only.
        first = ed->takeOver(DocKindRechnung, QStringLiteral("R-9"));
        second = ed->takeOver(DocKindRechnung, QStringLiteral("R-10"));
        missing = ed->takeOver(DocKindRechnung, QStringLiteral("R-77"));
        ed->close();
    })};
    EXPECT_EQ(AppHooks().accounts.EditRgv(0), id);
    EXPECT_EQ(script.remaining(), 0);
    // The result is 1 for each of these invoices with one line, and -1 for a number that does not
    // exist, which keeps it apart from an invoice without lines.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_OName1").toString(), QStringLiteral("Haus Sieben"));
    // The invoice's own number R-9 must not become the template number, although its object and
    // customer are taken over.
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_Nr").toString(), QString());
    // Both invoices count towards the net total: 1 x 100 + 2 x 10 = 120.
    EXPECT_NEAR(value("RgvKopf.DB", "R_ID", id, "R_Netto").toDouble(), 120.0, 0.001);

    Table lines(MandantDataPath, QStringLiteral("RgvSatz.DB"));
    lines.open();
    EXPECT_EQ(lines.recordCount(), 2);
    ASSERT_TRUE(lines.locate(QStringLiteral("S_Kurztext"), QStringLiteral("Dach")));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Ref"))->asInteger(), id);
    // In its invoice this line had position 1000000. The template already uses that for "Glas", so
    // the line moves on to the next step, 2000000.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger(), 2000000);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Rechmode"))->asInteger(), 0);
}

TEST_F(RgvEditTest, NewHeaderWhoseIdWasTakenMeanwhileIsPostedUnderAFreshId)
{
    Table h(MandantDataPath, QStringLiteral("RgvKopf.DB"));
    // The rules go in before the append because they act at that moment: the new record has its id
    // and its defaults before anything is posted.
    InstallRgvHeaderRules(h);
    h.open();
    h.append();
    const int id = h.fieldByName(QStringLiteral("R_ID"))->asInteger();
    EXPECT_FALSE(h.fieldByName(QStringLiteral("R_AutoLS"))->asBoolean());
    // Another workstation stores a template under the same id first.
    addRow(QStringLiteral("RgvKopf.DB"), {{"R_ID", id}, {"R_Nr", "RV7_01"}});
    h.fieldByName(QStringLiteral("R_Nr"))->setAsString(QStringLiteral("RV7_02"));
    // The id was fixed at the append and is taken by now. The post has to move on to a higher id
    // instead of failing or overwriting, so both templates exist afterwards.
    h.post();
    EXPECT_GT(h.fieldByName(QStringLiteral("R_ID"))->asInteger(), id);
    EXPECT_EQ(rows(QStringLiteral("RgvKopf.DB")), 2);
    EXPECT_EQ(value("RgvKopf.DB", "R_ID", id, "R_Nr").toString(), QStringLiteral("RV7_01"));
}

TEST_F(RgvEditTest, LineGridIsRefusedUntilAnObjectIsChosen)
{
    QString focused;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
        ed->Grid->setFocus();
        // The refusal arrives through the event loop and not inside setFocus, so events are
        // processed until the message appears. The limit of 20 rounds keeps a missing message from
        // hanging the test.
        for (int i = 0; i < 20 && boxes->count() == 0; ++i)
            QCoreApplication::processEvents();
        // Read before the editor closes, since closing moves the focus; Qt returns null when no
        // widget has it.
        QWidget* f = QApplication::focusWidget();
        focused = f ? f->objectName() : QString();
        ed->close();
    })};
    AppHooks().accounts.EditRgv(0);
    EXPECT_EQ(script.remaining(), 0);
    // At least one message, because moving the focus may raise it more than once. What counts is
    // the text and that the focus ends in the object number field.
    ASSERT_GE(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    EXPECT_EQ(focused, QStringLiteral("EditObjektNr"));
}

} // namespace

// A rate typed into a template line chooses the key by the template's date, the date the line is
// billed at; a typed date gives the lines the rates of that date, as the calendar does.
TEST_F(RgvEditTest, ARateTypedIntoALineIsTakenOnTheTemplatesDate)
{
    // Replaces the fixture's rates with a known set: key 1 means 16 % up to 31.12.2006 and 19 %
    // from 1.1.2007, key 2 means 7 %.
    Session::instance().database(MandantDataPath)->emptyTable(QStringLiteral("MwstSatz.DB"));
    addRow(QStringLiteral("MwstSatz.DB"),
        {{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 16.0}, {"Mwst_GueltigBis", QDate(2006, 12, 31)}});
    addRow(QStringLiteral("MwstSatz.DB"),
        {{"Mwst_ID", 2}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}});
    addRow(QStringLiteral("MwstSatz.DB"), {{"Mwst_ID", 3}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0}});
    addRow(QStringLiteral("MwstSatz.DB"), {{"Mwst_ID", 4}, {"Mwst_Nr", 0}, {"Mwst_Satz", 0.0}});
    // The template date lies in the 16 % period, so a typed 16 matches key 1 here; on a date from
    // 2007 on, key 1 stands for 19 %.
    addRow(QStringLiteral("RgvKopf.DB"),
        {{"R_ID", 40}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}, {"R_KundenNr", 12}, {"R_PrintFormNo", 0},
            {"R_DatumDruck", QDate(2006, 3, 15)}});
    // The line starts with key 2 at 7 %, so both the key and the rate have to change when 16 is
    // typed.
    addRow(QStringLiteral("RgvSatz.DB"),
        {{"S_ID", 400}, {"S_Ref", 40}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Menge", 1.0}, {"S_EPreis", 100.0}, {"S_MwstKz", 2}, {"S_Mwst", 7.0},
            {"S_Kurztext", "Pflege"}});
    QVariantList seenAt2006;
    ModalScript script{inEditor([&](TF_RgvEdit* ed) {
        // Qt gives keyboard focus to widgets of the active window, so the editor is activated
        // before the focus is set and keys are sent.
        QApplication::setActiveWindow(ed);
        ed->Grid->setFocus();
        ed->lines()->first();
        ed->Grid->setSelectedIndex(ed->Grid->columnIndexOfField(QStringLiteral("S_Mwst")));
        TypeFocused(QStringLiteral("16"));
        // Tab leaves the cell, which makes the grid take over the typed rate and look up its key.
        PressFocused(Qt::Key_Tab);
        Table* l = ed->lines();
        // Taken now because the new date below changes the rate of this same line again.
        seenAt2006 = {l->fieldByName(QStringLiteral("S_MwstKz"))->asInteger(),
            l->fieldByName(QStringLiteral("S_Mwst"))->asFloat()};
        auto* datum = FindChildNamed<DbEdit>(ed, "EditDatum");
        datum->setFocus();
        // Selects the old date so that typing replaces it instead of adding to it.
        datum->selectAll();
        TypeFocused(QStringLiteral("01.01.2020"));
        PressFocused(Qt::Key_Tab);
        ed->close();
    })};
    EXPECT_EQ(AppHooks().accounts.EditRgv(40), 40);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seenAt2006, QVariantList({1, 16.0}));
    // The new date keeps the key at 1 and moves its rate from 16 to 19, so 100 net now carries
    // 19.00 VAT, in the line as well as in the header total.
    EXPECT_EQ(value("RgvSatz.DB", "S_ID", 400, "S_MwstKz").toInt(), 1);
    EXPECT_NEAR(value("RgvSatz.DB", "S_ID", 400, "S_Mwst").toDouble(), 19.0, 0.001);
    EXPECT_NEAR(value("RgvSatz.DB", "S_ID", 400, "S_MwstBetrag").toDouble(), 19.0, 0.001);
    EXPECT_NEAR(value("RgvKopf.DB", "R_ID", 40, "R_Mwst1").toDouble(), 19.0, 0.001);
}
