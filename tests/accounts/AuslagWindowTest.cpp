/*
 * Runs the TF_Auslag window from the first click to its closing, with scripted answers to its
 * message boxes, and then checks both data folders. Two documents are stored first, so after the
 * run the source must be empty, the target must hold two documents and the progress bar must stand
 * at two.
 */
#include "AuslagFixture.h"
#include "accounts/Auslag.h"

#include <QProgressBar>
#include <QPushButton>

namespace
{

class AuslagWindowTest : public AuslagFixture
{
protected:
    void SetUp() override
    {
        AuslagFixture::SetUp();
        createModule();
        dm().TabFirmen->first();
        dm().TabFirmen->edit();
        // With this flag off, the test expects both backup questions to appear.
        dm().TabFirmen->fieldByName(QStringLiteral("F_AutoSichernAblage"))->setAsBoolean(false);
        dm().TabFirmen->post();
    }
};

TEST_F(AuslagWindowTest, StartMovesBetweenTheTwoBackupQuestionsAndThenCloses)
{
    const AuslagTableNames names{"LSkopf.DB", "LSsatz.DB", "LSkopf.DB", "LSsatz.DB"};
    addDocument(names, 10, true, 2);
    addDocument(names, 11, true, 1);
    TF_Auslag form(names);
    EXPECT_EQ(form.windowTitle(), "Daten auslagern");
    // Queued before the click because the answers are used in the order of the boxes: No to the
    // backup before, Ok to the end message, No to the backup after.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Ok, MessageAnswer::No});
    form.btnStart->click();
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            "Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\rMöchten Sie jetzt die "
            "Daten sichern?",
            "Datenauslagerung beendet.",
            "Sie sollten nach der Datenübertragung eine Datensicherung vornehmen!\rMöchten Sie jetzt die "
            "Daten "
            "sichern?"}));
    EXPECT_TRUE(documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines).isEmpty());
    EXPECT_EQ(documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines).size(), 2);
    EXPECT_EQ(form.ProgressBar1->maximum(), 2);
    EXPECT_EQ(form.ProgressBar1->value(), 2);
    EXPECT_TRUE(form.btnCancel->isHidden());
    // "&Starten" now closes the window with result 1.
    form.btnStart->click();
    EXPECT_EQ(form.result(), 1);
}

} // namespace
