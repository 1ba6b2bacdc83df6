/*
 * Drives the window for multiple appointments from its grids through to the rows it writes. The
 * test puts the shared appointment table on a source record and prepares a script that marks days
 * and objects and presses OK. ShowMultiTermForm runs the dialog modally, so the script must exist
 * before the call. Afterwards the appointments are compared with the expected pairs of object and
 * date.
 */
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/appointments/MultiTerm.h"
#include "planning/appointments/TermEdit.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/MonthGrid.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QPushButton>
#include <QSet>
#include <QTest>

class MultiTermWindowTest : public MasterDataWindowFixture
{
protected:
    MultiTermWindowTest()
        : MasterDataWindowFixture({20}, QStringLiteral("multiterm"))
    {
    }

    void TearDown() override
    {
        // The table belongs to the shared data module and would otherwise stay open beyond this
        // test.
        dm().TabTermObj->close();
        MasterDataWindowFixture::TearDown();
    }

    // A set swallows doubles, so the test also counts the rows.
    static QSet<QPair<int, QDate>> appointments()
    {
        QSet<QPair<int, QDate>> found;
        Table t(MandantDataPath, QStringLiteral("TermObj.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            found.insert({t.fieldByName("T_Objekt")->asInteger(), t.fieldByName("T_Date")->asDate()});
        return found;
    }
};

TEST_F(MultiTermWindowTest, ThreeObjectsOnFourDaysGiveTwelveAppointmentsWithoutDoublingTheSource)
{
    for (int nr : {11, 12, 13, 14})
        addRow("Objekte.DB", {{"O_ID", nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("O%1").arg(nr)}});
    const QDate source(2025, 11, 15);
    addRow("TermObj.DB",
        {{"T_ID", 1}, {"T_Objekt", 12}, {"T_Date", source}, {"T_Kurztext", "Fenster"},
            {"T_Text", "Alle Fenster"}});
    Table* termine = dm().TabTermObj;
    termine->open();
    // The call that opens the window passes only an object number and a date; the shared table is
    // left standing on the source appointment.
    ASSERT_TRUE(termine->locate(QStringLiteral("T_ID"), 1));

    ModalScript script({[](QWidget* dlg) {
        auto* w = qobject_cast<TF_MultiTerm*>(dlg);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Mehrfachtermine erzeugen"));
        MonthGrid* cal = w->GridKalender;
        // cellText takes the column before the row, DoubleClickCell the row before the column.
        // Columns are days and rows are months counted from the source's, so row 4 is February.
        EXPECT_EQ(cal->cellText(15, 1), QStringLiteral("*")) << "the source day is marked";
        EXPECT_EQ(cal->cellText(0, 4), QStringLiteral("Februar"));
        // 31 November does not exist; 10 February is in the following year.
        DoubleClickCell(cal, 1, 31);
        EXPECT_EQ(cal->cellText(31, 1), QString());
        // The pairs are day and row: 16 November 2025, 10 February 2026 and 1 October 2026.
        for (const auto& [col, row] : std::initializer_list<std::pair<int, int>>{{16, 1}, {10, 4}, {1, 12}})
            DoubleClickCell(cal, row, col);
        // Objects 11, 12 and 13 by keys: J on 11 and 12, Space on 13, N on 14.
        DbGrid* objekte = w->GridObjekte;
        objekte->setFocus();
        // Each key also moves on to the next row, so four presses cover four objects.
        for (Qt::Key key : {Qt::Key_J, Qt::Key_J, Qt::Key_Space, Qt::Key_N})
            QTest::keyClick(objekte, key);
        QStringList marks;
        for (int r = 0; r < objekte->model()->rowCount(); ++r)
            marks << objekte->model()->index(r, objekte->columnIndexOfField("O_Selected")).data().toString();
        EXPECT_EQ(marks, QStringList({"Ja", "Ja", "Ja", "Nein"}));
        // A double click toggles a mark: 14 on and off again.
        int row14 = -1;
        // The row is found by its content, so the test does not depend on the column that shows
        // the number.
        for (int r = 0; r < objekte->model()->rowCount() && row14 < 0; ++r)
            for (int c = 0; c < objekte->model()->columnCount(); ++c)
                if (objekte->model()->index(r, c).data().toString() == QStringLiteral("14"))
                    row14 = r;
        ASSERT_GE(row14, 0);
        for (const bool marked : {true, false}) {
            DoubleClickCell(objekte, row14, objekte->columnAt(20));
            // Counting in the table rather than the grid shows that each toggle is written at
            // once: three marks become four, then three again.
            EXPECT_EQ(CountRecordsWhere(MandantDataPath, "Objekte.DB", "O_Selected", true), marked ? 4 : 3);
        }
        w->btnOK->click();
    }});
    ShowMultiTermForm(12, source);
    EXPECT_EQ(script.remaining(), 0);

    // The source day counts as one of the four days. Object 12 already has its appointment there,
    // so 3 times 4 gives 12 rows of which 11 are new.
    const QList<QDate> days{source, source.addDays(1), QDate(2026, 2, 10), QDate(2026, 10, 1)};
    QSet<QPair<int, QDate>> expected;
    for (int objekt : {11, 12, 13})
        for (const QDate& day : days)
            expected.insert({objekt, day});
    EXPECT_EQ(appointments(), expected);
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_Kurztext", "Fenster"), 12);
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "Objekte.DB", "O_Selected", true), 3) << "the marks stay";
}
