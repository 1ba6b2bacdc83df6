// The window of the general export worked with the mouse as a user does: the table list, the
// field list, the definitions' and the lines' grids.
#include "ExchangeFixture.h"
#include "core/data/RowValues.h"
#include "exchange/general/Export.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/ControlRoads.h"
#include "support/FileDialogAnswer.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QFileDialog>
#include <QTableWidget>
#include <QTest>

namespace
{

// The row of a list whose first cell carries the name.
int ListRow(const QTableWidget* list, const QString& name)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->data(Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

QStringList LineFields(Table* lines)
{
    QStringList fields;
    for (lines->first(); !lines->eof(); lines->next())
        fields << RowValue::Str(*lines, u"ES_FieldName");
    return fields;
}

class GeneralExportWindow : public ExchangeFixture
{
};

} // namespace

TEST_F(GeneralExportWindow, TablesFieldsLinesAndTheHeadLineAnswerTheMouse)
{
    TF_Export w;
    w.openTables();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // A click on a table lists its fields; the new definition is for that table.
    const int kunden = ListRow(w.TableList, QStringLiteral("Kunden.DB"));
    ASSERT_GE(kunden, 0);
    ClickCell(w.TableList, kunden, 0);
    EXPECT_EQ(w.listedTable(), QStringLiteral("Kunden.DB"));
    ASSERT_TRUE(w.NavKopf->btnClick(DbNavigator::Insert));
    w.TabExpKopf->post();
    ASSERT_FALSE(w.TabExpKopf->isEmpty());

    // A double click on a field adds it to the definition's lines, in order.
    for (const char* field : {"K_Match", "K_Nr"}) {
        const int row = ListRow(w.FieldList, QString::fromLatin1(field));
        ASSERT_GE(row, 0) << field;
        DoubleClickCell(w.FieldList, row, 0);
    }
    EXPECT_EQ(LineFields(w.TabExpSatz), (QStringList{"K_Match", "K_Nr"}));

    // A click on a line shows its field in the field list.
    ClickCell(w.GridSatz, 0, 0);
    ASSERT_NE(w.FieldList->currentItem(), nullptr);
    EXPECT_EQ(w.FieldList->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("K_Match"));

    // A double click on "Kopfzeile" turns the head line over, stored at once; twice back again.
    const bool headline = RowValue::Bool(*w.TabExpKopf, u"EK_Headline");
    for (const bool expected : {!headline, headline}) {
        DoubleClickField(w.GridKopf, QStringLiteral("EK_Headline"));
        EXPECT_EQ(RowValue::Bool(*w.TabExpKopf, u"EK_Headline"), expected);
        EXPECT_EQ(w.TabExpKopf->state(), dsBrowse);
    }

    // A double click on "Ausgabename" asks for the file; a name without suffix gets ".txt".
    TempDir folder;
    const QString chosen = folder.file(QStringLiteral("kunden"));
    ModalScript answer({[&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
        AcceptFileDialogWith(dialog, chosen);
    }});
    DoubleClickField(w.GridKopf, QStringLiteral("EK_ExpName"));
    EXPECT_EQ(answer.remaining(), 0);
    EXPECT_EQ(RowValue::Str(*w.TabExpKopf, u"EK_ExpName"), chosen + QStringLiteral(".txt"));
    w.closeTables();
}
