#include "sales/invoices/RgEdit.h"

#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DsTools.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "sales/invoices/Rechnung.h"
#include "support/CurrentCellTyping.h"
#include "support/DroppedSessions.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"
#include "support/WorkstationPeer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// A fresh client with customer 12 and its object 7, an article at 7 % (key 2), a service at 19 %
// (key 1) and a cost type; the invoice editor's hooks assigned, placements in a folder of the test.
class RgEditTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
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
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 400}, {"A_Nr", 400}, {"A_Text", "Erlöse Glas"}});
        createModule();
        // Articles billed on an object are copied into its stock, which needs the create right.
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
        RegisterRgEditHooks();
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    static QVariant value(
        const QString& table, const QString& key, const QVariant& keyValue, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, keyValue) ? t.fieldByName(field)->value() : QVariant();
    }

    // Confirms the record picker on the row with that key.
    static ModalScript::Step pick(const QString& keyField, const QVariant& key)
    {
        return [keyField, key](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            EXPECT_TRUE(t->locate(keyField, key)) << keyField.toStdString();
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        };
    }

    static TF_RgEdit* editor(QWidget* modal)
    {
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_RgEdit"));
        return qobject_cast<TF_RgEdit*>(modal);
    }

    // Runs the work in the editor's own event loop once the step has returned, so that the
    // pickers it opens are served by the following steps.
    static ModalScript::Step inEditor(std::function<void(TF_RgEdit*)> work)
    {
        return [work](QWidget* modal) {
            TF_RgEdit* ed = editor(modal);
            QMetaObject::invokeMethod(
                ed, [ed, work] { work(ed); }, Qt::QueuedConnection);
        };
    }

    // Types "Remise" over what the editor's second address line holds; the line as the window names
    // it: its own label, else its place in the address.
    static QString typeRemiseIntoSecondAddressLine(TF_RgEdit* ed)
    {
        QApplication::setActiveWindow(ed);
        auto* name2 = FindChildNamed<DbEdit>(ed, "EditOName2");
        name2->setFocus();
        QTest::keyClick(name2, Qt::Key_A, Qt::ControlModifier);
        TypeFocused(QStringLiteral("Remise"));
        QString line = QStringLiteral("Anschrift, Zeile 2");
        for (const QLabel* l : ed->findChildren<QLabel*>())
            if (l->buddy() == name2)
                line = l->text().remove(u'&');
        return line;
    }

    // Closes the editor as `close` does; false when it stays open (it is then made to go).
    static bool closedBy(TF_RgEdit* ed, const std::function<void(TF_RgEdit*)>& close)
    {
        close(ed);
        if (QTest::qWaitFor([ed] { return !ed->isVisible(); }, 120000))
            return true;
        ed->reject();
        return false;
    }

    static void clickCancel(TF_RgEdit* ed)
    {
        for (QToolButton* b : ed->findChildren<QToolButton*>())
            if (b->defaultAction() == ed->ActionCancel)
                QTest::mouseClick(b, Qt::LeftButton);
    }

    // An invoice of object 7 with one line of 100.00 at key 1 (19 %), entered in the editor.
    void addInvoiceWithLine(int id, const QString& nr, int buchung)
    {
        addRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
                {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 10001}, {"R_Buchung", buchung}});
        addRow(QStringLiteral("Rechsatz.db"),
            {{"S_ID", id * 10}, {"S_Ref", id}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", 1.0}, {"S_EPreis", 100.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 100.0},
                {"S_MwstBetrag", 19.0}, {"S_Brutto", 119.0}, {"S_ErloesKonto", 400}});
    }

    // Invoice 1 of addInvoiceWithLine with its header's totals stored; the invoice tables open on it.
    void addInvoiceWithTotals()
    {
        addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
        OpenRechTables(dm(), false);
        EXPECT_TRUE(dm().TabRechKopf->locate(QStringLiteral("R_ID"), 1));
        CalcDocTotalsKeepLines(*dm().TabRechSatz, *dm().TabRechKopf);
        dm().TabRechKopf->post();
    }

    // Invoice 1 of addInvoiceWithLine, booked; its final number.
    QString addBookedInvoice()
    {
        addInvoiceWithTotals();
        EXPECT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
        const QString nr = dm().TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString();
        CloseRechTables(dm());
        return nr;
    }

    static double sumOf(const QString& table, const QString& field, const std::function<bool(Table&)>& counts)
    {
        Table t(MandantDataPath, table);
        t.open();
        double sum = 0;
        for (t.first(); !t.eof(); t.next())
            sum += counts(t) ? t.fieldByName(field)->asFloat() : 0;
        return sum;
    }

    // What the statistics hold of customer 12 and cost type 400, and what its stored booked
    // invoices give.
    struct Turnover {
        double month = 0; // KUmsatz.DB, every month
        double total = 0; // K_UmsGesamt
        double revenue = 0; // KostSumD.db, all time, cost type 400
    };
    static Turnover booked()
    {
        Turnover t;
        t.month = sumOf(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Betrag"),
            [](Table& r) { return r.fieldByName(QStringLiteral("U_Kunde"))->asInteger() == 12; });
        t.total
            = value(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), 12, QStringLiteral("K_UmsGesamt"))
                  .toDouble();
        t.revenue = sumOf(QStringLiteral("KostSumD.db"), QStringLiteral("K_Erloes"), [](Table& r) {
            return r.fieldByName(QStringLiteral("K_Periode"))->asInteger() == 0
                && r.fieldByName(QStringLiteral("K_Kostart"))->asInteger() == 400;
        });
        return t;
    }
    static Turnover stored()
    {
        QList<int> bookedIds;
        Turnover t;
        Table h(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        h.open();
        for (h.first(); !h.eof(); h.next()) {
            if ((h.fieldByName(QStringLiteral("R_Buchung"))->asInteger() & 1) == 0)
                continue;
            bookedIds << h.fieldByName(QStringLiteral("R_ID"))->asInteger();
            t.month += h.fieldByName(QStringLiteral("R_Netto"))->asFloat();
            t.total += h.fieldByName(QStringLiteral("R_Brutto"))->asFloat();
        }
        t.revenue = sumOf(QStringLiteral("Rechsatz.db"), QStringLiteral("S_Netto"), [&bookedIds](Table& r) {
            return bookedIds.contains(r.fieldByName(QStringLiteral("S_Ref"))->asInteger());
        });
        return t;
    }
    static void expectTurnover(const Turnover& expected, const Turnover& actual)
    {
        EXPECT_NEAR(actual.month, expected.month, 0.001);
        EXPECT_NEAR(actual.total, expected.total, 0.001);
        EXPECT_NEAR(actual.revenue, expected.revenue, 0.001);
    }

    TempDir windir;
};

TEST_F(RgEditTest, NewInvoiceTakesObjectAndLinesFromThePickersAndSumsPerVatKey)
{
    int id = 0;
    QString focusedField;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           ed->activate(); // a second activation must not make a second header
                           EXPECT_EQ(ed->windowTitle(), QStringLiteral("Rechnung bearbeiten"));
                           Table* h = ed->header();
                           id = h->fieldByName(QStringLiteral("R_ID"))->asInteger();
                           EXPECT_EQ(h->fieldByName(QStringLiteral("R_Nr"))->asString(),
                               QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0')));
                           EXPECT_EQ(h->fieldByName(QStringLiteral("R_IVname"))->asString(),
                               QStringLiteral("Manuelle Rechnung"));
                           EXPECT_TRUE(ed->pickObject());
                           EXPECT_EQ(ed->objectId(), 70);
                           ed->lineArticle(false);
                           ed->lines()->append();
                           ed->lineService();
                           ed->lineCostType();
                           focusedField = ed->Grid->selectedFieldName();
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("A_ID"), 5), pick(QStringLiteral("T_ID"), 3),
        pick(QStringLiteral("A_Nr"), 400)};
    ASSERT_TRUE(AppHooks().sales.EditRechnung(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(rows(QStringLiteral("Rechkopf.DB")), 1);
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", id, "R_Creator").toInt(), 1);
    EXPECT_EQ(focusedField, QStringLiteral("S_Menge"));

    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    // The stock rules bill the object's own copy of the article.
    ASSERT_TRUE(lines.locate(QStringLiteral("S_SrcNr;S_PosTyp"), QVariantList{QStringLiteral("A5"), 0}));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 3);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_SrcNr"))->asString(), QStringLiteral("A5"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Kurztext"))->asString(), QStringLiteral("Reiniger"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("manuell"));
    ASSERT_TRUE(lines.locate(QStringLiteral("S_MatID;S_PosTyp"), QVariantList{3, 1}));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 8);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_SrcNr"))->asString(), QStringLiteral("30"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_MengBez"))->asString(), QStringLiteral("Std"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_ErloesKonto"))->asInteger(), 400);
    // Every line made here is of position kind 0, stored as such.
    for (lines.first(); !lines.eof(); lines.next()) {
        EXPECT_FALSE(lines.fieldByName(QStringLiteral("S_PosArt"))->isNull());
        EXPECT_EQ(lines.fieldByName(QStringLiteral("S_PosArt"))->asInteger(), 0);
    }

    const struct {
        const char* field;
        double expected;
    } totals[] = {{"R_Netto1", 100.0}, {"R_Mwst1", 19.0}, {"R_Netto2", 10.0}, {"R_Mwst2", 0.70},
        {"R_Netto", 110.0}, {"R_Mwst", 19.70}, {"R_Brutto", 129.70}};
    for (const auto& t : totals)
        EXPECT_NEAR(
            value("Rechkopf.DB", "R_ID", id, QString::fromLatin1(t.field)).toDouble(), t.expected, 0.001)
            << t.field;
}

TEST_F(RgEditTest, NewInvoiceClosedWithoutLinesLeavesNoHeader)
{
    int id = 0;
    ModalScript script{[&](QWidget* modal) {
        TF_RgEdit* ed = editor(modal);
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Rechnung erfassen"));
        id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        EXPECT_EQ(rows(QStringLiteral("Rechkopf.DB")), 1);
        ed->close();
    }};
    ASSERT_TRUE(EditRechnung(QString()));
    EXPECT_GT(id, 0);
    EXPECT_EQ(rows(QStringLiteral("Rechkopf.DB")), 0);
}

// A price typed into a new invoice's first line and the editor closed by its X with the cell still
// open: the line is the worker's and is stored with that price, not dropped as untouched.
TEST_F(RgEditTest, APriceStillInItsCellIsStoredWhenTheEditorIsClosed)
{
    ModalScript script{inEditor([](TF_RgEdit* ed) {
        QApplication::setActiveWindow(ed);
        auto* object = FindChildNamed<DbEdit>(ed, "EditObjektNr");
        object->setFocus();
        PressFocused(Qt::Key_A, Qt::ControlModifier);
        TypeFocused(QStringLiteral("7"));
        PressFocused(Qt::Key_Tab);
        PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(Focused(), ed->Grid);
        ed->Grid->setSelectedIndex(ed->Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
        TypeFocused(QStringLiteral("5"));
        ASSERT_NE(qobject_cast<QLineEdit*>(Focused()), nullptr);
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_NEAR(lines.fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 5.0, 0.001);
}

TEST_F(RgEditTest, DeliveryNoteTakenOverBillsOpenQuantitiesAndIsLinked)
{
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    addRow(QStringLiteral("LSkopf.DB"), {{"R_ID", 9}, {"R_Nr", "LS9"}, {"R_ObjektNr", 7}, {"R_Buchung", 0}});
    const struct {
        int id, posArt;
        double menge, geliefert;
    } lsLines[] = {{91, 0, 5.0, 2.0}, {92, 0, 4.0, 4.0}, {93, 3, 0.0, 0.0}, {94, 1, 2.0, 0.0}};
    int pos = 1000000;
    for (const auto& l : lsLines)
        addRow(QStringLiteral("LSsatz.DB"),
            {{"S_ID", l.id}, {"S_Ref", 9}, {"S_PosNr", pos += 1000000}, {"S_PosArt", l.posArt},
                {"S_PosTyp", 4}, {"S_Menge", l.menge}, {"S_MengeGeliefert", l.geliefert}, {"S_EPreis", 10.0},
                {"S_MwstKz", 1}});
    int taken = -1;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           ed->vorlage(3);
                           taken = ed->lines()->recordCount() - 1;
                           ed->close();
                       }),
        pick(QStringLiteral("R_Nr"), QStringLiteral("LS9"))};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(taken, 2);

    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    ASSERT_TRUE(lines.locate(QStringLiteral("S_RefID"), 91));
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("S_Menge"))->asFloat(), 3.0);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Quelle"))->asInteger(), 4);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("LS9"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Ref"))->asInteger(), 1);
    EXPECT_GT(
        lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger(), 1999999); // after the invoice's own line
    EXPECT_FALSE(lines.locate(QStringLiteral("S_RefID"), 92)); // fully delivered
    EXPECT_TRUE(lines.locate(QStringLiteral("S_RefID"), 93)); // text lines always come
    EXPECT_FALSE(lines.locate(QStringLiteral("S_RefID"), 94)); // alternatives never
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 9, "R_Buchung").toInt(), 1);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 9, "R_RechNr").toString(), QStringLiteral("*000001"));
}

// The other workstation: "bill <LSkopf R_ID> <Rechkopf R_ID>" marks the delivery note as billed by
// that invoice and answers 1, or 0 when another invoice billed it. "hold <Rechkopf R_ID>" starts
// editing the invoice's header (a worker typing into it), "close" posts it as its editor does.
// "line <Rechkopf R_ID>" appends a line of 7.00 to the invoice and answers its position number.
// "edit <R_Nr>" opens the invoice in its editor there; "key down", "key f3" (Return in the
// article picker) and "key f10" are pressed in its line grid and answer the current line's number;
// "key close" closes the editor and answers the texts of the boxes shown there, if any.
// "qty <n>" gives the open editor's first line the quantity n and posts it there.
// "delete <Rechkopf R_ID>" deletes the invoice as the list's "&Löschen" does.
// "set <Rechkopf R_ID> <field> <text>" stores the text in that field of the invoice's header.
TEST(RgEditPeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the take-over race";
    RegisterRgEditHooks();
    std::unique_ptr<TF_RgEdit> editor;
    ServeWorkstation([&editor](TDataModule1& dm, const QStringList& args) {
        OpenRechTables(dm, false);
        if (args.value(0) == QLatin1String("edit")) {
            if (!dm.TabRechKopf->locate(QStringLiteral("R_Nr"), args.value(1)))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            editor = std::make_unique<TF_RgEdit>(false);
            editor->prepareExisting();
            editor->show();
            QApplication::setActiveWindow(editor.get());
            QCoreApplication::processEvents();
            return QString();
        }
        if (args.value(0) == QLatin1String("qty")) {
            Table& l = *editor->lines();
            l.first();
            l.edit();
            l.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(args.value(1).toDouble());
            l.post();
            return QString();
        }
        if (args.value(0) == QLatin1String("delete")) {
            dm.TabRechKopf->refresh();
            if (!dm.TabRechKopf->locate(QStringLiteral("R_ID"), args.value(1).toInt()))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            return QStringLiteral(" %1").arg(DeleteRechnung(dm, *dm.TabRechKopf));
        }
        if (args.value(0) == QLatin1String("key")) {
            const QString key = args.value(1);
            if (key == QLatin1String("close")) {
                editor->close();
                editor.reset();
                // The boxes this workstation showed.
                const auto* shown = dynamic_cast<const ScriptedMessageBackend*>(&CurrentMessageBackend());
                const QString texts = shown ? shown->texts().join(QLatin1Char('|')) : QString();
                return texts.isEmpty() ? QString() : QLatin1Char(' ') + texts;
            }
            QApplication::setActiveWindow(editor.get());
            editor->Grid->setFocus();
            if (key == QLatin1String("down")) {
                QTest::keyClick(editor->Grid, Qt::Key_Down);
            } else if (key == QLatin1String("f3")) {
                ModalScript picker{[](QWidget* dlg) {
                    QWidget* search = FindChildNamed<QWidget>(dlg, "EditSearch");
                    search->setFocus();
                    QTest::keyClick(search, Qt::Key_Return);
                }};
                QTest::keyClick(editor->Grid, Qt::Key_F3);
            } else {
                QTest::mouseClick(FindChildNamed<QWidget>(editor.get(), "tbtnPost"), Qt::LeftButton);
            }
            return QStringLiteral(" %1").arg(
                editor->lines()->fieldByName(QStringLiteral("S_PosNr"))->asInteger());
        }
        if (args.value(0) == QLatin1String("close")) {
            PostHeaderWithStoredTotals(*dm.TabRechSatz, *dm.TabRechKopf);
            return QString();
        }
        Table& lines = *dm.TabRechSatz;
        dm.TabRechKopf->refresh();
        const int id = args.value(args.value(0) == QLatin1String("bill") ? 2 : 1).toInt();
        if (!dm.TabRechKopf->locate(QStringLiteral("R_ID"), id))
            throw EDatabaseError(QStringLiteral("nicht gefunden"));
        if (args.value(0) == QLatin1String("hold")) {
            dm.TabRechKopf->edit();
            return QString();
        }
        if (args.value(0) == QLatin1String("set")) {
            dm.TabRechKopf->edit();
            dm.TabRechKopf->fieldByName(args.value(2))->setAsString(args.value(3));
            PostHeaderWithStoredTotals(lines, *dm.TabRechKopf);
            return QString();
        }
        if (args.value(0) == QLatin1String("line")) {
            lines.refresh();
            lines.append();
            lines.fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(7);
            lines.post();
            return QStringLiteral(" %1").arg(lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger());
        }
        bool linkedNow = false;
        QString billedBy;
        return QStringLiteral(" %1").arg(
            LinkLieferscheinToRechnung(args.value(1).toInt(), linkedNow, billedBy));
    });
}

// The picker shows delivery note 9 unbilled; before it is taken, another workstation bills it into
// invoice 2. This invoice takes none of its lines and says why.
TEST_F(RgEditTest, ADeliveryNoteBilledElsewhereWhileItIsPickedIsNotTakenAgain)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    addInvoiceWithLine(2, QStringLiteral("*000002"), 0);
    addRow(QStringLiteral("LSkopf.DB"), {{"R_ID", 9}, {"R_Nr", "LS9"}, {"R_ObjektNr", 7}, {"R_Buchung", 0}});
    addRow(QStringLiteral("LSsatz.DB"),
        {{"S_ID", 91}, {"S_Ref", 9}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Menge", 5.0},
            {"S_EPreis", 10.0}, {"S_MwstKz", 1}});
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    int taken = -1;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           ed->vorlage(3);
                           taken = ed->lines()->recordCount() - 1;
                           ed->close();
                       }),
        [&peer](QWidget* dlg) {
            EXPECT_EQ(peer.ask("bill 9 2"), "OK 1");
            pick(QStringLiteral("R_Nr"), QStringLiteral("LS9"))(dlg);
        }};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(boxes->texts().contains(
        QStringLiteral("Der Lieferschein LS9 wurde bereits mit der Rechnung *000002 berechnet!")))
        << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 9, "R_Buchung").toInt(), 2);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 9, "R_RechNr").toString(), QStringLiteral("*000002"));
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    EXPECT_FALSE(lines.locate(QStringLiteral("S_RefID"), 91));
}

// One invoice in two editors: the other workstation is typing into the header when this one
// changes the line's price and presses F10. The change is refused whole (one box, the line still
// in edit with what was typed, the keyboard in the grid), nothing of it is stored; after the other
// editor has closed, the same change is stored with its totals.
TEST_F(RgEditTest, ALineChangeWhileAnotherEditorHoldsTheHeaderIsRefusedWhole)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithTotals();
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("hold 1")), "OK");

    const auto stored = [](const char* table, const char* key, int id, const char* field) {
        return value(QString::fromLatin1(table), QString::fromLatin1(key), id, QString::fromLatin1(field))
            .toDouble();
    };
    const auto expectStored = [&](double price, double net, double gross) {
        EXPECT_NEAR(stored("Rechsatz.db", "S_ID", 10, "S_EPreis"), price, 0.001);
        EXPECT_NEAR(stored("Rechsatz.db", "S_ID", 10, "S_Netto"), net, 0.001);
        EXPECT_NEAR(stored("Rechkopf.DB", "R_ID", 1, "R_Netto"), net, 0.001);
        EXPECT_NEAR(stored("Rechkopf.DB", "R_ID", 1, "R_Brutto"), gross, 0.001);
    };
    // The price cell of the first line, typed over, Tab, F10.
    const auto typePrice = [](TF_RgEdit* ed, const QString& price) {
        QApplication::setActiveWindow(ed);
        const int column = ed->Grid->horizontalHeader()->logicalIndex(
            ed->Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
        QTest::mouseClick(ed->Grid->viewport(), Qt::LeftButton, {},
            ed->Grid->visualRect(ed->Grid->model()->index(0, column)).center());
        TypeFocused(price);
        PressFocused(Qt::Key_Tab);
        PressFocused(Qt::Key_F10);
    };
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        typePrice(ed, QStringLiteral("20"));
        EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Datensatz ist gesperrt von Bernd.")});
        EXPECT_EQ(ed->lines()->state(), dsEdit);
        EXPECT_NEAR(ed->lines()->fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 20.0, 0.001);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == ed->Grid || ed->Grid->isAncestorOf(focus))
            << (focus ? focus->metaObject()->className() : "none");
        expectStored(100, 100, 119);

        // Esc gives the line up; the other editor closes with the totals of the stored line.
        PressFocused(Qt::Key_Escape);
        EXPECT_EQ(ed->lines()->state(), dsBrowse);
        EXPECT_EQ(peer.ask(QStringLiteral("close")), "OK");
        expectStored(100, 100, 119);

        typePrice(ed, QStringLiteral("20"));
        EXPECT_EQ(boxes->count(), 1);
        expectStored(20, 20, 23.80);
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    expectStored(20, 20, 23.80);
    EXPECT_EQ(boxes->count(), 1);
}

// One invoice in two editors, each showing its one line. Here Down starts a new line (numbered 2
// from what the grid shows); meanwhile the other workstation appends its line 2. F3 and Return in
// the article picker fill this line and post it: it is stored as line 3, beside the other's line
// 2, without a box, and the totals are those of the three stored lines.
TEST_F(RgEditTest, ALineAppendedWhileAnotherEditorAppendsOneGetsTheNextNumber)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    int shownBeforePost = 0;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           QApplication::setActiveWindow(ed);
                           ed->Grid->setFocus();
                           PressFocused(Qt::Key_Down);
                           shownBeforePost = ed->lines()->fieldByName(QStringLiteral("S_PosNr"))->asInteger();
                           EXPECT_EQ(peer.ask(QStringLiteral("line 1")), "OK 2000000");
                           PressFocused(Qt::Key_F3);
                           EXPECT_EQ(ed->lines()->state(), dsBrowse);
                           EXPECT_EQ(
                               ed->lines()->fieldByName(QStringLiteral("S_PosNr"))->asInteger(), 3000000);
                           // The other's line is shown beside it.
                           EXPECT_EQ(ed->Grid->model()->rowCount(), 3);
                           ed->close();
                       }),
        [](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), QStringLiteral("F_DbSelect"));
            QWidget* search = FindChildNamed<QWidget>(picker, "EditSearch");
            search->setFocus();
            QTest::keyClick(search, Qt::Key_Return);
        }};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(shownBeforePost, 2000000);
    EXPECT_EQ(boxes->texts(), QStringList());
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.open();
    QList<int> numbers;
    for (lines.first(); !lines.eof(); lines.next())
        numbers << lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger();
    EXPECT_EQ(numbers, (QList<int>{1000000, 2000000, 3000000}));
    ASSERT_TRUE(lines.locate(QStringLiteral("S_SrcNr"), QStringLiteral("A5")));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger(), 3000000);
    EXPECT_NEAR(value("Rechkopf.DB", "R_ID", 1, "R_Netto").toDouble(), 117.0, 0.001);
}

// One invoice in two editors, each showing its one line. The other workstation appends its line
// 2; then this editor takes over an invoice of two lines: the copies follow the stored line 2 as
// lines 3 and 4, the other's line is shown with them and summed into the totals.
TEST_F(RgEditTest, LinesTakenOverWhileAnotherEditorAppendsOneFollowTheStoredLines)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    addInvoiceWithLine(2, QStringLiteral("R2"), 0);
    addRow(QStringLiteral("Rechsatz.db"),
        {{"S_ID", 21}, {"S_Ref", 2}, {"S_PosNr", 2000000}, {"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Menge", 1.0},
            {"S_EPreis", 50.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 50.0}, {"S_MwstBetrag", 9.5},
            {"S_Brutto", 59.5}, {"S_ErloesKonto", 400}});
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    int taken = -1;
    int shown = 0;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        EXPECT_EQ(peer.ask(QStringLiteral("line 1")), "OK 2000000");
        taken = ed->takeOverDocument(DocKindRechnung, QStringLiteral("R2"));
        shown = ed->Grid->model()->rowCount();
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(boxes->texts(), QStringList());
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.open();
    lines.setRange({1}, {1});
    QList<int> numbers;
    QList<double> prices;
    for (lines.first(); !lines.eof(); lines.next()) {
        numbers << lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger();
        prices << lines.fieldByName(QStringLiteral("S_EPreis"))->asFloat();
    }
    EXPECT_EQ(numbers, (QList<int>{1000000, 2000000, 3000000, 4000000}));
    EXPECT_EQ(prices, (QList<double>{100.0, 7.0, 100.0, 50.0}));
    EXPECT_NEAR(value("Rechkopf.DB", "R_ID", 1, "R_Netto").toDouble(), 257.0, 0.001);
}

// The same invoice in an editor on each workstation; on each Down on the last line, F3, Return in
// the article picker, and "Übernehmen", in turns. Both new lines are stored with numbers of their
// own, the first line stays as it was and no box comes.
TEST_F(RgEditTest, LinesAppendedInTwoEditorsInTurnsAreBothStored)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    // Keys here by name, "B ..." there; the steps under "picker" run while the picker here is open.
    const struct {
        const char* name;
        QStringList beforeF3, inPicker, after;
    } cases[] = {
        {"Down, Down, F3 here, F3 there", {"B down", "down"}, {}, {"B f3", "f10", "B f10"}},
        {"Down, Down, F3 there, F3 here", {"down", "B down", "B f3"}, {}, {"f10", "B f10"}},
        {"all there while the picker is open", {"down"}, {"B down", "B f3", "B f10"}, {"f10"}},
        {"there after all here", {"down"}, {}, {"f10", "B down", "B f3", "B f10"}},
        {"Down there after the post here", {"down"}, {}, {"B down", "f10", "B f3", "B f10"}},
        {"Down there, F3 here, posted there first", {"B down", "down"}, {}, {"B f3", "B f10", "f10"}},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        const QString nr = QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0'));
        addInvoiceWithLine(id, nr, 0);
        WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
        ASSERT_EQ(peer.answer(), "READY");
        ASSERT_EQ(peer.ask(QStringLiteral("edit ") + nr), "OK");
        const auto run = [&peer](TF_RgEdit* ed, const QStringList& events) {
            for (const QString& e : events) {
                if (e.startsWith(QLatin1String("B "))) {
                    const QString answer = peer.ask(QStringLiteral("key ") + e.mid(2));
                    EXPECT_TRUE(answer.startsWith(QLatin1String("OK")))
                        << e.toStdString() << " " << answer.toStdString();
                    continue;
                }
                QApplication::setActiveWindow(ed);
                ed->Grid->setFocus();
                if (e == QLatin1String("down"))
                    PressFocused(Qt::Key_Down);
                else
                    QTest::mouseClick(FindChildNamed<QWidget>(ed, "tbtnPost"), Qt::LeftButton);
            }
        };
        ModalScript script{inEditor([&](TF_RgEdit* ed) {
                               run(ed, c.beforeF3);
                               PressFocused(Qt::Key_F3);
                               run(ed, c.after);
                               ed->close();
                           }),
            [&](QWidget* picker) {
                EXPECT_EQ(picker->objectName(), QStringLiteral("F_DbSelect"));
                run(nullptr, c.inPicker);
                QWidget* search = FindChildNamed<QWidget>(picker, "EditSearch");
                search->setFocus();
                QTest::keyClick(search, Qt::Key_Return);
            }};
        ASSERT_TRUE(EditRechnung(nr));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(peer.ask(QStringLiteral("key close")), "OK");
        EXPECT_EQ(boxes->texts(), QStringList());
        boxes->clear();
        Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
        lines.setIndexName(QStringLiteral("S_IRef"));
        lines.open();
        lines.setRange({id}, {id});
        QList<int> numbers;
        QStringList kinds;
        for (lines.first(); !lines.eof(); lines.next()) {
            numbers << lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger();
            kinds << lines.fieldByName(QStringLiteral("S_SrcNr"))->asString();
        }
        EXPECT_EQ(numbers, (QList<int>{1000000, 2000000, 3000000}));
        EXPECT_EQ(kinds, (QStringList{QString(), QStringLiteral("A5"), QStringLiteral("A5")}));
        EXPECT_NEAR(value("Rechkopf.DB", "R_ID", id, "R_Netto").toDouble(), 120.0, 0.001);
    }
}

// Down starts a new line; while the article picker is open the line list is read again (as when
// another workstation's lines are taken in), which drops the untouched new line. The chosen
// article still comes as a new line: the invoice's existing line is never filled instead.
TEST_F(RgEditTest, AnArticlePickedAfterTheNewLineWasDroppedComesAsANewLine)
{
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    TF_RgEdit* editor = nullptr;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           editor = ed;
                           QApplication::setActiveWindow(ed);
                           ed->Grid->setFocus();
                           PressFocused(Qt::Key_Down);
                           PressFocused(Qt::Key_F3);
                           ed->close();
                       }),
        [&](QWidget* picker) {
            editor->lines()->refresh();
            QWidget* search = FindChildNamed<QWidget>(picker, "EditSearch");
            search->setFocus();
            QTest::keyClick(search, Qt::Key_Return);
        }};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_NEAR(value("Rechsatz.db", "S_ID", 10, "S_EPreis").toDouble(), 100.0, 0.001);
    EXPECT_EQ(value("Rechsatz.db", "S_ID", 10, "S_SrcNr").toString(), QString());
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    ASSERT_TRUE(lines.locate(QStringLiteral("S_SrcNr"), QStringLiteral("A5")));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger(), 2000000);
    EXPECT_EQ(rows(QStringLiteral("Rechsatz.db")), 2);
}

// This workstation shows the invoice in its list when another one appends a line to it. The list's
// refresh button shows the line; so does the editor opened from the list after a further line. In
// both the lines shown add up to the header shown.
TEST_F(RgEditTest, TheListAndTheEditorShowTheLinesAnotherWorkstationStored)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithTotals();
    auto close = qScopeGuard([this] { CloseRechTables(dm()); });
    TF_Rechnung list;
    list.show();
    list.FormActivate();
    list.FormActivate();
    ASSERT_EQ(list.LineGrid->model()->rowCount(), 1);
    // The lines the grid shows and the header's net amount.
    const auto shown = [](DbGrid* grid, Table& lines, Table& header) {
        double net = 0;
        const int column = lines.fieldByName(QStringLiteral("S_Netto"))->index();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            net += lines.valueAt(row, column).toDouble();
        EXPECT_NEAR(net, header.fieldByName(QStringLiteral("R_Netto"))->asFloat(), 0.001);
        return grid->model()->rowCount();
    };

    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("line 1")), "OK 2000000");
    QTest::mouseClick(FindChildNamed<QToolButton>(&list, "nbRefresh"), Qt::LeftButton);
    EXPECT_EQ(shown(list.LineGrid, *dm().TabRechSatz, *dm().TabRechKopf), 2);

    ASSERT_EQ(peer.ask(QStringLiteral("line 1")), "OK 3000000");
    int inEditor = 0;
    ModalScript script{[&](QWidget* modal) {
        TF_RgEdit* ed = editor(modal);
        inEditor = shown(ed->Grid, *ed->lines(), *ed->header());
        ed->close();
    }};
    QTest::mouseClick(list.btnEditor, Qt::LeftButton);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(inEditor, 3);
    EXPECT_EQ(boxes->texts(), QStringList());
}

TEST_F(RgEditTest, BookedInvoiceEditedCarriesItsNewTurnover)
{
    Table firm(MandantDataPath, QStringLiteral("Firmen"));
    firm.open();
    firm.first();
    firm.edit();
    firm.fieldByName(QStringLiteral("F_NextNrRg"))->setAsInteger(1);
    firm.post();
    addInvoiceWithTotals();
    ASSERT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
    const QString nr = dm().TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString();
    CloseRechTables(dm());
    EXPECT_NEAR(value("Kunden.DB", "K_Nr", 12, "K_UmsGesamt").toDouble(), 119.0, 0.001);

    ModalScript script{[&](QWidget* modal) {
        TF_RgEdit* ed = editor(modal);
        Table* l = ed->lines();
        l->first();
        l->edit();
        l->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(2);
        l->post();
        ed->close();
    }};
    ASSERT_TRUE(EditRechnung(nr));
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", 1, "R_Buchung").toInt() & 1, 1);
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", 1, "R_Nr").toString(), nr);
    EXPECT_NEAR(value("Rechkopf.DB", "R_ID", 1, "R_Brutto").toDouble(), 238.0, 0.001);
    // Taken back (119) and booked again (238): the customer shows the edited invoice once.
    EXPECT_NEAR(value("Kunden.DB", "K_Nr", 12, "K_UmsGesamt").toDouble(), 238.0, 0.001);
    Table month(MandantDataPath, QStringLiteral("KUmsatz.DB"));
    month.open();
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(month.locate(
        QStringLiteral("U_Kunde;U_Jahr;U_Monat"), QVariantList{12, today.year(), today.month()}));
    EXPECT_NEAR(month.fieldByName(QStringLiteral("U_Betrag"))->asFloat(), 200.0, 0.001);
}

// Beschreibung typed into the booked invoice's header and not posted: the line's change stores the
// header's totals beside the window's row. Every figure follows the stored invoice at once, and
// the header posted afterwards moves nothing more.
TEST_F(RgEditTest, ALineStoredWhileTheHeaderHasUnpostedEditsMovesEveryFigure)
{
    // An article line of 10.00 (7 %) beside the service line of 100.00 (19 %).
    addRow(QStringLiteral("Rechsatz.db"),
        {{"S_ID", 11}, {"S_Ref", 1}, {"S_PosNr", 2000000}, {"S_PosArt", 0}, {"S_PosTyp", 0}, {"S_MatID", 5},
            {"S_Menge", 1.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 2}, {"S_Mwst", 7.0}, {"S_Netto", 10.0},
            {"S_MwstBetrag", 0.7}, {"S_Brutto", 10.7}, {"S_ErloesKonto", 400}});
    addBookedInvoice();
    // Per article: the turnover booked, and the article lines of the stored invoice (an article
    // billed on an object is its copy in the object's stock).
    const auto articleTurnover = [](const QString& table, const char* idField, const char* amountField,
                                     const std::function<bool(Table&)>& counts) {
        std::map<int, double> byArticle;
        Table t(MandantDataPath, table);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            if (counts(t))
                byArticle[t.fieldByName(QString::fromLatin1(idField))->asInteger()]
                    += t.fieldByName(QString::fromLatin1(amountField))->asFloat();
        }
        std::erase_if(byArticle, [](const auto& a) { return std::abs(a.second) < 0.005; });
        return byArticle;
    };
    const auto expectArticles = [&](double total) {
        const auto booked = articleTurnover(
            QStringLiteral("AUmsatz.DB"), "U_ArtikelID", "U_Betrag", [](Table&) { return true; });
        const auto stored = articleTurnover(QStringLiteral("Rechsatz.db"), "S_MatID", "S_Netto",
            [](Table& r) { return r.fieldByName(QStringLiteral("S_PosTyp"))->asInteger() == 0; });
        ASSERT_EQ(booked.size(), stored.size());
        double sum = 0;
        for (const auto& [article, amount] : stored) {
            EXPECT_NEAR(booked.count(article) ? booked.at(article) : 0.0, amount, 0.001) << article;
            sum += amount;
        }
        EXPECT_NEAR(sum, total, 0.001);
    };
    const auto expectEveryFigure = [&](double net, double gross, double article) {
        expectTurnover({net, gross, net}, stored());
        expectTurnover(stored(), booked());
        expectArticles(article);
        EXPECT_NEAR(value("Kunden.DB", "K_Nr", 12, "K_Rechoffen").toDouble(), gross, 0.001);
        EXPECT_NEAR(value("Kunden.DB", "K_Nr", 12, "K_UmsLetzt").toDouble(), gross, 0.001);
    };
    expectEveryFigure(110, 129.7, 10);

    OpenRechTables(dm(), false);
    Table& header = *dm().TabRechKopf;
    Table& lines = *dm().TabRechSatz;
    ASSERT_TRUE(header.locate(QStringLiteral("R_ID"), 1));
    header.edit();
    header.fieldByName(QStringLiteral("R_Beschreibung"))->setAsString(QStringLiteral("Treppenhaus"));
    for (const auto& [id, quantity] : {std::pair{11, 3.0}, std::pair{10, 2.0}}) {
        ASSERT_TRUE(lines.locate(QStringLiteral("S_ID"), id));
        lines.edit();
        lines.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(quantity);
        lines.post();
    }
    EXPECT_EQ(header.state(), dsEdit);
    // 200.00 at 19 % and 30.00 at 7 %.
    expectEveryFigure(230, 270.1, 30);
    header.post();
    expectEveryFigure(230, 270.1, 30);
    EXPECT_EQ(value("Rechkopf.DB", "R_ID", 1, "R_Beschreibung").toString(), QStringLiteral("Treppenhaus"));
    CloseRechTables(dm());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// Both workstations open the booked invoice (net 100) in their editors. Meanwhile the statistics
// keep it; this one doubles the quantity and closes, the other closes without a change. The
// statistics count the invoice once, as stored (net 200).
TEST_F(RgEditTest, ABookedInvoiceInTwoEditorsCountsOnceAsStored)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QString nr = addBookedInvoice();
    expectTurnover({100, 119, 100}, booked());
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("edit ") + nr), "OK");
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        expectTurnover(stored(), booked());
        TypeOverCurrentFirstRowCell(ed, ed->Grid, QStringLiteral("S_Menge"), QStringLiteral("2"));
        expectTurnover({200, 238, 200}, stored());
        expectTurnover(stored(), booked());
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(nr));
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_EQ(peer.ask(QStringLiteral("key close")), "OK");
    expectTurnover({200, 238, 200}, stored());
    expectTurnover(stored(), booked());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// The other workstation changes the booked invoice in its editor and is killed before it closes:
// the statistics hold what is stored.
TEST_F(RgEditTest, AnEditorKilledLeavesTheStatisticsAsStored)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QString nr = addBookedInvoice();
    {
        WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
        ASSERT_EQ(peer.answer(), "READY");
        ASSERT_EQ(peer.ask(QStringLiteral("edit ") + nr), "OK");
        expectTurnover({100, 119, 100}, booked());
        ASSERT_EQ(peer.ask(QStringLiteral("qty 3")), "OK");
        peer.kill();
    }
    expectTurnover({300, 357, 300}, stored());
    expectTurnover(stored(), booked());
}

// A delete refused because the other workstation holds the invoice keeps invoice and turnover; one
// the other workstation did first takes nothing back a second time here.
TEST_F(RgEditTest, ADeleteRefusedOrDoneElsewhereTakesTheTurnoverBackOnceAtMost)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addBookedInvoice();
    OpenRechTables(dm(), false);
    ASSERT_TRUE(dm().TabRechKopf->locate(QStringLiteral("R_ID"), 1));
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("hold 1")), "OK");
    EXPECT_THROW(DeleteRechnung(dm(), *dm().TabRechKopf), EDatabaseError);
    EXPECT_EQ(rows(QStringLiteral("Rechkopf.DB")), 1);
    expectTurnover({100, 119, 100}, booked());

    ASSERT_EQ(peer.ask(QStringLiteral("close")), "OK");
    ASSERT_EQ(peer.ask(QStringLiteral("delete 1")), "OK 1");
    expectTurnover({0, 0, 0}, booked());
    EXPECT_FALSE(DeleteRechnung(dm(), *dm().TabRechKopf));
    expectTurnover({0, 0, 0}, booked());
    CloseRechTables(dm());
}

// "&Editor" on an invoice the other workstation deleted meanwhile: a note names it, the list
// reads its rows again.
TEST_F(RgEditTest, TheEditorOfAnInvoiceGoneMeanwhileSaysSoAndTheListLetsItGo)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    addInvoiceWithLine(2, QStringLiteral("*000002"), 0);
    OpenRechTables(dm(), false);
    TF_Rechnung list;
    list.show();
    list.FormActivate();
    ASSERT_TRUE(dm().TabRechKopf->locate(QStringLiteral("R_ID"), 1));
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("delete 1")), "OK 1");
    ModalScript script{[](QWidget* modal) { modal->close(); }}; // no editor may open
    QTest::mouseClick(list.btnEditor, Qt::LeftButton);
    EXPECT_EQ(script.remaining(), 1);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral("Die Rechnung *000001 ist nicht mehr vorhanden: sie wurde inzwischen an einem anderen "
                       "Arbeitsplatz an die offenen Posten übergeben, ausgelagert oder gelöscht."));
    EXPECT_EQ(dm().TabRechKopf->recordCount(), 1);
    EXPECT_FALSE(dm().TabRechKopf->locate(QStringLiteral("R_ID"), 1));
    list.close();
    CloseRechTables(dm());
}

// The other workstation deletes the invoice while this one has it in "&Editor". The first key
// typed into a line says so, naming the invoice, and changes nothing. A new line typed and stored
// with Alt+M gets the same note and stays as typed; closing the editor drops it after the note.
// Nothing is written.
TEST_F(RgEditTest, AChangeToAnInvoiceDeletedMeanwhileSaysSoAndKeepsWhatWasTyped)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QString nr = addBookedInvoice();
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    const QString gone = RechnungGoneText(nr);
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        ASSERT_EQ(peer.ask(QStringLiteral("delete 1")), "OK 1");
        QApplication::setActiveWindow(ed);
        DbGrid* grid = ed->Grid;
        Table* lines = ed->lines();
        const auto typeInto = [grid](int row, const char* field, const QString& text) {
            const int column = grid->horizontalHeader()->logicalIndex(
                grid->columnIndexOfField(QString::fromLatin1(field)));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                grid->visualRect(grid->model()->index(row, column)).center());
            ASSERT_TRUE(
                QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(Focused()) != nullptr; }, kLoopHangMs))
                << "the cell's editor did not open";
            PressFocused(Qt::Key_A, Qt::ControlModifier);
            TypeFocused(text);
        };
        typeInto(0, "S_Menge", QStringLiteral("9"));
        EXPECT_EQ(boxes->texts(), QStringList{gone});
        EXPECT_EQ(lines->state(), dsBrowse);
        EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("S_Menge"))->asFloat(), 1.0);

        // Alt+M stores nothing and the line stays as shown.
        PressFocused(Qt::Key_M, Qt::AltModifier);
        EXPECT_EQ(boxes->texts(), QStringList{gone});
        EXPECT_EQ(grid->model()->rowCount(), 1);

        // A new line with its quantity, stored with "Überneh&men".
        PressFocused(Qt::Key_Escape);
        lines->append();
        lines->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(7);
        ed->ActionPost->trigger();
        EXPECT_EQ(boxes->texts(), (QStringList{gone, gone}));
        EXPECT_EQ(ed->header()->fieldByName(QStringLiteral("R_Nr"))->asString(), nr);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(lines->state(), dsInsert);
        EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("S_Menge"))->asFloat(), 7.0);
        ed->close();
        EXPECT_FALSE(ed->isVisible());
    })};
    ASSERT_TRUE(EditRechnung(nr));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->texts(), (QStringList{gone, gone, gone}));
    EXPECT_EQ(rows(QStringLiteral("Rechkopf.DB")), 0);
    EXPECT_EQ(rows(QStringLiteral("Rechsatz.db")), 0);
    expectTurnover({0, 0, 0}, booked());
}

// A service picked with F4 into the line being worked on stores the line with a long text and a
// large price, yet every column stays where it was, so that the next click lands in the column it
// aims at. Once the user leaves the line, the columns follow what the lines show.
TEST_F(RgEditTest, ColumnsStayUnderTheMouseWhileALineIsWorkedOnAndFollowOnceItIsLeft)
{
    addRow(QStringLiteral("Taetig.DB"),
        {{"T_ID", 4}, {"T_Nr", 40}, {"T_Match", "Unterhaltsreinigung Treppenhaus Keller"},
            {"T_BasisPreis", 987654.32}, {"T_BasisEinheit", "Std"}});
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    const auto places = [](TF_RgEdit* ed) {
        QList<int> at{ed->width()};
        const QHeaderView* titles = ed->Grid->horizontalHeader();
        for (int l = 0; l < titles->count(); ++l)
            at << titles->sectionViewportPosition(l) << titles->sectionSize(l);
        return at;
    };
    // What the keys started, handled; a bare loop, so that the script hands over no step here.
    const auto handled = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    QList<int> before;
    QList<int> picked;
    QList<int> left;
    bool priceWhole = false;
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
                           QApplication::setActiveWindow(ed);
                           ed->Grid->setFocus();
                           QTest::keyClick(ed->Grid, Qt::Key_Down); // a new line after the last
                           handled();
                           EXPECT_EQ(ed->lines()->state(), dsInsert);
                           before = places(ed);
                           QTest::keyClick(ed->Grid, Qt::Key_F4);
                           handled();
                           picked = places(ed);
                           QTest::keyClick(ed->Grid, Qt::Key_Up);
                           handled();
                           left = places(ed);
                           const int price = ed->Grid->horizontalHeader()->logicalIndex(
                               ed->Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
                           priceWhole = ed->Grid->columnWidth(price) >= CellsWidth(*ed->Grid, price, 10);
                           ed->close();
                       }),
        pick(QStringLiteral("T_ID"), 4)};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(value("Rechsatz.db", "S_MatID", 4, "S_Kurztext").toString(),
        QStringLiteral("Unterhaltsreinigung Treppenhaus Keller"));
    EXPECT_EQ(picked, before) << "no column moves while the user is on the line";
    EXPECT_NE(left, before) << "the columns follow once the line is left";
    EXPECT_TRUE(priceWhole);
}

// "Überneh&men" and "&Abbrechen" stand on tool buttons with their underlined letter, and Alt with
// the letter presses them: Alt+A gives the typed description up, Alt+M stores the one typed then.
TEST_F(RgEditTest, AltWithTheUnderlinedLetterPostsOrCancelsTheHeader)
{
    addInvoiceWithLine(1, QStringLiteral("*000001"), 0);
    const auto stored = [] { return value("Rechkopf.DB", "R_ID", 1, "R_Beschreibung").toString(); };
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        QApplication::setActiveWindow(ed);
        EXPECT_EQ(FindChildNamed<QToolButton>(ed, "tbtnPost")->text(), QStringLiteral("Überneh&men"));
        EXPECT_EQ(FindChildNamed<QToolButton>(ed, "tbtnCancel")->text(), QStringLiteral("&Abbrechen"));
        const struct {
            const char* typed;
            Qt::Key letter;
            const char* stored;
        } cases[] = {{"Fenster", Qt::Key_A, ""}, {"Glas", Qt::Key_M, "Glas"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            ed->EditBeschreibung->setFocus();
            TypeFocused(QString::fromLatin1(c.typed));
            ASSERT_EQ(ed->header()->state(), dsEdit);
            QTest::keyClick(ed, c.letter, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([ed] { return ed->header()->state() == dsBrowse; }, 120000));
            EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
            EXPECT_EQ(ed->EditBeschreibung->text(), QString::fromLatin1(c.stored));
        }
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(stored(), QStringLiteral("Glas"));
}

} // namespace

// The page "Zusatzadr." holds entry and use of each of the three extra addresses.
TEST_F(RgEditTest, ExtraAddressPageEditsTheThreeEntriesAndUses)
{
    QStringList bound;
    ModalScript script{[&](QWidget* modal) {
        TF_RgEdit* ed = editor(modal);
        for (int i = 0; i < 3; ++i) {
            for (const char* prefix : {"R_AnrID", "R_AdrZweck"}) {
                const QString field = QString::fromLatin1(prefix) + QString::number(i);
                auto* e = ed->TsZusatzadr->findChild<DbEdit*>(QStringLiteral("Edit") + field.mid(2));
                if (e && e->dataSource() == ed->spec().headerSource)
                    bound << e->dataField();
            }
        }
        ed->close();
    }};
    ASSERT_TRUE(EditRechnung(QString()));
    EXPECT_EQ(bound,
        QStringList({"R_AnrID0", "R_AdrZweck0", "R_AnrID1", "R_AdrZweck1", "R_AnrID2", "R_AdrZweck2"}));
}

// Another start rebuilt the lock store and this program's session is gone: the editor of a booked
// invoice still closes by Esc, "Abbrechen" and its X. What was typed is named as not stored, and
// nothing of it reaches the files.
TEST_F(RgEditTest, AnEditorWhoseSessionWasLostClosesAndNamesWhatWasNotStored)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QString nr = addBookedInvoice();
    const Turnover before = booked();
    const struct {
        const char* way;
        std::function<void(TF_RgEdit*)> close;
    } ways[] = {{"Esc", [](TF_RgEdit* ed) { QTest::keyClick(ed, Qt::Key_Escape); }},
        {"Abbrechen", [](TF_RgEdit* ed) { ed->ActionCancel->trigger(); }},
        {"X", [](TF_RgEdit* ed) { ed->close(); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        boxes->clear();
        bool closed = false;
        ModalScript script{inEditor([&](TF_RgEdit* ed) {
            QApplication::setActiveWindow(ed);
            ed->EditBeschreibung->setFocus();
            TypeFocused(QStringLiteral("Glas"));
            ASSERT_EQ(ed->header()->state(), dsEdit);
            DropAllSessions(NetdirPath);
            w.close(ed);
            closed = QTest::qWaitFor([ed] { return !ed->isVisible(); }, 120000);
            if (!closed)
                ed->reject();
        })};
        ASSERT_TRUE(EditRechnung(nr));
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")); // the program started anew
        EXPECT_TRUE(closed);
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("neu starten")))
            << boxes->texts()[0].toStdString();
        EXPECT_TRUE(boxes->texts()[0].endsWith(QStringLiteral("„Glas“ wurde nicht gespeichert.")))
            << boxes->texts()[0].toStdString();
        EXPECT_EQ(value("Rechkopf.DB", "R_ID", 1, "R_Beschreibung").toString(), QString());
        expectTurnover(before, booked());
    }
}

// The lock store is emptied, cut short or loses its lock list under the open editor of a booked
// invoice with a name typed in its address: the program cannot read it, so its session is lost as
// after a rebuild. The editor closes by its X, Esc or "Abbrechen" with the one box that tells to
// start anew and names the address line as the window shows it; the next start makes the store anew.
TEST_F(RgEditTest, AnEditorOverALockStoreItCannotReadClosesAndNamesTheLineAsShown)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QString nr = addBookedInvoice();
    const QString storeFile = QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite"));
    const auto cut = [storeFile](qint64 size) {
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), size);
        ASSERT_TRUE(file.resize(size));
    };
    const struct {
        const char* store;
        std::function<void()> spoil;
        std::function<void(TF_RgEdit*)> close;
    } cases[] = {
        {"emptied", [&] { cut(0); }, [](TF_RgEdit* ed) { ed->close(); }},
        {"cut after its first page", [&] { cut(4096); },
            [](TF_RgEdit* ed) { QTest::keyClick(ed, Qt::Key_Escape); }},
        {"its lock list dropped",
            [&] {
                sqlite3* store = nullptr;
                ASSERT_EQ(sqlite3_open(storeFile.toUtf8().constData(), &store), SQLITE_OK);
                EXPECT_EQ(sqlite3_exec(store, "DROP TABLE Locks", nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(store);
            },
            clickCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        boxes->clear();
        bool closed = false;
        QString line;
        ModalScript script{inEditor([&](TF_RgEdit* ed) {
            line = typeRemiseIntoSecondAddressLine(ed);
            c.spoil();
            closed = closedBy(ed, c.close);
        })};
        ASSERT_TRUE(EditRechnung(nr));
        EXPECT_TRUE(closed);
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
        const QString box = boxes->texts()[0];
        EXPECT_TRUE(box.contains(QStringLiteral("neu starten"))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral(": %1 „Remise“ wurde nicht gespeichert.").arg(line)))
            << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("R_O"))) << box.toStdString();
        // The program started anew: the store is made anew and takes this program's locks.
        ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
        EXPECT_EQ(SessionRegistry::instance().countSessions(), 1);
        EXPECT_FALSE(
            value("Rechkopf.DB", "R_ID", 1, "R_OName2").toString().contains(QStringLiteral("Remise")));
    }
}

// A new invoice is worked on when every session goes from the lock store. F10, as the editor's X,
// names in one box only what the worker typed, by the labels the window shows: the object number
// typed and a description, a quantity typed into the line of a picked article, or a price still in
// the open cell of a new line; not what the object's look-up (also over a name typed before), the
// article or the line's calculation filled in. The editor closes, and the next start of the data
// module leaves no invoice without lines in the list.
TEST_F(RgEditTest, ANewInvoiceOfALostSessionNamesWhatWasTypedByItsLabelsAndLeavesNoEmptyInvoice)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    // A name typed beside the customer, then the object number, which brings its customer's.
    const auto headerTyped = [](TF_RgEdit* ed) {
        ed->EditKname1->setFocus();
        TypeFocused(QStringLiteral("Remise"));
        auto* object = FindChildNamed<DbEdit>(ed, "EditObjektNr");
        object->setFocus();
        PressFocused(Qt::Key_A, Qt::ControlModifier);
        TypeFocused(QStringLiteral("7"));
        PressFocused(Qt::Key_Tab);
        EXPECT_EQ(
            ed->header()->fieldByName(QStringLiteral("R_KMatch"))->asString(), QStringLiteral("MUSTER"));
        EXPECT_EQ(
            ed->header()->fieldByName(QStringLiteral("R_Kname1"))->asString(), QStringLiteral("Muster GmbH"));
        ed->EditBeschreibung->setFocus();
        TypeFocused(QStringLiteral("Glas"));
        EXPECT_EQ(ed->header()->state(), dsEdit);
    };
    // The object picked with Alt+W, an article with F3 in the lines, its quantity typed over.
    const auto lineTyped = [](TF_RgEdit* ed) {
        auto* object = FindChildNamed<DbEdit>(ed, "EditObjektNr");
        object->setFocus();
        PressFocused(Qt::Key_W, Qt::AltModifier);
        QApplication::setActiveWindow(ed);
        PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(Focused(), ed->Grid);
        PressFocused(Qt::Key_F3);
        QApplication::setActiveWindow(ed);
        DbGrid* grid = ed->Grid;
        const int column
            = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(QStringLiteral("S_Menge")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(grid->currentIndex().row(), column)).center());
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(Focused()) != nullptr; }, kLoopHangMs));
        PressFocused(Qt::Key_A, Qt::ControlModifier);
        TypeFocused(QStringLiteral("3"));
        PressFocused(Qt::Key_Tab);
        EXPECT_EQ(ed->lines()->fieldByName(QStringLiteral("S_Menge"))->asFloat(), 3.0);
        EXPECT_GT(ed->lines()->fieldByName(QStringLiteral("S_MwstBetrag"))->asFloat(), 0.0);
    };
    // The header stored by F10, then a price typed into the new first line, its cell still open.
    const auto cellTyped = [](TF_RgEdit* ed) {
        auto* object = FindChildNamed<DbEdit>(ed, "EditObjektNr");
        object->setFocus();
        PressFocused(Qt::Key_A, Qt::ControlModifier);
        TypeFocused(QStringLiteral("7"));
        PressFocused(Qt::Key_Tab);
        PressFocused(Qt::Key_F10);
        PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(Focused(), ed->Grid);
        ed->Grid->setSelectedIndex(ed->Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
        TypeFocused(QStringLiteral("5"));
        ASSERT_NE(qobject_cast<QLineEdit*>(Focused()), nullptr);
    };
    const struct {
        const char* name;
        std::function<void(TF_RgEdit*)> type;
        std::vector<ModalScript::Step> pickers;
        QStringList named;
    } cases[] = {
        {"object number and description", headerTyped, {}, {"Beschreibung „Glas“", "Objekt „7“"}},
        {"quantity of a picked article", lineTyped,
            {pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("A_ID"), 5)}, {"Menge „3“"}},
        {"price in the open cell of a new line", cellTyped, {}, {"E-Preis „5“"}},
    };
    const struct {
        const char* name;
        std::function<void(TF_RgEdit*)> close;
    } ways[]
        = {{"F10", [](TF_RgEdit*) { PressFocused(Qt::Key_F10); }}, {"X", [](TF_RgEdit* ed) { ed->close(); }}};
    for (const auto& c : cases) {
        for (const auto& w : ways) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromUtf8(c.name), QString::fromUtf8(w.name))
                             .toStdString());
            boxes->clear();
            bool closed = false;
            std::vector<ModalScript::Step> steps{inEditor([&](TF_RgEdit* ed) {
                QApplication::setActiveWindow(ed);
                c.type(ed);
                DropAllSessions(NetdirPath);
                w.close(ed);
                closed = QTest::qWaitFor([ed] { return !ed->isVisible(); }, 120000);
                if (!closed)
                    ed->reject();
            })};
            steps.insert(steps.end(), c.pickers.begin(), c.pickers.end());
            ModalScript script{steps};
            ASSERT_TRUE(EditRechnung(QString()));
            EXPECT_TRUE(closed);
            EXPECT_EQ(script.remaining(), 0);
            // One box, nothing after it about the invoice left behind.
            ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
            const QString box = boxes->texts()[0];
            EXPECT_TRUE(box.contains(QStringLiteral("neu starten"))) << box.toStdString();
            const QString tail = c.named.size() > 1 ? QStringLiteral(" wurden nicht gespeichert.")
                                                    : QStringLiteral(" wurde nicht gespeichert.");
            ASSERT_TRUE(box.endsWith(tail)) << box.toStdString();
            QStringList named
                = box.chopped(tail.size()).section(QStringLiteral(": "), -1).split(QStringLiteral(", "));
            named.sort();
            EXPECT_EQ(named, c.named) << box.toStdString();

            // The program started anew, its data module with it.
            ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
            freeModule();
            createModule();
            Table invoices(MandantDataPath, QStringLiteral("Rechkopf.DB"));
            invoices.open();
            for (invoices.first(); !invoices.eof(); invoices.next()) {
                Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
                lines.open();
                EXPECT_TRUE(lines.locate(
                    QStringLiteral("S_Ref"), invoices.fieldByName(QStringLiteral("R_ID"))->value()))
                    << invoices.fieldByName(QStringLiteral("R_Nr"))->asString().toStdString();
            }
        }
    }
}

// The lock store is deleted under the open editor of an invoice with a name typed in its address,
// or another store is moved over it (a copy from before the editor opened, which still lists this
// program). Another workstation starting meanwhile uses the store at the path, where this
// editor's lock is not, and stores the same line. This program's session is lost: F10, X or Esc
// store nothing; the editor closes with the box that tells to start anew and names the typed line,
// and the other workstation's line stays stored.
TEST_F(RgEditTest, AnEditorOverALockStoreDeletedOrReplacedStoresNothingOverAnotherWorkstation)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithTotals();
    const QString nr = QStringLiteral("*000001");
    const QString storeFile = QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite"));
    const QString copy = QDir(NetdirPath).filePath(QStringLiteral("Sessions.Kopie"));
    const struct {
        const char* store;
        bool replaced;
        bool otherStarts;
        std::function<void(TF_RgEdit*)> close;
    } cases[] = {
        {"deleted, F10", false, false, [](TF_RgEdit*) { PressFocused(Qt::Key_F10); }},
        {"deleted, another workstation starts", false, true, [](TF_RgEdit* ed) { ed->close(); }},
        {"replaced, another workstation starts", true, true,
            [](TF_RgEdit* ed) { QTest::keyClick(ed, Qt::Key_Escape); }},
        {"replaced, F10", true, true, [](TF_RgEdit*) { PressFocused(Qt::Key_F10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        boxes->clear();
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(storeFile, copy));
        bool closed = false;
        QString line;
        QString theirs;
        ModalScript script{inEditor([&](TF_RgEdit* ed) {
            line = typeRemiseIntoSecondAddressLine(ed);
            if (c.replaced) {
                ASSERT_EQ(std::rename(
                              QFile::encodeName(copy).constData(), QFile::encodeName(storeFile).constData()),
                    0);
            } else {
                ASSERT_TRUE(QFile::remove(storeFile));
            }
            if (c.otherStarts) {
                WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
                ASSERT_EQ(peer.answer(), "READY");
                theirs = QStringLiteral("Keller%1").arg(int(&c - cases));
                ASSERT_EQ(peer.ask(QStringLiteral("set 1 R_OName2 %1").arg(theirs)), "OK");
            }
            closed = closedBy(ed, c.close);
        })};
        ASSERT_TRUE(EditRechnung(nr));
        EXPECT_TRUE(closed);
        EXPECT_EQ(script.remaining(), 0);
        const QStringList shown = boxes->texts();
        EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        for (const QString& box : shown) {
            EXPECT_TRUE(box.contains(QStringLiteral("neu starten"))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("readonly"))) << box.toStdString();
        }
        const QString last = shown.isEmpty() ? QString() : shown.last();
        EXPECT_TRUE(last.endsWith(QStringLiteral(": %1 „Remise“ wurde nicht gespeichert.").arg(line)))
            << last.toStdString();
        // The program started anew takes its locks in the store at the path.
        ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
        EXPECT_EQ(SessionRegistry::instance().countSessions(), 1);
        const QString stored = value("Rechkopf.DB", "R_ID", 1, "R_OName2").toString();
        EXPECT_FALSE(stored.contains(QStringLiteral("Remise"))) << stored.toStdString();
        if (c.otherStarts) {
            EXPECT_EQ(stored, theirs);
        }
    }
}

// Another workstation stores a new quantity of the line this editor shows. A click at the end of
// the quantity and a 7 meant for the old one: the cell shows the stored quantity and no 7, the
// worker is told, and F10 stores the quantity the other workstation stored with its totals. Then
// the 7 typed after the stored quantity is stored.
TEST_F(RgEditTest, AQuantityStoredElsewhereIsShownBeforeAKeyMeantForTheOldOneChangesIt)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    addInvoiceWithTotals();
    WorkstationPeer peer(home.path(), QStringLiteral("RgEditPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    const QString note = QStringLiteral("Der Datensatz wurde von einer anderen Arbeitsstation geändert. "
                                        "Angezeigt werden jetzt die gespeicherten Werte.");
    const auto storedQuantity = [] {
        return value(QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), 10, QStringLiteral("S_Menge"))
            .toDouble();
    };
    const auto storedNet = [] {
        return value(QStringLiteral("Rechkopf.DB"), QStringLiteral("R_ID"), 1, QStringLiteral("R_Netto"))
            .toDouble();
    };
    const int rounds = qMax(3, qEnvironmentVariableIntValue("VERIMO_RACE_ROUNDS"));
    ModalScript script{inEditor([&](TF_RgEdit* ed) {
        QApplication::setActiveWindow(ed);
        DbGrid* grid = ed->Grid;
        const int column
            = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(QStringLiteral("S_Menge")));
        // The quantity cell made current, then a click at the end of the quantity shown: the cell's
        // editor, its caret there.
        const auto clickQuantity = [&]() -> QLineEdit* {
            grid->setFocus();
            grid->setSelectedIndex(grid->columnIndexOfField(QStringLiteral("S_Menge")));
            QApplication::processEvents();
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
            QLineEdit* editor = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (editor = qobject_cast<QLineEdit*>(Focused())) != nullptr; }, kLoopHangMs))
                return nullptr;
            return editor;
        };
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            const double shown = ed->lines()->fieldByName(QStringLiteral("S_Menge"))->asFloat();
            const double theirs = 3 + round;
            ASSERT_EQ(peer.ask(QStringLiteral("edit *000001")), "OK");
            ASSERT_EQ(peer.ask(QStringLiteral("qty %1").arg(theirs)), "OK");
            ASSERT_EQ(peer.ask(QStringLiteral("key close")), "OK");
            EXPECT_EQ(ed->lines()->fieldByName(QStringLiteral("S_Menge"))->asFloat(), shown);
            boxes->clear();

            QLineEdit* cell = clickQuantity();
            ASSERT_NE(cell, nullptr);
            TypeFocused(QStringLiteral("7"));
            EXPECT_FALSE(cell->text().contains(u'7')) << cell->text().toStdString();
            EXPECT_EQ(ed->lines()->fieldByName(QStringLiteral("S_Menge"))->asFloat(), theirs);
            EXPECT_EQ(boxes->texts(), QStringList{note});
            PressFocused(Qt::Key_F10);
            EXPECT_EQ(storedQuantity(), theirs);
            EXPECT_NEAR(storedNet(), theirs * 100, 0.001);

            // Typed after the quantity now shown, the 7 is stored with the totals it gives.
            boxes->clear();
            cell = clickQuantity();
            ASSERT_NE(cell, nullptr);
            TypeFocused(QStringLiteral("7"));
            PressFocused(Qt::Key_F10);
            const double typed = theirs * 10 + 7;
            EXPECT_EQ(storedQuantity(), typed);
            EXPECT_NEAR(storedNet(), typed * 100, 0.001);
            EXPECT_EQ(boxes->texts(), QStringList());
        }
        ed->close();
    })};
    ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
    EXPECT_EQ(script.remaining(), 0);
    CloseRechTables(dm());
}

// The line's text typed into its bar of an invoice whose session is lost meanwhile: the green check,
// as F10 while the bar is still open, names the text by the column it was typed through, with its
// first words, in one box; the bar and the editor close.
TEST_F(RgEditTest, ALineTextOfALostSessionIsNamedByItsColumnAndItsFirstWords)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    InstallRtfCodec();
    addInvoiceWithTotals();
    CloseRechTables(dm());
    for (const bool barOpen : {false, true}) {
        SCOPED_TRACE(barOpen ? "bar open" : "after the green check");
        boxes->clear();
        ModalScript script{inEditor([](TF_RgEdit* ed) {
                               QApplication::setActiveWindow(ed);
                               ed->Grid->setFocus();
                               PressFocused(Qt::Key_Home);
                               for (int i = 0; i < ed->Grid->columnCount()
                                    && ed->Grid->selectedFieldName() != QStringLiteral("S_Kurztext");
                                    ++i)
                                   PressFocused(Qt::Key_Right);
                               QTest::keyClicks(ed->Grid, QStringLiteral("G"));
                           }),
            [&](QWidget* bar) {
                ASSERT_EQ(bar->objectName(), QStringLiteral("F_DbRtf"));
                TypeFocused(QStringLiteral("lasreinigung Eingang und Treppenhaus bis zum Dachboden"));
                DropAllSessions(NetdirPath);
                // The bar's post comes once its loop has ended: the editor closes after the step.
                if (barOpen)
                    PressFocused(Qt::Key_F10);
                else
                    bar->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
            }};
        ASSERT_TRUE(EditRechnung(QStringLiteral("*000001")));
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")); // the program started anew
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
        const QString box = boxes->texts()[0];
        EXPECT_TRUE(box.contains(QStringLiteral("neu starten"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("Kurztext „Glasreinigung Eingang und Treppenhaus …“")))
            << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("S_Text")) || box.contains(QStringLiteral("(MEMO)")))
            << box.toStdString();
        EXPECT_FALSE(
            value("Rechsatz.db", "S_ID", 10, "S_Text").toString().contains(QStringLiteral("Eingang")));
    }
}
