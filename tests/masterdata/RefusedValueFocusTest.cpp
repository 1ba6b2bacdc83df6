// After a refused value the keys go on where the value was refused. Each message box here takes
// the focus as a box does under a window manager, and the window below gets it back only after
// the box has gone: a window that took that return for a new activation put the focus into its
// list, where the next keys overwrote the record's number.
#include "ArtikelWindowFixture.h"
#include "KundenWindowFixture.h"
#include "LieferantWindowFixture.h"
#include "PersonalWindowFixture.h"
#include "RefTableFixture.h"
#include "TaetigWindowFixture.h"
#include "core/data/RowValues.h"
#include "masterdata/reference/MwstForm.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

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

// A click into another control of the window, as the mouse gives it.
void ClickInto(QWidget* w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    AfterTheBox();
}

// Windows that open while it watches (a leave handler's editor) are counted and closed.
class OpenedWindows
{
public:
    OpenedWindows()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && modal->objectName() != QLatin1String("ScriptedMessageBox")) {
                names_ << modal->objectName();
                modal->reject();
            }
        });
        timer_.start(5);
    }
    QStringList names() const { return names_; }

private:
    QTimer timer_;
    QStringList names_;
};

// A value typed into the grid's cell at the column of the field, on the current row.
QLineEdit* TypeIntoCell(DbGrid* grid, const char* field, const QString& text)
{
    grid->setFocus();
    grid->setSelectedIndex(grid->columnIndexOfField(QString::fromLatin1(field)));
    TypeFocused(text);
    auto* editor = qobject_cast<QLineEdit*>(Focused());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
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
        EXPECT_EQ(RefusedFocusTexts(boxes.backend()),
            QStringLiteral("'31.02.1990' passt nicht in dieses Feld. Bitte geben Sie ein Datum als "
                           "TT.MM.JJJJ ein.\nMit Esc oder „Abbrechen“ kehrt "
                           "der gespeicherte Wert zurück."))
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
    const Refusal refusals[]
        = {{limit, "zehn", Qt::Key_Return,
               "'zehn' passt nicht in dieses Feld. Bitte geben Sie eine Zahl wie 1.234,50 ein."},
            {limit, "zehn", Qt::Key_Tab,
                "'zehn' passt nicht in dieses Feld. Bitte geben Sie eine Zahl wie 1.234,50 ein."},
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
    const Refusal refusals[]
        = {{3, "abc", Qt::Key_Tab,
               "'abc' passt nicht in dieses Feld. Bitte geben Sie eine Zahl wie 1.234,50 ein."},
            {3, "abc", Qt::Key_Return,
                "'abc' passt nicht in dieses Feld. Bitte geben Sie eine Zahl wie 1.234,50 ein."},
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

// Letters in the price fields of an article, left by Tab or by a click: one box each, the
// typed text selected in its field with the keyboard, no description editor, nothing stored;
// a post then refuses once more and the keyboard stays.
TEST_F(ArtikelWindowTest, RefusedPriceKeepsItsFieldWithOneBoxAndNoEditor)
{
    boxes->setTakesFocus(true);
    addArtikel(1, 0, "000001", "KLEBER", {{"A_EkPreis", 10.0}, {"A_Aufschlag1", 15.0}, {"A_Preis1", 11.5}});
    addArtikel(2, 0, "000002", "LEIM");
    TF_Artikel& w = window();
    ActivateRefusing(&w);
    artikel()->first();
    const QString description = current("A_Beschreibung");
    OpenedWindows opened;
    struct Refusal {
        DbEdit* edit;
        const char* typed; // after End
        const char* refused;
        bool byClick;
    };
    const Refusal refusals[] = {{w.DBEditAufschlag, "w", "15w", false}, {w.DBEditAufschlag, "w", "15w", true},
        {w.DBEditEkPreis, "xyz", "10xyz", false}, {w.DBEditEkPreis, "xyz", "10xyz", true},
        {w.DBEditVk1, "w", "11,5w", true}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.edit->objectName().toStdString() + (r.byClick ? " click" : " Tab"));
        boxes->clear();
        ClickInto(r.edit);
        QTest::keyClick(r.edit, Qt::Key_End);
        TypeText(r.edit, QString::fromUtf8(r.typed));
        ASSERT_EQ(r.edit->text(), QString::fromUtf8(r.refused));
        if (r.byClick)
            ClickInto(w.Grid->viewport(), w.Grid->visualRect(w.Grid->model()->index(1, 0)).center());
        else
            QTest::keyClick(r.edit, Qt::Key_Tab);
        AfterTheBox();
        EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
        EXPECT_EQ(Focused(), r.edit);
        EXPECT_EQ(r.edit->selectedText(), QString::fromUtf8(r.refused));
        EXPECT_EQ(current("A_ArtNo"), QStringLiteral("000001")) << "the click moved to another article";
        EXPECT_TRUE(opened.names().isEmpty()) << opened.names().join(u',').toStdString();
        QTest::keyClick(r.edit, Qt::Key_Escape);
    }
    ClickInto(w.DBEditVk1);
    QTest::keyClick(w.DBEditVk1, Qt::Key_A, Qt::ControlModifier);
    TypeText(w.DBEditVk1, QStringLiteral("5,75w"));
    boxes->clear();
    w.ActionPost->trigger();
    AfterTheBox();
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), w.DBEditVk1);
    QTest::keyClick(w.DBEditVk1, Qt::Key_Escape);
    artikel()->cancel();
    Table stored(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate(QStringLiteral("A_ID"), 1));
    EXPECT_NEAR(stored.fieldByName(QStringLiteral("A_Aufschlag1"))->asFloat(), 15.0, 1e-9);
    EXPECT_NEAR(stored.fieldByName(QStringLiteral("A_Preis1"))->asFloat(), 11.5, 1e-9);
    EXPECT_EQ(stored.fieldByName(QStringLiteral("A_Beschreibung"))->asString(), description);
}

// A number cell of the list that refuses letters, then a click elsewhere in the window: one box,
// the letters still in the cell, selected, with the keyboard; the record keeps its number.
TEST_F(TaetigWindowTest, RefusedNumberCellKeepsTheKeyboardAfterAClickElsewhere)
{
    boxes->setTakesFocus(true);
    addTaetig(1, 10, "FENSTER", "A");
    addTaetig(2, 20, "BODEN", "A");
    taetig()->refresh();
    TF_Taetig& w = window();
    ActivateRefusing(&w);
    taetig()->first();
    QLineEdit* editor = TypeIntoCell(w.Grid, "T_Nr", QStringLiteral("q"));
    ASSERT_TRUE(editor);
    ClickInto(w.EditSearch);
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), editor);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("q"));
    EXPECT_EQ(RowValue::Int(taetig(), "T_Nr"), 10);
}

TEST_F(KundenWindowTest, RefusedNumberCellKeepsTheKeyboardAfterAClickElsewhere)
{
    boxes->setTakesFocus(true);
    addKunde(1, 1001, "ANTON", "Anton", "", "10115", "Berlin");
    addKunde(2, 1002, "BERTA", "Berta", "", "20095", "Hamburg");
    kunden()->refresh();
    TF_Kunden& w = window();
    ActivateRefusing(&w);
    kunden()->first();
    QLineEdit* editor = TypeIntoCell(w.Grid, "K_Nr", QStringLiteral("x"));
    ASSERT_TRUE(editor);
    ClickInto(FindChildNamed<DbEdit>(&w, "DBEditK_Match"));
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), editor);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("x"));
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1001"));
}

// Letters in the credit limit, away to another window and back, then "Übernehmen": one box, and
// the keyboard in the credit limit with the letters selected, never in the list's number cell.
TEST_F(KundenWindowTest, RefusedLimitPendingOverAWindowSwitchKeepsTheKeyboard)
{
    boxes->setTakesFocus(true);
    addKunde(1, 1001, "ANTON", "Anton", "", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    ActivateRefusing(&w);
    kunden()->first();
    auto* limit = FindChildNamed<DbEdit>(&w, "DBEditK_Kreditmax");
    ShowPageOf(w.PageControl1, limit);
    ClickInto(limit);
    limit->selectAll();
    TypeText(limit, QStringLiteral("abc"));
    QWidget other;
    other.show();
    ActivateRefusing(&other);
    ActivateRefusing(&w);
    EXPECT_EQ(Focused(), limit) << "back from another window";
    EXPECT_EQ(boxes->count(), 0) << RefusedFocusTexts(boxes.backend()).toStdString();
    w.ActionPost->trigger();
    AfterTheBox();
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), limit);
    EXPECT_EQ(limit->selectedText(), QStringLiteral("abc"));
    TypeText(limit, QStringLiteral("7000"));
    w.ActionPost->trigger();
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1001"));
    EXPECT_EQ(current("K_Kreditmax"), QStringLiteral("7000"));
}

// Letters in a rate cell, then a click on another row: one box, the same row, the cell's editor
// with the letters selected and the keyboard.
TEST_F(RefTableTest, RefusedVatCellStaysWhenAnotherRowIsClicked)
{
    boxes->setTakesFocus(true);
    auto w = openWindow(MwstFormConfig());
    ActivateRefusing(w.get());
    Table* t = w->table();
    t->first();
    const int code = t->fieldByName("Mwst_Nr")->asInteger();
    QLineEdit* editor = TypeIntoCell(w->Grid, "Mwst_Satz", QStringLiteral("abc"));
    ASSERT_TRUE(editor);
    ClickInto(w->Grid->viewport(), w->Grid->visualRect(w->Grid->model()->index(1, 0)).center());
    EXPECT_EQ(boxes->count(), 1) << RefusedFocusTexts(boxes.backend()).toStdString();
    EXPECT_EQ(Focused(), editor);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(t->fieldByName("Mwst_Nr")->asInteger(), code);
    EXPECT_EQ(w->Grid->selectedFieldName(), QStringLiteral("Mwst_Satz"));
}
