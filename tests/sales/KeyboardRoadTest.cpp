// The sales road at the keyboard: a quotation typed with keys alone (object by Alt+W, three lines
// appended by Down: an article by F3, a service by F4 and a text line, a quantity changed, F10),
// taken over into an order, the order into a delivery note and the note into an invoice, each by
// its editor's "Vorlage" menu; the invoice is marked and printed from its list. Lines, position
// numbers and totals are checked in the tables and in the printed text.
#include "EditorSteps.h"
#include "RechnungListFixture.h"
#include "core/startup/Rights.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <functional>

namespace
{

class KeyboardRoad : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"},
                {"K_UmsGesamt", 0.0}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}, {"O_KopienRG", 1}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_EkPreis", 6.0}, {"A_Mwst", 2}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0},
                {"T_BasisEinheit", "Std"}});
        setCompany({{"F_NextNr02", 5}, {"F_FormatNr02", "AN0000"}});
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        RegisterAngEditHooks();
        RegisterAuftEditHooks();
        RegisterLSEditHooks();
        RegisterRgEditHooks();
    }

    // The window manager gives the editor the focus back when a picker closes.
    static void backTo(QWidget* editor)
    {
        QApplication::setActiveWindow(editor);
        QApplication::processEvents();
    }

    // The object picked with Alt+W, the earlier document taken over from the F6 menu, then F10.
    static ModalScript::Step objectThenTakeOver(const char* editor, const char* menuEntry)
    {
        return InEditorStep(editor, [menuEntry](DocumentEditorWindow* ed) {
            auto* object = FindChildNamed<QWidget>(ed, "EditObjektNr");
            object->setFocus();
            PressFocused(Qt::Key_W, Qt::AltModifier);
            // Back in the object field; Ctrl+PgDn goes on to the lines.
            backTo(ed);
            ASSERT_EQ(Focused(), object);
            PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
            ASSERT_EQ(Focused(), ed->Grid);
            PressFocused(Qt::Key_F6);
            chooseFromMenu(ed->findChild<QMenu*>("PopupVorlage"), menuEntry);
            backTo(ed);
            PressFocused(Qt::Key_F10);
        });
    }

    // Every record picker that opens holds a single row: Enter in its search box takes it.
    class Pickers
    {
    public:
        Pickers()
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || modal == last_ || modal->objectName() != QStringLiteral("F_DbSelect")
                    || !modal->isActiveWindow())
                    return;
                last_ = modal;
                ++taken_;
                auto* search = FindChildNamed<QLineEdit>(modal, "EditSearch");
                search->setFocus();
                QTest::keyClick(search, Qt::Key_Return);
            });
            timer_.start(5);
        }
        int taken() const { return taken_; }

    private:
        QTimer timer_;
        QPointer<QWidget> last_;
        int taken_ = 0;
    };

    // Clicks the menu item of a pop-up menu that is showing.
    static void chooseFromMenu(QMenu* menu, const char* actionName)
    {
        ASSERT_TRUE(menu->isVisible());
        QAction* item = menu->findChild<QAction*>(QLatin1String(actionName));
        ASSERT_NE(item, nullptr) << actionName;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    struct Line {
        int posNr;
        int posArt;
        double menge;
        QString text;
    };

    // The lines of a document, in position order.
    static QVector<Line> linesOf(const QString& lineTable, int ref)
    {
        Table t(MandantDataPath, lineTable);
        t.setIndexName(QStringLiteral("S_IRef"));
        t.open();
        QVector<Line> lines;
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName("S_Ref")->asInteger() == ref)
                lines.append({t.fieldByName("S_PosNr")->asInteger(), t.fieldByName("S_PosArt")->asInteger(),
                    t.fieldByName("S_Menge")->asFloat(), t.fieldByName("S_Kurztext")->asString()});
        }
        return lines;
    }

    static int lastId(const QString& headerTable)
    {
        Table t(MandantDataPath, headerTable);
        t.open();
        t.last();
        return t.isEmpty() ? 0 : t.fieldByName("R_ID")->asInteger();
    }

    static void expectRoadLines(const QString& table, int ref)
    {
        SCOPED_TRACE(table.toStdString());
        const QVector<Line> lines = linesOf(table, ref);
        ASSERT_EQ(lines.size(), 3);
        const int numbers[] = {1000000, 2000000, 3000000};
        const char* texts[] = {"Reiniger", "GLAS", "Bitte Schlüssel abholen"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].posNr, numbers[i]) << i;
            EXPECT_EQ(lines[i].text, QString::fromUtf8(texts[i])) << i;
        }
        EXPECT_EQ(lines[2].posArt, 3) << "the text line";
        EXPECT_DOUBLE_EQ(lines[0].menge, 3.0);
        EXPECT_DOUBLE_EQ(lines[1].menge, 1.0);
    }

    static void expectRoadTotals(const QString& table, int id)
    {
        SCOPED_TRACE(table.toStdString());
        // 3 x 10.00 at 7 % and 1 x 100.00 at 19 %.
        const struct {
            const char* field;
            double amount;
        } totals[] = {{"R_Netto", 130.0}, {"R_Mwst", 21.10}, {"R_Brutto", 151.10}};
        for (const auto& t : totals)
            EXPECT_NEAR(valueOf(table, QStringLiteral("R_ID"), {id}, QString::fromLatin1(t.field)).toDouble(),
                t.amount, 0.001)
                << t.field;
    }
};

} // namespace

TEST_F(KeyboardRoad, QuotationOrderDeliveryNoteAndInvoiceAtTheKeyboard)
{
    // ---- The quotation, typed ----
    ModalScript quotation{
        InEditorStep("F_AngEdit",
            [](DocumentEditorWindow* ed) {
                auto* object = FindChildNamed<QWidget>(ed, "EditObjektNr");
                object->setFocus();
                PressFocused(Qt::Key_W, Qt::AltModifier);
                // Back in the object field; Ctrl+PgDn goes on to the lines, and the empty grid
                // starts the first line.
                backTo(ed);
                ASSERT_EQ(Focused(), object);
                PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
                ASSERT_EQ(Focused(), ed->Grid);
                PressFocused(Qt::Key_F3);
                backTo(ed);
                PressFocused(Qt::Key_Down);
                PressFocused(Qt::Key_F4);
                backTo(ed);
                PressFocused(Qt::Key_Down);
                // The third line becomes a text line: its kind from the drop-down.
                ed->Grid->setFocus();
                while (ed->Grid->selectedFieldName() != QStringLiteral("PosartText"))
                    PressFocused(Qt::Key_Left);
                PressFocused(Qt::Key_F2);
                auto* kind = qobject_cast<QComboBox*>(Focused());
                ASSERT_NE(kind, nullptr);
                PressFocused(Qt::Key_Down, Qt::AltModifier);
                ASSERT_TRUE(kind->view()->isVisible());
                for (int i = kind->currentIndex(); i < 3; ++i)
                    QTest::keyClick(kind->view(), Qt::Key_Down);
                QTest::keyClick(kind->view(), Qt::Key_Return);
                QApplication::processEvents();
                auto* text = FindChildNamed<QLineEdit>(ed, "EditKurztext");
                QTest::mouseClick(text, Qt::LeftButton);
                TypeFocused(QStringLiteral("Bitte Schlüssel abholen"));
                PressFocused(Qt::Key_Return);
                // Line 1's quantity, with a click on its cell.
                const int column = ed->Grid->horizontalHeader()->logicalIndex(
                    ed->Grid->columnIndexOfField(QStringLiteral("S_Menge")));
                QTest::mouseClick(ed->Grid->viewport(), Qt::LeftButton, {},
                    ed->Grid->visualRect(ed->Grid->model()->index(0, column)).center());
                TypeFocused(QStringLiteral("3"));
                PressFocused(Qt::Key_Return);
                PressFocused(Qt::Key_F10);
            }),
    };
    Pickers pickers;
    ASSERT_TRUE(EditAngebot(QString()));
    EXPECT_EQ(quotation.remaining(), 0);
    EXPECT_EQ(pickers.taken(), 3) << "object, article, service";
    const int angId = lastId(QStringLiteral("Angkopf.DB"));
    EXPECT_EQ(
        valueOf(QStringLiteral("Angkopf.DB"), QStringLiteral("R_ID"), {angId}, QStringLiteral("R_ObjektNr"))
            .toInt(),
        7);
    expectRoadLines(QStringLiteral("AngSatz.DB"), angId);
    expectRoadTotals(QStringLiteral("Angkopf.DB"), angId);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();

    // ---- The order from the quotation ----
    ModalScript order{
        InEditorStep("F_AuftEdit",
            [](DocumentEditorWindow* ed) {
                FindChildNamed<QWidget>(ed, "EditObjektNr")->setFocus();
                PressFocused(Qt::Key_F6);
                chooseFromMenu(ed->findChild<QMenu*>("PopupVorlage"), "Vorlage0");
                backTo(ed);
                PressFocused(Qt::Key_F10);
            }),
    };
    EditAuftrag(QString());
    EXPECT_EQ(order.remaining(), 0);
    EXPECT_EQ(pickers.taken(), 4) << "the quotation";
    const int auftId = lastId(QStringLiteral("AuftKopf.DB"));
    expectRoadLines(QStringLiteral("AuftSatz.DB"), auftId);
    expectRoadTotals(QStringLiteral("AuftKopf.DB"), auftId);

    // ---- The delivery note from the order ----
    ModalScript note{
        objectThenTakeOver("F_LSEdit", "Vorlage1"),
    };
    EditLieferschein(QString(), 0, false, 0, 0);
    EXPECT_EQ(note.remaining(), 0);
    EXPECT_EQ(pickers.taken(), 6) << "object and order";
    const int lsId = lastId(QStringLiteral("LSkopf.DB"));
    expectRoadLines(QStringLiteral("LSsatz.DB"), lsId);

    // ---- The invoice from the delivery note ----
    ModalScript invoice{
        objectThenTakeOver("F_RgEdit", "Vorlage3"),
    };
    ASSERT_TRUE(EditRechnung(QString()));
    EXPECT_EQ(invoice.remaining(), 0);
    EXPECT_EQ(pickers.taken(), 8) << "object and delivery note";
    const int rgId = lastId(QStringLiteral("Rechkopf.DB"));
    expectRoadLines(QStringLiteral("Rechsatz.db"), rgId);
    expectRoadTotals(QStringLiteral("Rechkopf.DB"), rgId);

    // ---- Marked in the list and printed ----
    TF_Rechnung& list = window();
    backTo(&list);
    QTest::mouseClick(list.sbtnSelect, Qt::LeftButton);
    list.HeaderGrid->setFocus();
    QTest::keyClick(list.HeaderGrid, Qt::Key_Space);
    boxes->clear();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // print them; no backup
    QTest::mouseClick(list.btnDrucken, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1) << boxes->texts().join('|').toStdString();
    const QString pdf = printed.at(0);
    // The priced lines with their numbers and quantities, and the totals.
    const QRegularExpression first(QStringLiteral("\\n\\s*1\\s+3,00\\s+Reiniger\\s+10,00 €\\s+30,00 €"));
    const QRegularExpression second(QStringLiteral("\\n\\s*2\\s+1,00\\s+Std\\s+100,00 €\\s+100,00 €"));
    EXPECT_TRUE(pdf.contains(first)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(second)) << pdf.toStdString();
    for (const char* expected : {"Nettosumme:", "130,00 €", "21,10 €", "Bruttosumme:", "151,10 €"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(header(rgId, "R_Buchung").toInt(), 1);
}
