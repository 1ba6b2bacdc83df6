/*
 * Runs the print-form choice as a modal dialog and answers it from ModalScript steps, which work
 * while the opening call is still waiting. The variants are stored with addVariant before the
 * dialog opens, so that it finds them. The call returns the QF_ID of the chosen row, or 0 when
 * nothing was chosen.
 */
#include "printforms/registry/SelForm.h"

#include "PrintFormRegistryFixture.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QAbstractItemModel>
#include <QPushButton>

namespace
{

class SelFormTest : public PrintFormRegistryFixture
{
protected:
    // The QF_ID column of the dialog's grid.
    static QList<int> listedIds(TF_SelForm* dlg)
    {
        QList<int> ids;
        QAbstractItemModel* model = dlg->GridForm->model();
        for (int r = 0; r < model->rowCount(); ++r)
            ids << model->index(r, 0).data().toInt();
        return ids;
    }
};

} // namespace

TEST_F(SelFormTest, GroupListsItsUserVariantsAndOkReturnsTheChosenRow)
{
    addVariant(22001, QStringLiteral("Adressliste"));
    addVariant(22105, QStringLiteral("Protokolle"));
    addVariant(22203, QStringLiteral("Journal"));
    addVariant(10001, QStringLiteral("Rechnung"));

    QList<int> ids;
    QString caption;
    ModalScript script{[&](QWidget* modal) {
        auto* dlg = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        ids = listedIds(dlg);
        // The row is looked up by its id because the list's order is not fixed here; the ids are
        // sorted before the comparison for the same reason.
        ClickCell(dlg->GridForm, int(ids.indexOf(22203)), 1);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    }};
    // Group 22100 brings 22001 and 22203 as well but not 10001, and the clicked 22203 wins over
    // the 22105 passed in.
    EXPECT_EQ(SelectPrintForm(22100, 22105, 10, 20), 22203);
    EXPECT_EQ(caption, QStringLiteral("Druckformular-Auswahl"));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{22001, 22105, 22203}));
}

TEST_F(SelFormTest, CancelAndAnEmptyGroupGiveZero)
{
    addVariant(10001, QStringLiteral("Rechnung"));
    int preselected = 0;
    ModalScript script{
        [&](QWidget* modal) {
            auto* dlg = static_cast<TF_SelForm*>(modal);
            preselected
                = dlg->GridForm->model()->index(dlg->GridForm->currentIndex().row(), 0).data().toInt();
            dlg->CancelBtn->click();
        },
        [](QWidget* modal) { static_cast<TF_SelForm*>(modal)->OKBtn->click(); }};
    // A row is already current when Cancel is clicked, so this 0 comes from cancelling. Group
    // 15000 below has no variant, and there even OK gives 0.
    EXPECT_EQ(ExecuteSelFormDialog(10000, 10001, 0, 0), 0);
    EXPECT_EQ(preselected, 10001);
    EXPECT_EQ(ExecuteSelFormDialog(15000, 0, 0, 0), 0);
}
