/*
 * Checks what surrounds the list of open items: the payment list for a period and its text file,
 * the cell colours, the remembered sort column and panel height, and the keys and the calendar
 * that lead into a payment. List lines and colours come from plain functions called with fixed
 * values; the rest drives the window and then reads the tables, the ini file or the saved text.
 * The sort column is kept both in a program-wide value and in an ini file in the Windows folder,
 * so the fixture points that folder to a directory of its own and resets the value around each
 * test.
 */
#include "OpostenFixture.h"
#include "accounts/OpostenListColours.h"
#include "accounts/OpostenPaymentList.h"
#include "core/base/Money.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/ProgramFolder.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/dialogs/Kalender.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTest>
#include <QVector>

namespace
{

class OpostenExtrasTest : public OpostenFixture
{
protected:
    void SetUp() override
    {
        OpostenFixture::SetUp();
        oldWindowsFolder_ = WindowsFolder;
        // The window keeps its settings in VRPlan01.ini in this folder. Redirected, a test neither
        // reads nor changes settings from outside it.
        SetWindowsFolder(windir.path());
        // The function hands out a reference to a value that outlives the window; -1 stands for no
        // column chosen. A column left by an earlier test would otherwise decide how the next
        // window opens.
        OpostenSortColumn() = -1;
        ResetLastSort();
    }
    void TearDown() override
    {
        OpostenSortColumn() = -1;
        ResetLastSort();
        SetWindowsFolder(oldWindowsFolder_);
        OpostenFixture::TearDown();
    }

    QString oldWindowsFolder_;

    static void addPayment(int id, const char* nr, const QDate& date, double amount)
    {
        addRow(QStringLiteral("OPZahl.db"),
            {{"OZ_ID", id}, {"OZ_RgNo", nr}, {"OZ_Datum", date}, {"OZ_Betrag", amount}});
    }

    static void setStored(const QString& table, const char* keyField, const QVariant& key, const char* field,
        const QVariant& value)
    {
        Table t(MandantDataPath, table);
        t.open();
        ASSERT_TRUE(t.locate(QString::fromLatin1(keyField), key));
        t.edit();
        t.fieldByName(QString::fromLatin1(field))->setValue(value);
        t.post();
    }

    // The money columns are 13 characters wide. rightJustified pads but does not cut, so a longer
    // amount would push the rest of the line to the right.
    static QString money(double amount) { return MoneyToStr(0, amount).rightJustified(13); }
};

} // namespace

TEST_F(OpostenExtrasTest, PaymentListSumsThePeriodPerInvoice)
{
    setStored(QStringLiteral("Objekte.DB"), "O_Nr", 7, "O_Match", QStringLiteral("HAUS SUED"));
    addPayment(1, "RG-1", QDate(2026, 2, 20), 69.0);
    addPayment(2, "RG-1", QDate(2026, 2, 5), 50.0);
    addPayment(3, "RG-2", QDate(2026, 1, 31), 10.0); // before the period
    addPayment(4, "RG-9", QDate(2026, 2, 28), 30.0); // no open item of that number
    addPayment(5, "RG-3", QDate(2026, 3, 1), 100.0); // after the period
    // Both ends of the period count: the payment of 28 February is in, those of 31 January and 1
    // March are out.
    const QStringList lines = OpostenPaymentListLines(
        dm(), DateValueFromDate(QDate(2026, 2, 1)), DateValueFromDate(QDate(2026, 2, 28)));
    const QString pad(10, u' ');
    const QString dashes = pad + QString(105, u'-');
    // RG-1 gets one line for its two payments: 69.0 and 50.0 make 119.0, dated with the later one,
    // 20 February. RG-9 has no open item, so 75 blanks fill the columns for object, dates, Brutto
    // and Netto. Its 30.0 still counts in the last sum, 119.0 + 30.0 = 149.0, while Brutto and
    // Netto remain those of RG-1.
    const QStringList expected = {
        pad + QStringLiteral("Zahlungseingänge vom 01.02.2026 bis 28.02.2026"),
        pad,
        pad
            + QStringLiteral(
                "Rechnungs-Nr   ObjNr Objektbezeichnung      Rg-Datum  Zahldatum       Brutto        "
                "Netto      Zahlung St"),
        dashes,
        pad + QStringLiteral("RG-1          ") + QStringLiteral("     7 ")
            + QStringLiteral("HAUS SUED           ") + QStringLiteral(" 10.01.2026 20.02.2026") + money(119.0)
            + money(100.0) + money(119.0) + QStringLiteral("  O"),
        pad + QStringLiteral("RG-9          ") + QString(75, u' ') + money(30.0) + QStringLiteral("   "),
        dashes,
        pad + QStringLiteral("Summen      ") + QString(51, u' ') + money(119.0) + money(100.0) + money(149.0),
        dashes,
    };
    EXPECT_EQ(lines, expected);
    // Ten blanks of margin and 105 characters, the length of the dashed rule; a line with blanks
    // for missing data must come out as wide as a full one.
    EXPECT_EQ(lines[4].size(), 115);
    EXPECT_EQ(lines[5].size(), 115);
}

TEST_F(OpostenExtrasTest, PaymentListShowsSettledStateAndSavesAsWindowsText)
{
    addPayment(1, "RG-2", QDate(2026, 2, 12), 238.0);
    setStored(QStringLiteral("OpKopf.DB"), "R_Nr", QStringLiteral("RG-2"), "O_Erledigt", true);
    TF_Oposten& w = window("RG-2");
    w.ShowPaymentList(DateValueFromDate(QDate(2026, 2, 1)), DateValueFromDate(QDate(2026, 2, 28)));
    EXPECT_TRUE(w.PanelZahlListe->isVisibleTo(&w));
    EXPECT_EQ(w.PanelZahlListe->width(), 840);
    EXPECT_TRUE(w.btnZahlListeSpeichern->isEnabled());
    EXPECT_TRUE(w.btnZahlListeDrucken->isEnabled());
    const QStringList shown = w.MemoZahlListe->toPlainText().split(u'\n');
    // Title, blank line, column heads, rule, one invoice, rule, sums and rule make eight, so the
    // invoice stands at index 4.
    ASSERT_EQ(shown.size(), 8);
    // The last column tells the state, E for a settled item and O for an open one.
    EXPECT_TRUE(shown[4].endsWith(QStringLiteral("  E"))) << shown[4].toStdString();

    const QString path = windir.path() + QStringLiteral("/Datevexp.txt");
    ASSERT_TRUE(w.SavePaymentListTo(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The umlaut has to arrive as the single byte E4 and not as the two bytes of UTF-8, and lines
    // end with CR LF.
    EXPECT_TRUE(
        bytes.startsWith(QByteArray(10, ' ') + "Zahlungseing\xe4nge vom 01.02.2026 bis 28.02.2026\r\n"));
    // One line end for each of the eight lines, the last included.
    EXPECT_EQ(bytes.count("\r\n"), 8);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();

    // A folder that is not there: the user is told, nothing claims success.
    EXPECT_FALSE(w.SavePaymentListTo(windir.path() + QStringLiteral("/fehlt/Datevexp.txt")));
    EXPECT_EQ(boxes->count(), 1);

    // Closing hides the panel and empties the text as well, so an old list does not show when the
    // panel comes back.
    w.btnZahlListeSchliessen->click();
    EXPECT_FALSE(w.PanelZahlListe->isVisibleTo(&w));
    EXPECT_TRUE(w.MemoZahlListe->toPlainText().isEmpty());
}

TEST_F(OpostenExtrasTest, CellColoursFollowSettledStateAndDaysPastDue)
{
    const QDate today(2026, 5, 20);
    // A default QColor is invalid and here means that the cell gets no colour of its own.
    const QColor none;
    const QColor green(0x66, 0xEE, 0x66);
    const QColor orange(0xFF, 0xA7, 0x4F);
    const QColor pink(0xFF, 0x77, 0xAA);
    const QColor red(0xFF, 0x00, 0x00);
    // The days lie on both sides of each limit: 0 and 1, 13 and 14, 27 and 28. A settled item is
    // green in whichever column and however late; an open one is coloured in the open amount's
    // column alone. A missing due date counts like the longest delay.
    const struct {
        const char* name;
        bool settled;
        bool openColumn;
        QDate due;
        QColor colour;
    } cases[] = {
        {"settled row, other column", true, false, today.addDays(-100), green},
        {"settled row, open amount", true, true, today.addDays(-100), green},
        {"open, other column", false, false, today.addDays(-100), none},
        {"due today", false, true, today, none},
        {"due tomorrow", false, true, today.addDays(1), none},
        {"1 day late", false, true, today.addDays(-1), orange},
        {"13 days late", false, true, today.addDays(-13), orange},
        {"14 days late", false, true, today.addDays(-14), pink},
        {"27 days late", false, true, today.addDays(-27), pink},
        {"28 days late", false, true, today.addDays(-28), red},
        {"no due date", false, true, QDate(), red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpostenCellColour(c.settled, c.openColumn, c.due, today), c.colour);
    }
}

TEST_F(OpostenExtrasTest, SortColumnOutlivesTheWindowAndTheLabelIsStored)
{
    // Two customers share SUED and one has NORD, so a search for the latter has exactly one right
    // answer, RG-3.
    setStored(
        QStringLiteral("OpKopf.DB"), "R_Nr", QStringLiteral("RG-1"), "R_KMatch", QStringLiteral("SUED"));
    setStored(
        QStringLiteral("OpKopf.DB"), "R_Nr", QStringLiteral("RG-2"), "R_KMatch", QStringLiteral("SUED"));
    setStored(
        QStringLiteral("OpKopf.DB"), "R_Nr", QStringLiteral("RG-3"), "R_KMatch", QStringLiteral("NORD"));
    {
        TF_Oposten& w = window();
        EXPECT_EQ(w.sortColumn(), -1);
        EXPECT_FALSE(w.btnSuchen->isEnabled());
        w.sortByColumn(5); // "Kdnr."
        EXPECT_EQ(w.sortColumn(), 5);
        EXPECT_TRUE(w.btnSuchen->isEnabled());
        w.sortByColumn(6); // "Kundenname"
        EXPECT_FALSE(w.btnSuchen->isEnabled());
        // The search box looks on the sorted column.
        w.EditSearch->setText(QStringLiteral("no"));
        // "no" finds NORD: the beginning of the value is enough and upper or lower case does not
        // matter.
        EXPECT_EQ(RowValue::Str(dm().TabOposten, "R_Nr"), QStringLiteral("RG-3"));
        // The search by name takes the customer name unless sorted by the object number.
        w.ApplyFilter(OPFilterSearch, QStringLiteral("nord"));
        EXPECT_EQ(dm().TabOposten->recordCount(), 1);
        w.ApplyFilter(OPFilterAll);
        w.sortByColumn(3); // "O-Nr."
        w.ApplyFilter(OPFilterSearch, QStringLiteral("nord"));
        EXPECT_EQ(dm().TabOposten->recordCount(), 0);
        w.ApplyFilter(OPFilterAll);
        w.reject();
    }
    // Read after the window was closed: the column chosen last, 3, is still there for the next
    // window.
    EXPECT_EQ(OpostenSortColumn(), 3);
    QSettings ini(windir.path() + QStringLiteral("/VRPlan01.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Oposten/lbSort.Caption")).toString(), QStringLiteral("R_ObjektNr"));
    EXPECT_TRUE(ini.contains(QStringLiteral("Oposten/GridOposten.Columns")));
    EXPECT_GT(ini.value(QStringLiteral("Oposten/PanelUnten.Height")).toInt(), 0);

    // Opened again in the same run: the remembered column.
    window_.reset();
    // The table belongs to the data module and outlives the window. Its index is cleared so that
    // the order seen next comes from the remembered column and not from what was left on the
    // table.
    dm().TabOposten->setIndexName(QString());
    ResetLastSort();
    EXPECT_EQ(window().sortColumn(), 3);
    EXPECT_EQ(window_->sortField(), QStringLiteral("R_ObjektNr"));
    window_.reset();

    // A new run: the stored label.
    OpostenSortColumn() = -1;
    // With the shared value at -1, the label in the ini file is the one source left; R_ObjektNr
    // has to lead back to column 3.
    dm().TabOposten->setIndexName(QString());
    ResetLastSort();
    EXPECT_EQ(window().sortColumn(), 3);
    EXPECT_TRUE(window_->btnSuchen->isEnabled());
}

// The lower panel keeps the height it was closed with: reopened, the window shows its commands
// where they stood, each time, also after the window was made taller.
TEST_F(OpostenExtrasTest, ReopeningLeavesTheLowerPanelWhereItWas)
{
    QVector<int> seen;
    for (int i = 0; i < 4; ++i) {
        TF_Oposten& w = window();
        // The third window grows by 60 before it is measured, and the fourth opens after that one
        // was closed at its new height.
        if (i == 2)
            w.resize(w.width(), w.height() + 60);
        QApplication::processEvents();
        // Measured from the window's lower edge up to the button, so a taller window has to give
        // the same number as long as the lower panel keeps its height.
        seen << w.height() - w.sbtnRechPreview->mapTo(&w, QPoint()).y();
        w.reject();
        window_.reset();
    }
    EXPECT_EQ(seen, QVector<int>(4, seen.front()));
}

TEST_F(OpostenExtrasTest, KeysMoveBetweenListSearchPaymentsAndMahnen)
{
    TF_Oposten& w = window();
    w.activateWindow();
    // A widget reports hasFocus just in the active window, so the window is made active before the
    // first key.
    QApplication::setActiveWindow(&w);
    w.GridOposten->setFocus();
    // Ctrl+PageDown leads from the list to the payments and on to btnMahnung; Ctrl+PageUp leads
    // from the payments back to the list and on to the search box.
    QTest::keyClick(w.GridOposten, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(w.GridZahlung->hasFocus());
    QTest::keyClick(w.GridZahlung, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(w.btnMahnung->hasFocus());
    w.GridZahlung->setFocus();
    QTest::keyClick(w.GridZahlung, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(w.GridOposten->hasFocus());
    QTest::keyClick(w.GridOposten, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(w.EditSearch->hasFocus());
    // The navigator goes with the grids: it is off while the search box has the focus and on again
    // once the list has it.
    EXPECT_FALSE(w.Navigator->isEnabled());
    w.GridOposten->setFocus();
    EXPECT_TRUE(w.Navigator->isEnabled());
}

TEST_F(OpostenExtrasTest, CalendarPutsThePickedDateIntoThePaymentAndF10Posts)
{
    addPayment(1, "RG-1", QDate(2026, 2, 5), 50.0);
    // The steps below use the shared F_Kalender, so the form has to exist before the key is
    // pressed, and it is freed at the end.
    CreateKalenderForm();
    TF_Oposten& w = window();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.TabZahlung()->refresh();
    ASSERT_EQ(w.TabZahlung()->recordCount(), 1);
    w.GridZahlung->setFocus();
    // The calendar's key is pressed with the date column selected, the one the picked date is to
    // go into.
    w.GridZahlung->setSelectedIndex(w.GridZahlung->columnIndexOfField(QStringLiteral("OZ_Datum")));
    QDate preset;
    {
        // The date read first shows that the calendar opens on the payment's own, 5 February; the
        // step then picks 9 February and confirms.
        ModalScript script({[&](QWidget*) {
            preset = DateFromDateValue(F_Kalender->GetDate());
            F_Kalender->SetDate(DateValueFromDate(QDate(2026, 2, 9)));
            F_Kalender->BitBtn1->click();
        }});
        QTest::keyClick(w.GridZahlung, Qt::Key_K, Qt::AltModifier);
    }
    EXPECT_EQ(preset, QDate(2026, 2, 5));
    // Reads the window's own table; the check of the stored row follows after F10, which is what
    // posts the change.
    EXPECT_EQ(RowValue::Date(w.TabZahlung(), "OZ_Datum"), QDate(2026, 2, 9));
    // F10 is the window's shortcut for the grid that had the focus.
    QShortcut* f10 = nullptr;
    // The shortcut has no name to reach it by, so it is looked up by its key; with several on F10
    // the last would be taken. Its signal is sent directly, without a key press.
    for (QShortcut* k : w.findChildren<QShortcut*>())
        if (k->key() == QKeySequence(Qt::Key_F10))
            f10 = k;
    ASSERT_NE(f10, nullptr);
    emit f10->activated();
    EXPECT_EQ(w.TabZahlung()->state(), dsBrowse);
    EXPECT_EQ(stored(QStringLiteral("OPZahl.db"), "OZ_ID", 1, "OZ_Datum").toDate(), QDate(2026, 2, 9));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    FreeKalenderForm();
}

// A double click on a payment's date opens the calendar on it; the chosen date is the payment's.
TEST_F(OpostenExtrasTest, DoubleClickOnThePaymentDateOpensTheCalendar)
{
    addPayment(1, "RG-1", QDate(2026, 2, 5), 50.0);
    CreateKalenderForm();
    TF_Oposten& w = window();
    w.TabZahlung()->refresh();
    ASSERT_EQ(w.TabZahlung()->recordCount(), 1);
    QDate preset;
    {
        ModalScript script({[&](QWidget*) {
            preset = DateFromDateValue(F_Kalender->GetDate());
            F_Kalender->SetDate(DateValueFromDate(QDate(2026, 2, 9)));
            F_Kalender->BitBtn1->click();
        }});
        DoubleClickField(w.GridZahlung, QStringLiteral("OZ_Datum"), 0);
        // Shows that the double click did open a dialog; without one the step would remain and
        // `preset` would stay a null date.
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_EQ(preset, QDate(2026, 2, 5));
    EXPECT_EQ(RowValue::Date(w.TabZahlung(), "OZ_Datum"), QDate(2026, 2, 9));
    FreeKalenderForm();
}
