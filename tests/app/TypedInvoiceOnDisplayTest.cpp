// The program under a real window manager: a new invoice written at the keyboard. An object number
// typed into its header brings the object's customer, an unknown one gives a box and the field
// back; a VAT key typed into the line is the one billed, an unknown one gives a box and the cell
// back. The stored rows are read while the editor is still open.
#include "NewInvoiceOnDisplay.h"
#include "X11WindowFrame.h"

#include <QProcess>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

// The fields of the last row of the table, joined by "|"; empty without rows.
QString LastRow(const QString& home, const QString& table, const QStringList& fields)
{
    const QList<QVariantList> rows = StoredRows(home, table, fields);
    QStringList values;
    if (!rows.isEmpty())
        for (const QVariant& v : rows.last())
            values << v.toString();
    return values.join(QLatin1Char('|'));
}

#endif

} // namespace

TEST(TypedInvoiceOnDisplay, TypedObjectAndVatKeyAreWhatIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    // The object field has the keyboard.
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    ASSERT_NE(windows.editor, 0UL);

    TypeOnDisplay(run, QStringLiteral("99"));
    PressKeys(run, {QStringLiteral("Tab")});
    ASSERT_TRUE(CloseBox(run)) << "an unknown object gives a box";
    // The refused number stays selected in the field: typed over.
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10")});
    EXPECT_EQ(LastRow(home, QStringLiteral("Rechkopf.DB"), {"R_ObjektNr", "R_KundenNr", "R_KMatch"}),
        QStringLiteral("7|12|MUSTER"));

    // The first line: 4 x 30,00 with key 5 refused, then key 2.
    PressKeys(run, {QStringLiteral("ctrl+Next")});
    TypeOnDisplay(run, QStringLiteral("4"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("30"));
    PressKeys(run, {QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("5"));
    PressKeys(run, {QStringLiteral("Tab")});
    ASSERT_TRUE(CloseBox(run)) << "an unknown key gives a box";
    PressKeys(run, {QStringLiteral("ctrl+a")});
    TypeOnDisplay(run, QStringLiteral("2"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10")});
    EXPECT_EQ(
        LastRow(home, QStringLiteral("Rechsatz.db"), {"S_Menge", "S_EPreis", "S_MwstKz", "S_MwstBetrag"}),
        QStringLiteral("4|30|2|8.4"));

    CloseInvoiceAndEnd(run, windows);
#endif
}
