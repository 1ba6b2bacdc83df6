#include "ListVariantSteps.h"
#include "TaetigWindowFixture.h"
#include "core/data/RowValues.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WindowSystemInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

namespace
{

// Runs once when the control gets an event of the type, before the control handles it.
class FilterOnce : public QObject
{
public:
    FilterOnce(QObject* control, QEvent::Type type, std::function<void()> run)
        : type_(type)
        , run_(std::move(run))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_ && run_)
            std::exchange(run_, nullptr)();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

} // namespace

TEST_F(TaetigWindowTest, ServiceIsCreatedFoundAndDeleted)
{
    addTaetig(1, 10, "FENSTER", "A");
    addTaetig(2, 20, "TREPPE", "B");
    taetig()->refresh();
    TF_Taetig& w = window();
    EXPECT_EQ(w.objectName(), QStringLiteral("F_Taetig"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tätigkeiten"));

    // New: the data module proposes the next free number.
    ASSERT_TRUE(RunDbAction([this] {
        taetig()->append();
        RowValue::SetStr(*taetig(), "T_Match", QStringLiteral("RASEN"));
        taetig()->post();
    }));
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 1) << "the lowest free number";
    EXPECT_EQ(taetig()->recordCount(), 3);

    // Found by the search box on the search-key order.
    ClickFieldTitle(w.Grid, QStringLiteral("T_Match"));
    taetig()->first();
    w.EditSearch->setFocus();
    TypeText(w.EditSearch, QStringLiteral("tre"));
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 20);

    // Deleted after the question.
    boxes->enqueue(MessageAnswer::Yes);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(taetig()->recordCount(), 2);
    EXPECT_FALSE(taetig()->locate(QStringLiteral("T_Nr"), 20));

    // Without the create right the new row is refused.
    boxes->clear();
    CurrentUser.rights[8] = RightView | RightChange;
    RunDbAction([this] { taetig()->append(); });
    EXPECT_EQ(taetig()->state(), dsBrowse);
    EXPECT_EQ(taetig()->recordCount(), 2);
}

TEST_F(TaetigWindowTest, ListPrintsEveryServiceInNumberOrder)
{
    addTaetig(1, 30, "CÄSARREINIGUNG", "C");
    addTaetig(2, 10, "ANTONPFLEGE", "A");
    addTaetig(3, 20, "BERTAWARTUNG", "B");
    addListVariant(21001);
    taetig()->refresh();
    TF_Taetig& w = window();
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    for (const char* name : {"ANTONPFLEGE", "BERTAWARTUNG", "CÄSARREINIGUNG"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    EXPECT_LT(text.indexOf("ANTONPFLEGE"), text.indexOf("BERTAWARTUNG"));
    EXPECT_LT(text.indexOf("BERTAWARTUNG"), text.indexOf(QString::fromUtf8("CÄSARREINIGUNG")));

    // A cancelled choice prints nothing.
    ModalScript cancel({[](QWidget* modal) { modal->close(); }});
    w.sbtnPrintClick(0);
    EXPECT_EQ(outputs, 1);
}

TEST_F(TaetigWindowTest, CopyTakesTheNextNumberAndKeepsEveryOtherValue)
{
    addTaetig(1, 10, "FENSTER", "GLAS", 2);
    addTaetig(2, 11, "TREPPE", "B");
    taetig()->refresh();
    TF_Taetig& w = window();
    ASSERT_TRUE(taetig()->locate(QStringLiteral("T_Nr"), 10));
    RunDbAction([this] {
        taetig()->edit();
        RowValue::SetMoney(*taetig(), "T_BasisPreis", 12.5);
        RowValue::SetStr(*taetig(), "T_BasisEinheit", QStringLiteral("m²"));
        taetig()->post();
    });
    w.Leistungssatzkopieren1Click();
    EXPECT_EQ(taetig()->recordCount(), 3);
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 1)
        << "the window stands on the copy, numbered with the lowest free number";
    EXPECT_EQ(RowValue::Int(taetig(), "T_ID"), 3);
    EXPECT_EQ(RowValue::Str(taetig(), "T_Match"), QStringLiteral("FENSTER"));
    EXPECT_EQ(RowValue::Str(taetig(), "T_Gruppe"), QStringLiteral("GLAS"));
    EXPECT_EQ(RowValue::Int(taetig(), "T_Func"), 2);
    EXPECT_NEAR(RowValue::Float(taetig(), "T_BasisPreis"), 12.5, 0.001);
    EXPECT_EQ(RowValue::Str(taetig(), "T_BasisEinheit"), QStringLiteral("m²"));
    EXPECT_EQ(RowValue::Str(taetig(), "T_TextTour"), QStringLiteral("FENSTER Tour"));
}

TEST_F(TaetigWindowTest, DoubleClickProposesNumbersOrArmsADrag)
{
    addTaetig(1, 0, "OHNE", "A");
    addTaetig(2, 7, "MIT", "B");
    taetig()->refresh();
    TF_Taetig& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("T_Nr"));
    ASSERT_TRUE(taetig()->locate(QStringLiteral("T_Nr"), 0));
    DoubleClickField(w.Grid, QStringLiteral("T_Nr"));
    EXPECT_TRUE(boxes->texts().isEmpty()) << "number 0 is replaced without asking";
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 1);
    EXPECT_FALSE(w.dragArmed());
    RunDbAction([this] { taetig()->post(); });

    // Group, function and name columns start a drag of the service number.
    ASSERT_TRUE(taetig()->locate(QStringLiteral("T_Nr"), 7));
    for (int column : {1, 2, 3}) {
        DoubleClickColumn(w.Grid, column);
        EXPECT_TRUE(w.dragArmed()) << column;
    }
    std::unique_ptr<QMimeData> data(w.taetigDragData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(kTaetigMimeType), QByteArray("7"));
}

TEST_F(TaetigWindowTest, SeasonColumnsTakeTheCalendarsDate)
{
    addTaetig(1, 10, "RASEN", "A");
    taetig()->refresh();
    TF_Taetig& w = window();
    CreateKalenderForm();
    struct SeasonCase {
        int column;
        const char* field;
        QDate date;
    };
    for (const SeasonCase& c : {SeasonCase{4, "T_SaisonVon", QDate(2024, 4, 1)},
             SeasonCase{5, "T_SaisonBis", QDate(2024, 10, 31)}}) {
        ModalScript pick({[&c](QWidget* modal) {
            ASSERT_EQ(modal, F_Kalender);
            F_Kalender->SetDate(DateValueFromDate(c.date));
            F_Kalender->BitBtn1->click();
        }});
        DoubleClickColumn(w.Grid, c.column);
        EXPECT_EQ(pick.remaining(), 0);
        EXPECT_FALSE(w.dragArmed()) << c.field;
        EXPECT_EQ(RowValue::Date(taetig(), c.field), c.date) << c.field;
    }
    ASSERT_TRUE(RunDbAction([this] { taetig()->post(); }));

    // Cancelled: nothing changes and the row stays out of edit state.
    ModalScript cancel({[](QWidget*) { F_Kalender->BitBtn2->click(); }});
    DoubleClickColumn(w.Grid, 4);
    FreeKalenderForm();
    EXPECT_EQ(taetig()->state(), dsBrowse);
    EXPECT_EQ(RowValue::Date(taetig(), "T_SaisonVon"), QDate(2024, 4, 1));
}

TEST_F(TaetigWindowTest, CostTypeTextShowsUndefinedForAnUnknownNumber)
{
    addTaetig(1, 10, "FENSTER", "A");
    taetig()->refresh();
    TF_Taetig& w = window();
    w.DBEdKostart->setText(QStringLiteral("4711"));
    EXPECT_EQ(w.EdKostartText->text(), QStringLiteral("Undefiniert"));
    w.DBEdKostart->setText(QStringLiteral("x"));
    EXPECT_EQ(w.EdKostartText->text(), QStringLiteral("Undefiniert"));
}

TEST_F(TaetigWindowTest, RightsShapeTheWindowAndFocusKeepsItReadOnly)
{
    addTaetig(1, 10, "FENSTER", "A");
    taetig()->refresh();
    CurrentUser.rights[8] = RightView;
    TF_Taetig& w = window();
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_TRUE(w.sbtnPreview->isVisibleTo(&w));
    EXPECT_FALSE(w.DBNavigator->isButtonVisible(DbNavigator::Delete));
    EXPECT_TRUE(taetig()->isReadOnly());
    // Entering a calculation edit does not make the table writable for this user.
    w.DBEditEnter();
    EXPECT_TRUE(taetig()->isReadOnly());
    w.FormDeactivate();
    EXPECT_FALSE(taetig()->isReadOnly()) << "other parts of the program write the table meanwhile";

    FreeTaetigForm();
    CurrentUser.rights[8] = AllRightBits;
    TF_Taetig& again = window();
    EXPECT_FALSE(taetig()->isReadOnly());
    again.DBEditEnter();
    EXPECT_FALSE(taetig()->isReadOnly());
}

TEST_F(TaetigWindowTest, MenuHandlerRefusesAUserWithoutTheViewRight)
{
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("LeistungenClick")));
    CurrentUser.rights[8] = RightChange | RightPrint;
    MenuAction(QStringLiteral("LeistungenClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Taetig.isNull());

    CurrentUser.rights[8] = RightView;
    MenuAction(QStringLiteral("LeistungenClick"))();
    ASSERT_FALSE(F_Taetig.isNull());
    EXPECT_TRUE(F_Taetig->isVisible());
    ClearMenuActions();
}

// A click into either text of the details page opens the text editor, whose bar lies over nothing
// of the window but that text: no label, field or the other text beside it.
TEST_F(TaetigWindowTest, TheTextEditorsBarLiesOverItsTextOnly)
{
    addTaetig(1, 10, "FENSTER", "A");
    taetig()->refresh();
    TF_Taetig& w = window();
    w.PageControl1->setCurrentWidget(w.TsDetails);
    for (DbRichEdit* text : {w.DBRETour, w.DBREKontroll}) {
        SCOPED_TRACE(text->objectName().toStdString());
        QStringList covered;
        ModalScript script{[&](QWidget* modal) {
            const QToolBar* bar = modal->findChild<QToolBar*>("EditToolBar");
            const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            for (const QWidget* part : w.findChildren<QWidget*>()) {
                const bool shows = qobject_cast<const QLabel*>(part) || qobject_cast<const QLineEdit*>(part)
                    || qobject_cast<const QAbstractButton*>(part) || qobject_cast<const QTextEdit*>(part);
                if (shows && part->isVisible() && part != text && part->window() == &w
                    && QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).intersects(barRect))
                    covered << part->objectName();
            }
            modal->findChild<QToolButton*>("btnClose")->click();
        }};
        QTest::mouseClick(w.PanelTexte, Qt::LeftButton, {}, text->geometry().center());
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(QStringLiteral(", ")).toStdString();
    }
}

// Text typed into the bar under "Text für Tageslisten", a click on "Preis/Einheit" ending the bar
// and a price typed at once, all before the program takes the first of them, as on a slow machine:
// the price replaces the stored one and the service keeps its number, however late the window
// manager gives the window the keyboard back (here after the click has reached the field).
TEST_F(TaetigWindowTest, APriceTypedAfterTheClickThatEndsTheTextsBarReplacesTheStoredOne)
{
    addRow(QStringLiteral("Taetig.DB"),
        {{"T_ID", 1}, {"T_Nr", 2}, {"T_Match", QStringLiteral("UNTERHALT")},
            {"T_TextTour", QStringLiteral("Unterhaltsreinigung")}, {"T_BasisPreis", 12.5}});
    taetig()->refresh();
    TF_Taetig& w = window();
    w.PageControl1->setCurrentWidget(w.TsDetails);
    // Wide enough for the bar: the fields stay where the user saw them when it opens.
    w.resize(1260, w.height());
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWindow* at = w.windowHandle();
    // The window manager's late return of the keyboard, and the keys typed meanwhile.
    bool returned = false;
    FilterOnce late(w.DBEdCalcPrs, QEvent::MouseButtonRelease, [&] {
        returned = true;
        QueueWindowActivation(at);
        QueueWindowText(at, QStringLiteral("25"));
        QueueWindowKey(at, Qt::Key_Tab);
    });
    QueueWindowClick(at, w.DBRETour->mapTo(&w, w.DBRETour->rect().center()));
    QueueWindowText(at, QStringLiteral("Fensterreinigung"));
    QueueWindowClick(at, w.DBEdCalcPrs->mapTo(&w, w.DBEdCalcPrs->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned && !w.DBEdCalcPrs->hasFocus(); }));
    ASSERT_TRUE(RunDbAction([this] { taetig()->checkBrowseMode(); }));
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 2);
    EXPECT_NEAR(taetig()->fieldByName(QStringLiteral("T_BasisPreis"))->asFloat(), 25.0, 0.001);
}

// A row chosen by its search key (another row's, or the current one, whose cell a click opens), the
// text for day lists opened from its label and closed with the bar's check, then "+" and a search
// key typed once the window manager has given the window the keyboard back: the key lands in the
// new row's cell and the service is stored with it.
TEST_F(TaetigWindowTest, ASearchKeyTypedAfterTheTextBarAndPlusIsStored)
{
    addTaetig(1, 10, "FENSTER", "A");
    addTaetig(2, 20, "TREPPE", "B");
    taetig()->refresh();
    TF_Taetig& w = window();
    w.PageControl1->setCurrentWidget(w.TsDetails);
    ClickFieldTitle(w.Grid, QStringLiteral("T_Nr"));
    struct RowChoice {
        const char* how;
        int row;
        bool opensCell;
        const char* term;
    };
    for (const RowChoice& choice : {RowChoice{"another row", 1, false, "GLASREINIGUNG"},
             RowChoice{"the current cell", 0, true, "GLASREINIGUNGINNEN"}}) {
        SCOPED_TRACE(choice.how);
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ClickField(w.Grid, QStringLiteral("T_Match"), choice.row);
        if (choice.opensCell) {
            ClickField(w.Grid, QStringLiteral("T_Match"), choice.row);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
        }
        ModalScript close{[](QWidget* modal) {
            QTest::mouseClick(modal->findChild<QToolButton*>("btnClose"), Qt::LeftButton);
        }};
        QTest::mouseClick(w.Label3, Qt::LeftButton, {}, QPoint(8, w.Label3->height() / 2));
        ASSERT_EQ(close.remaining(), 0) << "no text bar opened";
        QueueWindowActivation(w.windowHandle());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.DBNavigator->button(DbNavigator::Insert), Qt::LeftButton);
        for (const char* c = choice.term; *c; ++c)
            QTest::keyClick(w.windowHandle(), *c);
        ASSERT_TRUE(RunDbAction([this] { taetig()->checkBrowseMode(); }))
            << boxes->texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(taetig()->locate(QStringLiteral("T_Match"), QString::fromLatin1(choice.term)))
            << "the search key was lost";
    }
}
