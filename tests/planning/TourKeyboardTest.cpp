// A weekly tour made at the keyboard: a new tour by Down, its weekday chosen from the drop-down and
// its next Monday shown once stored, two objects (one typed, one through "Objekt hinzufügen" and the picker),
// the window closed and opened again, and the day lists of a month generated from the day-list window.
#include "core/data/Datamod1.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/daylist/Taglist.h"
#include "planning/generation/GenerationHooks.h"
#include "planning/tours/TourRules.h"
#include "planning/tours/Touren.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "shell/dialogs/SelDaterange.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace
{

class TourKeyboardTest : public MasterDataWindowFixture
{
protected:
    TourKeyboardTest()
        : MasterDataWindowFixture({14, 15, 16, 17}, QStringLiteral("tourkeys"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        setCompany({{"F_AutosichernTglErstell", false}});
        addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 30}, {"T_Match", "GLAS"}});
        for (int nr : {11, 12}) {
            addRow("Objekte.DB",
                {{"O_ID", nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("HAUS%1").arg(nr)},
                    {"O_Aktiv", true}});
            addRow("ObjTaet.db",
                {{"TS_ID", nr}, {"TS_Objekt", nr}, {"TS_Taetigkeit", 30}, {"TS_Modus", 1}, {"TS_Func", 0}});
        }
        RegisterGenerationHooks();
    }

    void TearDown() override
    {
        delete F_Tour.data();
        MasterDataWindowFixture::TearDown();
    }

    TF_Tour& openWindow()
    {
        if (!F_Tour)
            CreateTourForm();
        ShowTourForm();
        QApplication::setActiveWindow(F_Tour);
        F_Tour->FormActivate();
        QApplication::processEvents();
        return *F_Tour;
    }

    static QVariantList objectsOfTour(int tourNr)
    {
        Table t(MandantDataPath, QStringLiteral("TourObj.db"));
        t.open();
        QVariantList objects;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("TO_TourNr")->asInteger() == tourNr)
                objects << t.fieldByName("TO_Objekt")->value();
        return objects;
    }
};

} // namespace

TEST_F(TourKeyboardTest, AWeeklyTourWithTwoObjectsKeepsThemAndGetsADayListEveryMonday)
{
    TF_Tour& w = openWindow();
    ASSERT_EQ(Focused(), w.Grid);

    // A new tour by Down in the empty grid; its description, then "Montag" by its first letters.
    PressFocused(Qt::Key_Down);
    ASSERT_EQ(dm().TabTour->state(), dsInsert);
    const int tourNr = dm().TabTour->fieldByName("TO_Nr")->asInteger();
    w.Grid->setFocus();
    PressFocused(Qt::Key_Right);
    TypeFocused("Nordtour");
    PressFocused(Qt::Key_Return);
    PressFocused(Qt::Key_Right);
    EXPECT_EQ(w.Grid->selectedFieldName(), "TO_WochentagName");
    TypeFocused("Mo");
    auto* weekday = qobject_cast<QComboBox*>(Focused());
    ASSERT_NE(weekday, nullptr) << "the weekday edits through a drop-down";
    EXPECT_EQ(weekday->currentText(), "Montag");
    PressFocused(Qt::Key_Return);
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(dm().TabTour->state(), dsBrowse);
    Table tours(MandantDataPath, QStringLiteral("Touren.db"));
    tours.open();
    ASSERT_TRUE(tours.locate("TO_Nr", tourNr));
    EXPECT_EQ(tours.fieldByName("TO_Wochentag")->asInteger(), 1);
    EXPECT_EQ(tours.fieldByName("TO_Beschreibung")->asString(), "Nordtour");
    // Stored with its next Monday, which "N. Termin" shows at once.
    const QDate monday = NextTourWeekday(QDate::currentDate(), 1);
    EXPECT_EQ(tours.fieldByName("TO_NextDate")->asDate(), monday);
    const QModelIndex nextDate
        = w.Grid->model()->index(w.Grid->currentIndex().row(), w.Grid->columnIndexOfField("TO_NextDate"));
    EXPECT_EQ(nextDate.data().toString(), monday.toString("dd.MM.yyyy"));

    // The first object typed into a new row of the object grid.
    PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(Focused(), w.GridTourObj);
    PressFocused(Qt::Key_Down);
    ASSERT_EQ(dm().TabTourObj->state(), dsInsert);
    EXPECT_EQ(w.GridTourObj->selectedFieldName(), "TO_Objekt");
    TypeFocused("11");
    PressFocused(Qt::Key_Return);

    // The second through "Objekt hinzufügen" and the picker, found by typing its number.
    w.GridTourObj->setFocus();
    QApplication::processEvents();
    // A right click: the press and the context-menu request the platform sends with it.
    const QPoint at(20, 10);
    QTest::mouseClick(w.GridTourObj->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(
        QContextMenuEvent::Mouse, at, w.GridTourObj->viewport()->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(w.GridTourObj->viewport(), &request);
    QMenu* menu = w.PopupObjekt;
    ASSERT_TRUE(menu->isVisible());
    ModalScript pick{[](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "F_DbSelect");
        auto* search = FindChildNamed<QLineEdit>(modal, "EditSearch");
        search->setFocus();
        QTest::keyClicks(search, "12");
        QTest::keyClick(search, Qt::Key_Return);
    }};
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w.ObjektHinzu1).center());
    EXPECT_EQ(pick.remaining(), 0);
    EXPECT_EQ(dm().TabTourObj->fieldByName("TO_Objekt")->asInteger(), 12);

    // Closed with the second object still in its new row: both are kept.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(objectsOfTour(tourNr), (QVariantList{11, 12}));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    TF_Tour& again = openWindow();
    EXPECT_EQ(again.GridTourObj->model()->rowCount(), 2);
    again.close();

    // The day lists of the coming month: one for every Monday.
    TF_Taglist lists;
    lists.show();
    QApplication::setActiveWindow(&lists);
    ModalScript period{[](QWidget* modal) {
        auto* range = qobject_cast<TF_SelDateRange*>(modal);
        ASSERT_NE(range, nullptr);
        QTest::mouseClick(range->btnOK, Qt::LeftButton);
    }};
    QTest::mouseClick(FindChildNamed<QPushButton>(&lists, "btnErzeugen"), Qt::LeftButton);
    EXPECT_EQ(period.remaining(), 0);
    const QDate today = QDate::currentDate();
    QList<QDate> mondays;
    for (QDate d = today; d <= today.addMonths(1).addDays(-1); d = d.addDays(1))
        if (d.dayOfWeek() == 1)
            mondays << d;
    Table days(MandantDataPath, QStringLiteral("TglTour.DB"));
    days.open();
    QList<QDate> listed;
    for (days.first(); !days.eof(); days.next())
        if (days.fieldByName("A_TourNr")->asInteger() == tourNr)
            listed << days.fieldByName("A_Date")->asDate();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, mondays);
}
