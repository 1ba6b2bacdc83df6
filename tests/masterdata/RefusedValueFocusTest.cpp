// After a refused value the keys go on where the value was refused. Each message box here takes
// the focus as a box does under a window manager, and the window below gets it back only after
// the box has gone: a window that took that return for a new activation put the focus into its
// list, where the next keys overwrote the record's number.
#include "LieferantWindowFixture.h"
#include "PersonalWindowFixture.h"
#include "RefTableFixture.h"
#include "masterdata/reference/MwstForm.h"
#include "platform/db/Field.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace
{

// Shown and active, as the user meets it.
void ActivateRefusing(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The box has gone and the window manager has given the focus back.
void AfterTheBox()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The page of the tab control that holds the widget comes to the front.
void ShowPageOf(QTabWidget* pages, const QWidget* widget)
{
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(widget))
            pages->setCurrentIndex(i);
    }
}

// Types the text over what the edit holds and leaves it with the key.
void MistypeAndLeave(QLineEdit* edit, const QString& text, Qt::Key leave)
{
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
    QTest::keyClick(edit, leave);
    AfterTheBox();
}

QString RefusedFocusTexts(const ScriptedMessageBackend& boxes)
{
    return boxes.texts().join(u'|');
}

} // namespace

// A date that does not exist, left by Tab and by Return: one box, the focus back in the date with
// the text selected, the new record and its number as they were; the corrected date is stored.
TEST_F(PersonalWindowTest, RefusedBirthDateKeepsTheFocusAndTheNewRecord)
{
    boxes->setTakesFocus(true);
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "ALT"}});
    staff()->refresh();
    TF_Personal& w = staffWindow();
    ActivateRefusing(&w);
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
    const int number = staff()->fieldByName("P_Nr")->asInteger();
    auto* match = FindChildNamed<DbEdit>(&w, "DBEditP_Match");
    MistypeAndLeave(match, QStringLiteral("NEU"), Qt::Key_Tab);
    w.PageControl1->setCurrentIndex(TF_Personal::PageAnstellung);
    auto* date = FindChildNamed<DbEdit>(&w, "DBEditPGeburtsDatum");
    ASSERT_TRUE(date);

    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        boxes->clear();
        MistypeAndLeave(date, QStringLiteral("31.02.1990"), leave);
        EXPECT_EQ(RefusedFocusTexts(boxes.backend()), QStringLiteral("'31.02.1990' ist kein gültiges Datum"))
            << leave;
        EXPECT_EQ(Focused(), date) << leave;
        EXPECT_EQ(date->selectedText(), QStringLiteral("31.02.1990")) << leave;
        EXPECT_EQ(staff()->state(), dsInsert) << leave;
        EXPECT_EQ(staff()->fieldByName("P_Nr")->asInteger(), number) << leave;
    }

    // The next keys correct the date.
    TypeFocused(QStringLiteral("01.02.1990"));
    PressFocused(Qt::Key_Tab);
    w.ActionPost->trigger();
    ASSERT_EQ(staff()->state(), dsBrowse) << RefusedFocusTexts(boxes.backend()).toStdString();
    Table stored(QStringLiteral("TuloDB"), QStringLiteral("Personal.DB"));
    stored.open();
    ASSERT_EQ(stored.recordCount(), 2);
    ASSERT_TRUE(stored.locate(QStringLiteral("P_Nr"), number));
    EXPECT_EQ(stored.fieldByName("P_Match")->asString(), QStringLiteral("NEU"));
    EXPECT_EQ(stored.fieldByName("P_Geburtsdatum")->asDate(), QDate(1990, 2, 1));
    ASSERT_TRUE(stored.locate(QStringLiteral("P_Nr"), 1));
    EXPECT_EQ(stored.fieldByName("P_Match")->asString(), QStringLiteral("ALT"));
}

// Letters in a money field left by Return, a number the field's rule refuses and a post the
// table's rule refuses: one box each, the focus where it was with the text selected.
TEST_F(LieferantWindowTest, RefusedValuesAndPostKeepTheFocusInTheirField)
{
    boxes->setTakesFocus(true);
    addLieferant(1, 1, "ALPHA", "Alpha Großhandel");
    addLieferant(2, 3, "BETA", "Beta Baustoffe");
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    ActivateRefusing(&w);
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
    ASSERT_EQ(current("K_Nr"), QStringLiteral("2"));
    MistypeAndLeave(FindChildNamed<DbEdit>(&w, "DBEditK_Match"), QStringLiteral("GAMMA"), Qt::Key_Tab);

    auto* limit = FindChildNamed<DbEdit>(&w, "DBEditK_Kreditlimit");
    auto* number = FindChildNamed<DbEdit>(&w, "DBEditK_Nr");
    ASSERT_TRUE(limit && number);
    struct Refusal {
        DbEdit* edit;
        const char* typed;
        Qt::Key leave;
        const char* message;
    };
    const Refusal refusals[] = {{limit, "zehn", Qt::Key_Return, "'zehn' ist kein gültiger Gleitkommawert"},
        {limit, "zehn", Qt::Key_Tab, "'zehn' ist kein gültiger Gleitkommawert"},
        {number, "3", Qt::Key_Tab, "Die eingegebene Nummmer ist bereits vergeben!"}};
    for (const Refusal& r : refusals) {
        boxes->clear();
        ShowPageOf(w.PageControl1, r.edit);
        MistypeAndLeave(r.edit, QString::fromUtf8(r.typed), r.leave);
        EXPECT_EQ(boxes->count(), 1) << r.edit->objectName().toStdString() << " " << r.leave;
        EXPECT_TRUE(RefusedFocusTexts(boxes.backend()).startsWith(QString::fromUtf8(r.message)))
            << RefusedFocusTexts(boxes.backend()).toStdString();
        EXPECT_EQ(Focused(), r.edit) << r.edit->objectName().toStdString() << " " << r.leave;
        EXPECT_EQ(r.edit->selectedText(), QString::fromUtf8(r.typed)) << r.leave;
        EXPECT_EQ(lieferanten()->state(), dsInsert);
        EXPECT_EQ(current("K_Nr"), QStringLiteral("2"));
        EXPECT_EQ(current("K_Match"), QStringLiteral("GAMMA"));
        QTest::keyClick(r.edit, Qt::Key_Escape);
    }

    // Another workstation takes the number before the post: the post is refused.
    addLieferant(3, 2, "DELTA");
    auto* name = FindChildNamed<DbEdit>(&w, "DBEditK_Name1");
    ShowPageOf(w.PageControl1, name);
    name->setFocus();
    TypeText(name, QStringLiteral("Gamma"));
    boxes->clear();
    QTest::keyClick(name, Qt::Key_F10);
    AfterTheBox();
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), name);
    EXPECT_EQ(lieferanten()->state(), dsInsert);
    EXPECT_EQ(current("K_Match"), QStringLiteral("GAMMA"));
}

// Letters in a rate cell and a code the rule refuses, left by Tab and by Return: one box, the
// cell's editor still open with the typed text selected, the stored rates unchanged.
TEST_F(RefTableTest, RefusedVatCellKeepsItsEditorAndTheRatesStayStored)
{
    boxes->setTakesFocus(true);
    auto w = openWindow(MwstFormConfig());
    ActivateRefusing(w.get());
    Table* t = w->table();
    t->first();
    t->next();
    const int code = t->fieldByName("Mwst_Nr")->asInteger();
    const double rate = t->fieldByName("Mwst_Satz")->asFloat();
    struct Refusal {
        int column;
        const char* typed;
        Qt::Key leave;
        const char* message;
    };
    const Refusal refusals[] = {{3, "abc", Qt::Key_Tab, "'abc' ist kein gültiger Gleitkommawert"},
        {3, "abc", Qt::Key_Return, "'abc' ist kein gültiger Gleitkommawert"},
        {0, "7", Qt::Key_Tab, "Ungültiges Steuerkennzeichen!"}};
    for (const Refusal& r : refusals) {
        boxes->clear();
        w->Grid->setFocus();
        w->Grid->setSelectedIndex(r.column);
        TypeFocused(QString::fromUtf8(r.typed));
        auto* editor = qobject_cast<QLineEdit*>(Focused());
        ASSERT_TRUE(editor && w->Grid->isAncestorOf(editor)) << r.typed;
        QTest::keyClick(editor, r.leave);
        AfterTheBox();
        EXPECT_EQ(boxes->count(), 1) << r.typed << " " << r.leave;
        EXPECT_TRUE(RefusedFocusTexts(boxes.backend()).startsWith(QString::fromUtf8(r.message)))
            << RefusedFocusTexts(boxes.backend()).toStdString();
        EXPECT_EQ(Focused(), editor) << r.typed << " " << r.leave;
        EXPECT_EQ(editor->selectedText(), QString::fromUtf8(r.typed));
        EXPECT_EQ(w->Grid->selectedIndex(), r.column);
        // Esc drops the typed value, the next one the edit of the row.
        PressFocused(Qt::Key_Escape);
        PressFocused(Qt::Key_Escape);
        EXPECT_EQ(t->state(), dsBrowse);
    }

    Table stored(QStringLiteral("TuloDB"), QStringLiteral("Mwstsatz.DB"));
    stored.open();
    stored.first();
    stored.next();
    EXPECT_EQ(stored.fieldByName("Mwst_Nr")->asInteger(), code);
    EXPECT_NEAR(stored.fieldByName("Mwst_Satz")->asFloat(), rate, 1e-9);
}
