/*
 * Drives the article window the way a worker does, with typed keys, clicks, toolbar buttons and
 * scripted dialogs, and checks both the window and the rows it stores. The stocks share one table:
 * A_ObjID 0 is the central stock and other values belong to objects. Tests usually add rows and
 * set rights first and then open the window through the fixture. Steps that open a modal dialog
 * block until it closes, so whatever answers the dialog is set up beforehand.
 */
#include "ArtikelWindowFixture.h"
#include "ListVariantSteps.h"
#include "core/data/CommonDBGrid.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/articles/ArtikelDualList.h"
#include "masterdata/articles/ArtikelStock.h"
#include "masterdata/partners/UmsatzBarChart.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/registry/SelForm.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>

namespace
{

// Replaces the edit's text as the user would: focus, select all, type.
void ArtikelTypeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty text sends no key and would leave the selected text standing, so Delete
    // empties the field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Each dialog that comes up modal is named in `opened` and closed as "Abbrechen" closes it.
class ModalsRejected
{
public:
    // A modal dialog blocks the code that opened it but runs its own event loop, in which this
    // timer still fires every 5 ms. The list is held by reference and must outlive this object;
    // destroying the timer ends the watching.
    explicit ModalsRejected(QStringList& opened)
    {
        QObject::connect(&timer_, &QTimer::timeout, [&opened] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << modal->metaObject()->className();
                modal->reject();
            }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

} // namespace

TEST_F(ArtikelWindowTest, NewArticleIsFoundByIncrementalSearchInEverySortOrder)
{
    // The numbers 1, 2 and 4 are taken, the last by object 7. The new article therefore gets
    // 000003, the first gap, and not 000005 after the highest number.
    addArtikel(
        1, 0, "000001", "ANKER", {{"A_Bezeich2", "Fischer"}, {"A_Bezeich3", "Dübel"}, {"A_Gruppe", "B"}});
    addArtikel(
        2, 0, "000002", "BESEN", {{"A_Bezeich2", "Vileda"}, {"A_Bezeich3", "Kehrbesen"}, {"A_Gruppe", "R"}});
    addArtikel(3, 7, "000004", "OBJEKTWARE");
    TF_Artikel& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Warenlager [Objekt 0]"));
    EXPECT_FALSE(w.sbtnImport->isEnabled()) << "the central stock imports from nowhere";
    EXPECT_EQ(artikel()->recordCount(), 2) << "only the central stock";
    EXPECT_EQ(w.sortColumn(), 0) << "sorted by the article number at activation";
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    2"));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(current("A_ArtNo"), QStringLiteral("000003")) << "free across every stock";
    EXPECT_EQ(current("A_ObjID"), QStringLiteral("0"));
    ArtikelTypeOver(FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich1"), QStringLiteral("ZANGE"));
    ArtikelTypeOver(FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich2"), QStringLiteral("Knipex"));
    ArtikelTypeOver(FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich3"), QStringLiteral("Wasserpumpenzange"));
    ArtikelTypeOver(FindChildNamed<DbEdit>(&w, "DBEditA_Gruppe"), QStringLiteral("W"));
    w.ActionPost->trigger();
    ASSERT_EQ(artikel()->recordCount(), 3) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    3"));

    struct Case {
        const char* field;
        const char* text;
    };
    // In ascending order of any of these fields ANKER comes before BESEN and ZANGE. The texts are
    // partly lower case, so "za" has to find "ZANGE" regardless of case.
    const Case cases[] = {{"A_ArtNo", "000003"}, {"A_Bezeich1", "za"}, {"A_Bezeich2", "kn"},
        {"A_Bezeich3", "wa"}, {"A_Gruppe", "w"}};
    for (const Case& c : cases) {
        const int column = w.Grid->columnIndexOfField(QString::fromLatin1(c.field));
        ClickFieldTitle(w.Grid, QString::fromLatin1(c.field));
        EXPECT_EQ(w.sortColumn(), column) << c.field;
        EXPECT_EQ(w.Grid->columnTitleColor(column), SortedTitleColor()) << c.field;
        // Moves the table off the new article, so that it is the search that has to bring it back.
        artikel()->first();
        w.EditSearch->clear();
        w.EditSearch->setFocus();
        TypeText(w.EditSearch, QString::fromUtf8(c.text));
        EXPECT_EQ(current("A_Bezeich1"), QStringLiteral("ZANGE")) << c.field;
        // The remembered number has to follow the record the search moved to.
        EXPECT_EQ(dm().OldArtikelArtNo, QStringLiteral("000003")) << "remembered as the old number";
    }
}

// The price fields at the keyboard: leaving the purchase price or the markup gives the sales
// price; leaving the sales price gives the markup back and opens the description editor. A
// switch to another window is no leaving: the typed sales price waits, nothing opens.
TEST_F(ArtikelWindowTest, LeavingTheSalesPriceGivesTheMarkupAndOpensTheDescription)
{
    addArtikel(1, 0, "000001", "KLEBER", {{"A_Beschreibung", "Alt"}});
    TF_Artikel& w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QStringList opened;
    const ModalsRejected watch(opened);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Objekte"));
    // Reads the row through its own table object, so a price counts once it is posted and not
    // while it is merely shown in the window.
    const auto stored = [](const char* field) {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
        t.open();
        EXPECT_TRUE(t.locate(QStringLiteral("A_ID"), 1));
        return t.fieldByName(QString::fromLatin1(field))->asFloat();
    };
    // Uses a real click and Ctrl+A instead of setting the focus directly, since these tests are
    // about what happens when the focus enters and leaves a field.
    const auto typeOver = [](QWidget* edit, const QString& text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, text);
    };
    // Waits until each window is really active, because the price field must see the whole loss
    // and return of the focus before the road goes on.
    const auto switchAwayAndBack = [&] {
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    };

    // One way of filling and leaving the price fields. The strings are typed with a decimal comma
    // as in the window, and the last two values are what the row must hold after F10.
    struct Road {
        const char* name;
        const char* ek;
        const char* aufschlag; // typed into the markup, then Tab
        const char* vk; // typed into the sales price, nullptr: passed by
        std::function<void()> leave; // from the sales price
        int editors; // description editors opened
        double preis;
        double markup;
    };
    const auto tab = [] { PressFocused(Qt::Key_Tab); };
    const auto altZ = [] { PressFocused(Qt::Key_Z, Qt::AltModifier); };
    // A purchase price of 3 with 12,5 % gives 3.375, rounded to 3.38; leaving that price
    // recalculates the markup from the rounded value, about 12.67. A typed 130 on 100 gives 30.
    // With a purchase price of 0 there is nothing to relate the sales price to, so leaving sets
    // the markup to 0, while a mere window switch keeps the typed 20.
    const Road roads[] = {
        {"window switch", "0", "20", nullptr, switchAwayAndBack, 0, 0.0, 20.0},
        {"no purchase price, Tab", "0", "20", nullptr, tab, 1, 0.0, 0.0},
        {"rounded sales price passed by Alt+Z", "3", "12,5", nullptr, altZ, 1, 3.38, (3.38 / 3 - 1) * 100},
        {"typed sales price, Tab", "100", "20", "130", tab, 1, 130.0, 30.0},
        {"typed sales price kept over a window switch, then Tab", "100", "20", "125",
            [&] {
                // Coming back must find the typed 125 still in the field and no editor opened.
                // Only the Tab after that counts as leaving.
                switchAwayAndBack();
                EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
                EXPECT_EQ(w.DBEditVk1->text(), QStringLiteral("125"));
                QTest::mouseClick(w.DBEditVk1, Qt::LeftButton);
                tab();
            },
            1, 125.0, 25.0},
        {"typed sales price without purchase price", "0", "20", "15", altZ, 1, 15.0, 0.0},
        // The click that leaves the price opens the drop-down it was aimed at, once the editor is
        // gone.
        {"typed sales price, click on the VAT rate", "100", "20", "140",
            [&] {
                QTest::mouseClick(w.DBLuCbMwst, Qt::LeftButton);
                EXPECT_TRUE(QTest::qWaitFor([&] { return w.DBLuCbMwst->view()->isVisible(); }, kLoopHangMs))
                    << "editors: " << opened.join(u',').toStdString();
                // Closed again so that the open list does not take the keys and clicks of the
                // steps that follow.
                w.DBLuCbMwst->hidePopup();
            },
            1, 140.0, 40.0},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        opened.clear();
        // Back from the editor of the road before.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The purchase price goes in first, because leaving the markup calculates the sales price
        // from both.
        typeOver(w.DBEditEkPreis, QString::fromLatin1(r.ek));
        typeOver(w.DBEditAufschlag, QString::fromLatin1(r.aufschlag));
        PressFocused(Qt::Key_Tab);
        // The road starts from the sales price, so the test stops here if Tab does not lead from
        // the markup to it.
        ASSERT_EQ(Focused(), w.DBEditVk1);
        if (r.vk)
            typeOver(w.DBEditVk1, QString::fromLatin1(r.vk));
        r.leave();
        // The editor need not be open yet when the leaving step returns, so the count is waited
        // for instead of being read at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == r.editors; }, kLoopHangMs))
            << opened.size();
        if (r.editors > 0) {
            EXPECT_EQ(opened.constFirst(), QStringLiteral("TF_DbRtf"));
        }
        // F10 posts the record; until then the stored row would not show the prices of this road.
        PressFocused(Qt::Key_F10);
        EXPECT_NEAR(stored("A_Preis1"), r.preis, 1e-9);
        EXPECT_NEAR(stored("A_Aufschlag1"), r.markup, 1e-9);
    }
    EXPECT_EQ(current("A_Beschreibung"), QStringLiteral("Alt")) << "nothing typed went into the text";
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();

    opened.clear();
    // The label opens the same editor without any price being left. The click lands near its left
    // edge, at half its height.
    QTest::mouseClick(w.lbBeschreibung, Qt::LeftButton, {}, QPoint(12, w.lbBeschreibung->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, kLoopHangMs)) << opened.size();
}

TEST_F(ArtikelWindowTest, CopyStaysInTheStockWithoutStockFigures)
{
    // Numbers 1 and 2 are taken in different stocks, so the copy in object 7 gets 000003: a number
    // is not given twice across stocks.
    addArtikel(1, 0, "000001", "ZENTRAL");
    addArtikel(2, 7, "000002", "LAGERWARE",
        {{"A_Lagermenge", 5.0}, {"A_Lagerwert", 50.0}, {"A_IstBestand", 4.0}, {"A_Vormerkung", 2.0},
            {"A_Lagerort", "Keller"}, {"A_Regal", "R1"}, {"A_Lagerplatz", "P9"}, {"A_EinWertTotal", 99.0},
            {"A_EkPreis", 10.0}});
    // The first argument is the object's ID, stored in A_ObjID, and the second its number, shown
    // in the title. Using 7 and 70 shows up any mix of the two.
    TF_Artikel& w = window(7, 70);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Warenlager [Objekt 70]"));
    ASSERT_TRUE(w.popupAllowed());
    w.ArtikelsatzKopieren->trigger();
    EXPECT_EQ(current("A_ArtNo"), QStringLiteral("000003")) << "the table stands on the copy";
    EXPECT_EQ(current("A_Bezeich1"), QStringLiteral("LAGERWARE"));
    EXPECT_EQ(current("A_ObjID"), QStringLiteral("7"));
    EXPECT_NE(current("A_ID"), QStringLiteral("2"));
    // The copy starts without quantities, stock value or reservations, and its A_Lagerort and
    // A_Regal are emptied. A_Lagerplatz, A_EinWertTotal and the purchase price are carried over.
    for (const char* zero : {"A_Lagermenge", "A_Lagerwert", "A_IstBestand", "A_Vormerkung"})
        EXPECT_NEAR(currentFloat(zero), 0.0, 0.001) << zero;
    EXPECT_EQ(current("A_Lagerort"), QString());
    EXPECT_EQ(current("A_Regal"), QString());
    EXPECT_EQ(current("A_Lagerplatz"), QStringLiteral("P9"));
    EXPECT_NEAR(currentFloat("A_EinWertTotal"), 99.0, 0.001);
    EXPECT_NEAR(currentFloat("A_EkPreis"), 10.0, 0.001);
    EXPECT_EQ(stock(7), (QStringList{"000002:LAGERWARE", "000003:LAGERWARE"}));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();

    // A copy is a new article: refused without the create right.
    CurrentUser.rights[1] = RightView | RightChange;
    // The window is still the one opened with full rights, so the create right has to be checked
    // when the action runs and not just when the window is built.
    w.ArtikelsatzKopieren->trigger();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."});
    EXPECT_EQ(stock(7).size(), 2);
}

TEST_F(ArtikelWindowTest, DeletingAsksFirst)
{
    addArtikel(1, 0, "000001", "ERSTER");
    addArtikel(2, 0, "000002", "ZWEITER");
    TF_Artikel& w = window();
    artikel()->first();

    // The answer has to be queued before the key is pressed, because the question is answered
    // during the key press.
    boxes->enqueue(MessageAnswer::No);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(artikel()->recordCount(), 2);

    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(stock(0), QStringList{"000002:ZWEITER"});

    CurrentUser.rights[1] = RightView | RightChange;
    // The window is built anew so that its navigator is set up under the reduced rights.
    FreeArtikelForm();
    TF_Artikel& again = window();
    EXPECT_FALSE(again.DBNavigator->isButtonVisible(DbNavigator::Delete));
    boxes->clear();
    again.Grid->setFocus();
    // Hiding the button does not cover the keyboard, so Ctrl+Delete has to check the right itself.
    // It refuses before asking, as the question does not appear.
    QTest::keyClick(again.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Löschen der Daten."});
    EXPECT_EQ(stock(0).size(), 1);
}

TEST_F(ArtikelWindowTest, ImportOffersOnlyMissingCentralArticles)
{
    addArtikel(1, 0, "000001", "SCHRAUBE",
        {{"A_EkPreis", 1.5}, {"A_Lagermenge", 100.0}, {"A_Bestellt", 3.0}, {"A_Lagerort", "Halle"},
            {"A_Gruppe", "K"}});
    addArtikel(2, 0, "000002", "MUTTER");
    addArtikel(3, 0, "000003", "NAGEL", {{"A_Vormerkung", 4.0}, {"A_EinWertTotal", 12.0}});
    // Object 7 already has number 000002, so that central article is not offered. The number
    // decides here, since the two rows have different IDs.
    addArtikel(4, 7, "000002", "MUTTER");
    EXPECT_EQ(ArtikelImportEntries(7), (QStringList{"000001    SCHRAUBE", "000003    NAGEL"}));

    TF_Artikel& w = window(7, 70);
    EXPECT_TRUE(w.sbtnImport->isEnabled());
    QStringList offered;
    // Set up before the click below, because the click returns only after the dialog has closed.
    ModalScript choose({[&](QWidget* modal) {
        auto* dld = qobject_cast<ArtikelDualList*>(modal);
        ASSERT_NE(dld, nullptr);
        EXPECT_EQ(dld->windowTitle(), QStringLiteral("Material auswählen"));
        for (int i = 0; i < dld->SrcList->count(); ++i)
            offered << dld->SrcList->item(i)->text();
        dld->IncAllBtn->click();
        dld->OkBtn->click();
    }});
    w.sbtnImport->click();
    EXPECT_EQ(offered, (QStringList{"000001    SCHRAUBE", "000003    NAGEL"}));
    EXPECT_EQ(stock(7), (QStringList{"000001:SCHRAUBE", "000002:MUTTER", "000003:NAGEL"}));
    EXPECT_EQ(artikel()->recordCount(), 3) << "the window shows the imported rows";
    // Locating by number in the window's table must find the row of object 7. The checks after it
    // show that this is a new row with its own ID and not central article 1 moved over.
    ASSERT_TRUE(artikel()->locate(QStringLiteral("A_ArtNo"), QStringLiteral("000001")));
    EXPECT_EQ(current("A_ObjID"), QStringLiteral("7"));
    EXPECT_NE(current("A_ID"), QStringLiteral("1"));
    EXPECT_NEAR(currentFloat("A_EkPreis"), 1.5, 0.001);
    EXPECT_EQ(current("A_Lagerort"), QStringLiteral("Halle"));
    EXPECT_EQ(current("A_Gruppe"), QStringLiteral("K"));
    // Quantities and orders stay with the central stock. A_Lagerort is taken over here, whereas
    // copying an article empties it.
    for (const char* zero : {"A_Lagermenge", "A_Bestellt"})
        EXPECT_NEAR(currentFloat(zero), 0.0, 0.001) << zero;
    ASSERT_TRUE(artikel()->locate(QStringLiteral("A_ArtNo"), QStringLiteral("000003")));
    // A_EinWertTotal is set to 0 on import, while copying an article within its stock keeps it.
    for (const char* zero : {"A_Vormerkung", "A_EinWertTotal"})
        EXPECT_NEAR(currentFloat(zero), 0.0, 0.001) << zero;
    EXPECT_EQ(stock(0).size(), 3) << "the central stock is untouched";

    // Cancelled: nothing written.
    ModalScript cancel({[](QWidget* modal) { qobject_cast<ArtikelDualList*>(modal)->CancelBtn->click(); }});
    w.sbtnImport->click();
    EXPECT_EQ(stock(7).size(), 3);
}

TEST_F(ArtikelWindowTest, ServiceButtonDeletesEveryObjectStock)
{
    // Number 000001 exists in the central stock and in object 7. The deletion has to go by
    // A_ObjID, or the central article would be lost too.
    addArtikel(1, 0, "000001", "ZENTRAL");
    addArtikel(2, 7, "000001", "OBJEKT7");
    addArtikel(3, 8, "000002", "OBJEKT8");
    TF_Artikel& plain = window();
    EXPECT_FALSE(plain.sbtnDelObjArt->isVisibleTo(&plain));
    ServiceMode = true;
    // The window is not freed in between, so showing it again has to settle the button's
    // visibility anew from ServiceMode.
    TF_Artikel& w = window();
    ASSERT_TRUE(w.sbtnDelObjArt->isVisibleTo(&w));
    w.sbtnDelObjArt->click();
    EXPECT_EQ(boxes->count(), 0) << "asks nothing";
    EXPECT_EQ(stock(0), QStringList{"000001:ZENTRAL"});
    EXPECT_TRUE(stock(7).isEmpty());
    EXPECT_TRUE(stock(8).isEmpty());
}

TEST_F(ArtikelWindowTest, MainSupplierYearAndCostTypeOnThePages)
{
    // The supplier has ID 5 and number 500. The article stores the ID in A_HauptLiefID, and
    // LieferantNr gives the number that belongs to it.
    addRow(QStringLiteral("Liefrnt.DB"), {{"K_ID", 5}, {"K_Nr", 500}, {"K_Match", "GROSSHANDEL"}});
    addRow(QStringLiteral("Liefart.DB"),
        {{"A_ID", 1}, {"A_LieferantID", 5}, {"A_ArtNo", "000001"}, {"A_LiefArtNo", "GH-77"}});
    addArtikel(1, 0, "000001", "EIMER");
    addRow(QStringLiteral("AUmsatz.DB"),
        {{"U_ID", 1}, {"U_ArtikelID", 1}, {"U_Jahr", 2001}, {"U_Monat", 3}, {"U_Betrag", 80.0},
            {"U_Kosten", 30.0}});
    TF_Artikel& w = window();
    ASSERT_EQ(dm().TabLiefArt->recordCount(), 1);
    // A double click on the field takes the supplier from the article's single supplier row and
    // posts the article at once.
    DoubleClickMiddle(w.DBEditHauptLief);
    EXPECT_EQ(current("A_HauptLiefID"), QStringLiteral("5"));
    EXPECT_EQ(current("LieferantNr"), QStringLiteral("500"));
    EXPECT_EQ(artikel()->state(), dsBrowse) << "posted";

    w.PageControl1->setCurrentIndex(TF_Artikel::PageUmsatz);
    EXPECT_EQ(w.PageControl1->currentWidget(), w.Umsatzstatistik);
    // The year is stored while it is typed, without a post by the user, and the chart follows it.
    // The one turnover row lies in month 3 of 2001, hence revenue(3) is 80 and costs(3) is 30.
    ArtikelTypeOver(w.EditAktJahr, QStringLiteral("2001"));
    EXPECT_EQ(current("A_AktJahr"), QStringLiteral("2001"));
    EXPECT_NEAR(w.DBChartUmsatz->revenue(3), 80.0, 0.001);
    EXPECT_NEAR(w.DBChartUmsatz->costs(3), 30.0, 0.001);
    ArtikelTypeOver(w.EditAktJahr, QString());
    EXPECT_EQ(current("A_AktJahr"), QStringLiteral("0")) << "an empty year writes 0";

    // A cost type that does not exist is refused by the data module.
    ArtikelTypeOver(w.DBEditKostart, QStringLiteral("999"));
    // The typed cost type is checked on posting, so the message is expected after this step and
    // not while typing.
    w.ActionPost->trigger();
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_TRUE(
        boxes->texts().first().startsWith(QStringLiteral("Sie müssen eine gültige Kostenart eingeben!")));
}

TEST_F(ArtikelWindowTest, RightsShapeTheWindow)
{
    addArtikel(1, 0, "000001", "EIMER");
    CurrentUser.rights[1] = RightView;
    // Opened on an object on purpose: there the import button is normally enabled, so its absence
    // comes from the missing rights and not from the central stock.
    TF_Artikel& w = window(7, 70);
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_TRUE(w.sbtnPreview->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnImport->isVisibleTo(&w));
    EXPECT_FALSE(w.popupAllowed());
    EXPECT_TRUE(artikel()->isReadOnly()) << "read-only while the window is active";
    // The article table belongs to the shared data module. The read-only state has to end with the
    // window's activity, or other users of the table could not write.
    w.FormDeactivate();
    EXPECT_FALSE(artikel()->isReadOnly());
}

TEST_F(ArtikelWindowTest, MenuHandlerRefusesAUserWithoutTheViewRight)
{
    // The menu registry is global, so it is emptied first. The handler found below is then the one
    // just registered.
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("btnArtikelClick")));
    // Change and print rights are granted on purpose: they do not replace the view right.
    CurrentUser.rights[1] = RightChange | RightPrint;
    MenuAction(QStringLiteral("btnArtikelClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Artikel.isNull()) << "no window";

    CurrentUser.rights[1] = RightView;
    // A year in the past shows that the handler itself sets AktJahr to the current year.
    AktJahr = 1999;
    MenuAction(QStringLiteral("btnArtikelClick"))();
    ASSERT_FALSE(F_Artikel.isNull());
    EXPECT_TRUE(F_Artikel->isVisible());
    EXPECT_EQ(F_Artikel->objId(), 0);
    EXPECT_EQ(AktJahr, QDate::currentDate().year());
    // Leaves no handlers in the global registry for tests that run later.
    ClearMenuActions();
}

TEST_F(ArtikelWindowTest, ListPrintsTheShownStockInArticleOrder)
{
    // The rows are added in the order 3, 1, 2, so ID order would print CEMENT first. The list must
    // follow the article number: ANKER, BOLZEN, CEMENT.
    addArtikel(1, 7, "000003", "CEMENT");
    addArtikel(2, 7, "000001", "ANKER");
    addArtikel(3, 7, "000002", "BOLZEN");
    addArtikel(4, 0, "000004", "ZENTRALWARE");
    addListVariant(19001);
    TF_Artikel& w = window(7, 70);
    // Printing first asks for a list variant in a modal dialog. The choice is prepared before the
    // print call, which would otherwise wait for it.
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    for (const char* name : {"ANKER", "BOLZEN", "CEMENT", "Materialliste"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ZENTRALWARE")));
    EXPECT_LT(text.indexOf("ANKER"), text.indexOf("BOLZEN"));
    EXPECT_LT(text.indexOf("BOLZEN"), text.indexOf("CEMENT"));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// The first article of the stock typed as a worker types it, Tab from field to field: the window
// keeps its size and every control its place while typed into; Tab from the sales price, past the
// description's editor closed with Esc, reaches the VAT box, and the rate typed there is stored.
TEST_F(ArtikelWindowTest, FirstArticleTypedWithTabKeepsTheWindowStillAndStoresTheTypedVat)
{
    {
        // Removes the rates already present so that just the two below can be chosen. The block
        // closes this table again before rows are added by name.
        Table rates(QStringLiteral("TuloDB"), QStringLiteral("MwstSatz.DB"));
        rates.open();
        rates.emptyTable();
    }
    // IDs and rates differ, so the test can tell them apart: choosing 7 % has to store the ID 2 in
    // A_Mwst, not the 7.
    for (const auto& [id, rate, shown] : {std::tuple{1, 19.0, "19%"}, std::tuple{2, 7.0, "7%"}})
        addRow(QStringLiteral("MwstSatz.DB"),
            {{"Mwst_ID", id}, {"Mwst_Nr", id}, {"Mwst_Satz", rate}, {"Mwst_Kurz", shown},
                {"Mwst_GueltigVon", QDate(2000, 1, 1)}, {"Mwst_GueltigBis", QDate(2099, 12, 31)}});
    TF_Artikel& w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The worker closes the description's editor with Esc.
    QStringList opened;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&opened] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << modal->metaObject()->className();
            // Esc goes to the widget that has the focus, as a real key press would, and to the
            // dialog itself if none has it.
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
        }
    });
    esc.start(5);
    // Writes each visible named control of the page as "name@x,y width". Positions are taken
    // relative to the window, so a shift of an enclosing panel shows up as well.
    const auto places = [&w] {
        QStringList all;
        for (QWidget* c : w.TsGrunddaten->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty())
                all << c->objectName() + u'@' + QString::number(c->mapTo(&w, QPoint()).x()) + u','
                        + QString::number(c->mapTo(&w, QPoint()).y()) + u' ' + QString::number(c->width());
        return all;
    };
    const QSize size = w.size();
    // Taken before Insert, so changes caused by starting the new record count as movement too.
    const QStringList before = places();
    const auto still = [&](const char* after) {
        EXPECT_EQ(w.size(), size) << after;
        EXPECT_EQ(places().join(u'|').toStdString(), before.join(u'|').toStdString()) << after;
    };

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    QTest::mouseClick(w.DBEditArtNo, Qt::LeftButton);
    ASSERT_EQ(Focused(), w.DBEditArtNo);
    struct Step {
        const char* typed; // then Tab
        QWidget* field; // where the keys go
    };
    // The order of this list is the expected Tab order, and an empty text means the field is just
    // passed. 3,50 with 40 % gives 4,90, the same price that is then typed.
    const Step steps[] = {{"", w.DBEditArtNo}, {"R", FindChildNamed<DbEdit>(&w, "DBEditA_Gruppe")},
        {"GLASREINIGER KONZENTRAT EXTRA", FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich1")},
        {"Putzmeister Chemiewerke Nordost", FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich2")},
        {"Reiniger fuer Glas und Rahmen", FindChildNamed<DbEdit>(&w, "DBEditA_Bezeich3")}, {"", w.DBLuCbVE},
        {"12", FindChildNamed<DbEdit>(&w, "DBEditA_VerpackMenge")}, {"3,50", w.DBEditEkPreis},
        {"40", w.DBEditAufschlag}, {"4,90", w.DBEditVk1}, {"7", w.DBLuCbMwst}};
    for (const Step& s : steps) {
        // Stops at the first wrong field, since the remaining texts would otherwise be typed into
        // the wrong controls.
        ASSERT_EQ(Focused(), s.field) << s.typed << ": the keyboard in "
                                      << (Focused() ? Focused()->objectName().toStdString() : "nothing");
        TypeFocused(QString::fromLatin1(s.typed));
        // Checked once after typing and again after Tab below, so a failure tells whether the text
        // or the leaving moved something.
        still(s.typed);
        PressFocused(Qt::Key_Tab);
        // The description's editor comes after the sales price and goes with Esc; the window is
        // active again as the window manager gives it back.
        if (s.field == w.DBEditVk1) {
            // Waits until the editor has come and gone again. Going on earlier would send the keys
            // meant for the VAT box to the dialog.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return opened.size() == 1 && !QApplication::activeModalWidget(); }, kLoopHangMs));
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        still(s.typed);
    }
    // Across the whole entry the editor may open just once, from the sales price; passing the
    // other fields must not bring it up.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TF_DbRtf")});
    // Posts the article while the VAT box has just been left by Tab, so the typed rate has to be
    // in the record by now.
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // A separate table object finds the article by its typed name, which shows that the row itself
    // was stored.
    Table stored(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate(QStringLiteral("A_Bezeich1"), QStringLiteral("GLASREINIGER KONZENTRAT EXTRA")));
    EXPECT_EQ(stored.fieldByName(QStringLiteral("A_Mwst"))->asInteger(), 2) << "7 %";
    EXPECT_NEAR(stored.fieldByName(QStringLiteral("A_Preis1"))->asFloat(), 4.90, 0.001);
    still("F10");
}
