/*
 * Checks the modal choice of two print forms and three check boxes. The fixture replaces the hooks
 * for form titles and form choice with lambdas and points the Windows folder at a temporary
 * directory, so the remembered checks go to an ini file there. Each test queues its dialog steps
 * in a ModalScript, calls SelectTaglistPrintOptions and compares the variables it passed in with
 * what was set in the dialog.
 */
#include "shell/dialogs/SelPrintOpt.h"

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "shell/main/PrintFormChoiceHooks.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace
{

class SelPrintOptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedWindowsFolder = WindowsFolder;
        // The slash is needed because the ini path is made by appending the file name directly to
        // WindowsFolder.
        SetWindowsFolder(dir.path() + "/");
        // Id 0 stands for no form and has an empty title, which is how a cancelled choice shows in
        // the edit field.
        PrintFormChoice().GetPrintFormTitle
            = [](int id) { return id == 0 ? QString() : QStringLiteral("Formular %1").arg(id); };
        PrintFormChoice().SelectPrintForm = [this](int type, int current, int, int) {
            calls << QStringLiteral("%1/%2").arg(type).arg(current);
            return nextChoice;
        };
    }
    // The chooser lambda holds this fixture's address, so the hooks are reset before the fixture
    // is destroyed. The folder is global and goes back to its saved value.
    void TearDown() override
    {
        PrintFormChoice().GetPrintFormTitle.reset();
        PrintFormChoice().SelectPrintForm.reset();
        SetWindowsFolder(savedWindowsFolder);
    }

    TempDir dir;
    QString savedWindowsFolder;
    QStringList calls;
    int nextChoice = 0;
};

} // namespace

TEST_F(SelPrintOptTest, OkHandsBackFormsAndChecksWhichAreKeptForNextTime)
{
    int formTag = 25001;
    int formWork = 35002;
    bool printTag = false;
    bool printWork = false;
    bool printExtra = false;
    nextChoice = 25007;
    ModalScript script{[&](QWidget* modal) {
        auto* dlg = static_cast<TF_SelPrintOptions*>(modal);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Druckoptionen wählen"));
        EXPECT_EQ(dlg->Label1->text(), QStringLiteral("Gewählter Zeitraum: 01.03.2024 - 31.03.2024"));
        EXPECT_EQ(dlg->EdFormTaglist->text(), QStringLiteral("Formular 25001"));
        EXPECT_EQ(dlg->EdFormWorklist->text(), QStringLiteral("Formular 35002"));
        dlg->Button1->click();
        EXPECT_EQ(dlg->EdFormTaglist->text(), QStringLiteral("Formular 25007"));
        dlg->CheckBox1->setChecked(true);
        dlg->CheckBox3->setChecked(true);
        dlg->btnOK->click();
    }};
    ASSERT_TRUE(SelectTaglistPrintOptions(formTag, formWork, printTag, DateValueFromDate(QDate(2024, 3, 1)),
        DateValueFromDate(QDate(2024, 3, 31)), printWork, printExtra));
    // The chooser gets 25000 as type and 0 as current, although form 25001 was preset.
    EXPECT_EQ(calls, QStringList{"25000/0"});
    EXPECT_EQ(formTag, 25007);
    EXPECT_EQ(formWork, 35002);
    EXPECT_TRUE(printTag);
    EXPECT_FALSE(printWork);
    EXPECT_TRUE(printExtra);

    QSettings ini(WindowsFolder + "VRPlan03.ini", QSettings::IniFormat);
    EXPECT_TRUE(ini.value("SelPrintOpt/CheckBox1.Checked").toBool());
    EXPECT_FALSE(ini.value("SelPrintOpt/CheckBox2.Checked").toBool());
    // A new dialog already has the stored checks after construction, without being shown.
    TF_SelPrintOptions again;
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_FALSE(again.CheckBox2->isChecked());
    EXPECT_TRUE(again.CheckBox3->isChecked());
}

TEST_F(SelPrintOptTest, CancelledFormChoiceGivesZeroAndCancelKeepsEverything)
{
    int formTag = 25001;
    int formWork = 35002;
    bool printTag = true;
    bool printWork = true;
    bool printExtra = true;
    nextChoice = 0;
    // One step per dialog: the first answers the call that ends with OK, the second the call that
    // is cancelled.
    ModalScript script{[](QWidget* modal) {
                           auto* dlg = static_cast<TF_SelPrintOptions*>(modal);
                           dlg->Button2->click();
                           EXPECT_EQ(dlg->EdFormWorklist->text(), QString());
                           dlg->btnOK->click();
                       },
        [](QWidget* modal) {
            auto* dlg = static_cast<TF_SelPrintOptions*>(modal);
            dlg->CheckBox2->setChecked(true);
            dlg->btnCancel->click();
        }};
    ASSERT_TRUE(
        SelectTaglistPrintOptions(formTag, formWork, printTag, NoDate, NoDate, printWork, printExtra));
    EXPECT_EQ(calls, QStringList{"35000/0"});
    EXPECT_EQ(formWork, 0);
    // The flag went in as true and comes back false: the boxes start from the stored checks, not
    // from the arguments.
    EXPECT_FALSE(printTag);

    formWork = 35002;
    EXPECT_FALSE(
        SelectTaglistPrintOptions(formTag, formWork, printTag, NoDate, NoDate, printWork, printExtra));
    EXPECT_EQ(formWork, 35002);
    // False since the first call; the tick set on CheckBox2 before the cancel is not handed back.
    EXPECT_FALSE(printWork);
}
