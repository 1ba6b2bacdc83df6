/*
 * Drives the window that maintains the report interval patterns, from the listed default rows
 * through inserting, editing and deleting to printing and the menu item that opens it. Except in
 * the menu test, intervalWindow() builds and activates the window, and the helpers then work on
 * that window's own table and its current row. Dialogs and questions are answered by scripts and
 * queued answers, which must be in place before the click that raises them. Results are read from
 * the table, its state, the printed pages and the collected message texts.
 */
#include "LieferantWindowFixture.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "masterdata/objects/ZahlInterv.h"
#include "masterdata/objects/ZahlIntervMenu.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/DefMonat.h"
#include "shell/dialogs/Defjahr.h"
#include "shell/main/MenuRegistry.h"
#include "support/MouseRoads.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>

#include <memory>

namespace
{

// A fresh client (with the default interval rows) and the right of the settings menu.
class ZahlIntervWindowTest : public LieferantWindowTest
{
protected:
    void SetUp() override
    {
        LieferantWindowTest::SetUp();
        // 63 has the six low bits set, RightCreate among them, so inserting is allowed until a
        // test takes that bit away. The menu item checks the same index.
        CurrentUser.rights[33] = 63;
    }

    void TearDown() override
    {
        // As a member the window would otherwise live until the fixture object is destroyed, which
        // is after the base class has taken down what the window works on.
        form_.reset();
        LieferantWindowTest::TearDown();
    }

    TF_ZahlInterv& intervalWindow()
    {
        // The fixture keeps ownership, so the returned reference holds until the next call or
        // TearDown(). The table is opened before the window is shown, and FormActivate() is called
        // by hand so that the test does not depend on the platform activating the window.
        form_ = std::make_unique<TF_ZahlInterv>();
        form_->openTable(false);
        form_->show();
        form_->FormActivate();
        return *form_;
    }

    // Needs intervalWindow() to have run, since form_ is empty before that.
    Table* patterns() { return form_->table(); }
    // Moves the cursor as well as answering, so patternText() afterwards reads the row that was
    // found.
    bool toPattern(int id) { return patterns()->locate(QStringLiteral("ZI_ID"), id); }
    QString patternText() { return patterns()->fieldByName(QStringLiteral("ZI_Pattern"))->asString(); }

private:
    std::unique_ptr<TF_ZahlInterv> form_;
};

} // namespace

TEST_F(ZahlIntervWindowTest, DefaultPatternsAreListed)
{
    TF_ZahlInterv& w = intervalWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Berichtsintervalle"));
    EXPECT_EQ(w.Grid->objectName(), QStringLiteral("GridEdit"));
    EXPECT_EQ(w.Grid->columnFieldName(1), QStringLiteral("ZI_Pattern"));
    // In the order of the ids 1 to 7, hence texts[id - 1] in the loop. The comparison is exact,
    // down to the two blanks after "wöchentlich".
    const QStringList texts
        = {QStringLiteral("monatlich zum 1. d. Monats"), QStringLiteral("14-tägig zum 1. und 15. d. Monats"),
            QStringLiteral("wöchentlich  zum 1., 8., 16. und 24. d. Monats"),
            QStringLiteral("quartalsweise (1.1., 1.4., 1.7., 1.10.)"),
            QStringLiteral("halbjährlich (1.1., 1.7.)"), QStringLiteral("jährlich zum 1.7."),
            QStringLiteral("monatlich zum 16. des Monats")};
    ASSERT_EQ(patterns()->recordCount(), texts.size());
    for (int id = 1; id <= texts.size(); ++id) {
        ASSERT_TRUE(toPattern(id));
        EXPECT_EQ(patterns()->fieldByName(QStringLiteral("ZI_Text"))->asString(), texts[id - 1]);
    }
    ASSERT_TRUE(toPattern(4));
    // Four dates as day and month, each closed by a semicolon, the last one included.
    EXPECT_EQ(patternText(), QStringLiteral("01.01;01.04;01.07;01.10;"));
}

TEST_F(ZahlIntervWindowTest, DeletingIsRefusedOnlyForAPatternAnObjectReportsBy)
{
    // Object 1 reports by pattern 2; its billing calendars (O_Zahlintervall) name 3, another key.
    addRow(QStringLiteral("Objekte.DB"),
        {{"O_ID", 1}, {"O_Nr", 1}, {"O_BerichtIntervall", 2}, {"O_Zahlintervall", 3}, {"O_Zahlintervall2", 3},
            {"O_Zahlintervall3", 3}});
    const QString refusal = QStringLiteral("Datensatz wird von der Objektdatei verwendet!\r\r"
                                           "Sie können diesen Datensatz erst löschen,\r"
                                           "nachdem Sie alle Referenzen in der Objektdatei\r"
                                           "gelöscht haben");
    const QString question = QStringLiteral("Möchten Sie den Datensatz löschen?");
    struct Case {
        int id;
        bool deleted;
    };
    // The object row is in place before the window opens. Pattern 2 is its reporting interval and
    // has to stay; 3 is named only by the billing fields and may go; 6 is not named at all.
    TF_ZahlInterv& w = intervalWindow();
    for (const Case c : {Case{2, false}, Case{3, true}, Case{6, true}}) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(toPattern(c.id));
        // Counted anew in each round because deletions shrink the table: it stays at 7 for pattern
        // 2, then falls to 6 and to 5.
        const int before = patterns()->recordCount();
        boxes->clear();
        // The question comes first even for a pattern that is then refused, so the Yes is needed
        // in each round and a refusal appears as a later text.
        boxes->enqueue(MessageAnswer::Yes);
        EXPECT_EQ(w.DBNavigator->btnClick(DbNavigator::Delete), c.deleted);
        EXPECT_EQ(patterns()->recordCount(), before - (c.deleted ? 1 : 0));
        EXPECT_EQ(boxes->texts().value(0), question);
        // The size is tested first so that last() is not called on an empty list.
        EXPECT_EQ(boxes->texts().size() > 1 && boxes->texts().last() == refusal, !c.deleted)
            << boxes->texts().join(u'|').toStdString();
        EXPECT_EQ(toPattern(c.id), !c.deleted);
    }
}

TEST_F(ZahlIntervWindowTest, NewPatternNeedsTheCreateRightAndStartsEmpty)
{
    TF_ZahlInterv& w = intervalWindow();
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
    // One above the highest id of the seven default rows.
    EXPECT_EQ(patterns()->fieldByName(QStringLiteral("ZI_ID"))->asInteger(), 8);
    EXPECT_TRUE(patternText().isEmpty());
    // Drops the row just begun, so the second attempt starts in browse state and the count at the
    // end is 7 again.
    patterns()->cancel();

    // Taken away while the window is open, so the right has to be looked up at the click and not
    // remembered from the opening.
    CurrentUser.rights[33] = 63 & ~RightCreate;
    boxes->clear();
    EXPECT_FALSE(w.DBNavigator->btnClick(DbNavigator::Insert));
    EXPECT_EQ(boxes->texts(),
        QStringList{QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.")});
    // The refusal comes before a row is begun, so there is no unfinished insert to cancel.
    EXPECT_EQ(patterns()->state(), dsBrowse);
    EXPECT_EQ(patterns()->recordCount(), 7);
}

TEST_F(ZahlIntervWindowTest, PatternEditorsStoreOnOkAndChangeNothingOnCancel)
{
    TF_ZahlInterv& w = intervalWindow();
    ASSERT_TRUE(toPattern(1));
    const QString before = patternText();
    // Cancelled editors, from the buttons and from the grid's pop-up menu.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(w.btnSmallerMonth),
             static_cast<QAbstractButton*>(w.btnGreaterMonth)}) {
        // Without this flag a button that opens no dialog would pass as well, since the pattern
        // would be unchanged then too.
        bool ran = false;
        ModalScript cancel({[&](QWidget* dlg) {
            ran = true;
            static_cast<QDialog*>(dlg)->reject();
        }});
        b->click();
        EXPECT_TRUE(ran) << b->objectName().toStdString();
        EXPECT_EQ(patternText(), before);
        EXPECT_EQ(patterns()->state(), dsBrowse);
    }
    // OK in the short editor with the 2nd marked as well.
    ModalScript mark({[](QWidget* dlg) {
        // The cast checks that the menu action opened the short editor; on null the step ends
        // before the grid is touched.
        auto* editor = qobject_cast<TF_DefMon*>(dlg);
        ASSERT_NE(editor, nullptr);
        // Marks the 2nd beside the 1st, which the monthly pattern already has.
        DoubleClickCell(editor->Grid, 0, 1);
        editor->btnOK->click();
    }});
    w.PopupMenu1->findChild<QAction*>(QStringLiteral("Intervall1Monat1"))->trigger();
    EXPECT_EQ(patterns()->state(), dsBrowse);
    // One character per day: an asterisk each for the 1st and 2nd, and 0 for the 3rd, which stays
    // unmarked.
    EXPECT_EQ(patternText().left(3), QStringLiteral("**0"));
    // Looked up by table and key instead of through the window, to show that OK has stored the
    // pattern and not only changed the row in the window.
    EXPECT_EQ(
        StoredValue(QStringLiteral("ZahlIV.DB"), QStringLiteral("ZI_ID"), 1, QStringLiteral("ZI_Pattern"))
            .toString()
            .left(3),
        QStringLiteral("**0"));
}

TEST_F(ZahlIntervWindowTest, ListPrintShowsThePatterns)
{
    // A variant must be on offer before the click, because the preview asks for a choice first.
    addListVariant(54001, CreateTQRZahlInterv01);
    TF_ZahlInterv& w = intervalWindow();
    ModalScript choose({ChooseFirstVariant()});
    w.sbtnPreview->click();
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    // The pattern is expected exactly as it is stored, semicolons included, along with the
    // readable text of its row.
    for (const char* expected :
        {"Berichtsintervalle", "quartalsweise", "01.01;01.04;01.07;01.10;", "monatlich zum 16. des Monats"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
}

TEST_F(ZahlIntervWindowTest, MenuChecksTheSettingsRight)
{
    RegisterZahlIntervMenuActions();
    bool ran = false;
    ModalScript step({[&](QWidget* modal) {
        ran = true;
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_ZahlInterv"));
        modal->close();
    }});
    // Returns after the script has closed the window; the empty F_ZahlInterv then shows that no
    // window is left behind.
    MenuAction(QStringLiteral("Zahlungsintervalle1Click"))();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(F_ZahlInterv.isNull());
    // With no bits left the handler only reports the missing right. The script's single step was
    // used by the first call.
    CurrentUser.rights[33] = 0;
    boxes->clear();
    MenuAction(QStringLiteral("Zahlungsintervalle1Click"))();
    EXPECT_EQ(
        boxes->texts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")});
}
