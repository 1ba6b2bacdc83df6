// Every window of the main menu: in each data-aware edit that shows a stored value, Tab in, type
// a new value over it, Tab out and post; the field then holds what was typed. A stored number,
// amount or date then takes a digit at its front, after Home and after a click at the field's
// left edge: the field holds the edit text with the digit in front. A click inside the shown value
// (after its first digit, before its decimal comma), Backspace and a digit: the digit takes the
// place of the one left of the click, in an edit and in a grid's current cell. F10 over a refused
// value shows one box and leaves the refused text selected, the keyboard in the field.
#include "MenuSweep.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/ShownTextPoint.h"
#include "support/TypeKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <set>

namespace
{

// A kind of field: which fields it is, the value stored before, what is typed over it and
// whether the field then holds what was typed.
struct FieldKind {
    const char* name;
    std::function<bool(const Field&)> is;
    QVariant seed;
    const char* typed;
    std::function<bool(const QVariant&)> holdsTyped;
    // For a number or date: the digit put in front, whether it takes the place of the first one
    // (a date stays a date) and a value the field refuses.
    const char* front = nullptr;
    bool overwrite = false;
    const char* refused = nullptr;
    // A number or date shown otherwise than it is typed: a click inside it finds its digit.
    bool clickInside = false;
};

bool Near(const QVariant& v, double expected)
{
    return !v.isNull() && std::abs(v.toDouble() - expected) < 0.005;
}

const QString kDayMonthMask = QStringLiteral("!90/90;1;_");

const std::vector<FieldKind>& Kinds()
{
    static const std::vector<FieldKind> kinds = {
        {"money", [](const Field& f) { return f.dataType() == ftCurrency && f.editMask().isEmpty(); }, 5000.0,
            "6000", [](const QVariant& v) { return Near(v, 6000.0); }, "1", false, "xyz", true},
        {"float", [](const Field& f) { return f.dataType() == ftFloat && f.editMask().isEmpty(); }, 24.5,
            "26,75", [](const QVariant& v) { return Near(v, 26.75); }, "1", false, "xyz", true},
        {"integer",
            [](const Field& f) {
                return (f.dataType() == ftInteger || f.dataType() == ftSmallint) && f.editMask().isEmpty();
            },
            12, "87", [](const QVariant& v) { return v.toInt() == 87; }, "1", false, "xyz", true},
        {"date", [](const Field& f) { return f.dataType() == ftDate && f.editMask().isEmpty(); },
            QDate(2020, 3, 15), "01.02.2021",
            [](const QVariant& v) { return v.toDate() == QDate(2021, 2, 1); }, "2", true, "xyz", true},
        {"day and month",
            [](const Field& f) { return f.dataType() == ftDate && f.editMask() == kDayMonthMask; },
            QDate(2020, 10, 15), "0304",
            [](const QVariant& v) { return v.toDate().month() == 4 && v.toDate().day() == 3; }, "2", true,
            "9999"},
        {"text",
            [](const Field& f) {
                return f.dataType() == ftString && f.editMask().isEmpty() && f.size() >= 3;
            },
            QStringLiteral("Alt"), "Neu",
            [](const QVariant& v) {
                return v.toString().compare(QLatin1String("Neu"), Qt::CaseInsensitive) == 0;
            }},
    };
    return kinds;
}

const FieldKind* KindOf(const Field& f)
{
    for (const FieldKind& k : Kinds())
        if (k.is(f))
            return &k;
    return nullptr;
}

// An edit the user can type into now.
bool Writable(const DbEdit& e)
{
    return e.isVisible() && e.isEnabled() && !e.isReadOnly() && e.field() && e.dataSource()
        && e.field()->fieldKind() == fkData;
}

bool InEdit(const Table* t)
{
    return t->state() == dsEdit || t->state() == dsInsert;
}

// The edit shows a stored value that typing over can tell apart from typing after it: digits
// appended to a zero give the typed number as well.
bool ShowsTellingValue(const Field& f, const QString& shown)
{
    const QVariant stored = f.value();
    const int type = stored.userType();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    return !shown.trimmed().isEmpty() && !(numeric && Near(stored, 0.0));
}

bool ShowsTellingValue(const DbEdit& e)
{
    return ShowsTellingValue(*e.field(), e.displayText());
}

// The field gets such a value where it has none yet; false when the table refuses it.
bool Seed(Field& f, const FieldKind& kind, const std::function<bool()>& telling)
{
    if (telling())
        return true;
    Table* t = f.dataSet();
    if (!t)
        return false;
    // Rows stored after the window's table was read come with a refresh.
    if (t->rowCount() == 0 && t->isActive() && !InEdit(t)) {
        t->refresh();
        QApplication::processEvents();
        if (telling())
            return true;
    }
    if (t->rowCount() == 0)
        return false;
    try {
        t->edit();
        f.setValue(kind.seed);
        t->post();
    } catch (const std::exception&) {
        if (InEdit(t))
            t->cancel();
        return false;
    }
    QApplication::processEvents();
    return telling();
}

// While an edit is typed over, a window its leave handler opens is closed unchanged; the modal
// window the edit itself sits in is not one of them.
bool typingOver = false;
QPointer<QWidget> typedIn;

struct Sweep {
    QStringList checked; // window/field of every edit typed over
    QStringList wrong; // a field that holds something else than typed
    QStringList refused; // values the window's rules refused, with their box
    QStringList fronts; // window/field/way of every digit put in front
    QStringList postsRefused; // window/field of every refusal by F10 that kept the keyboard
    QStringList clicks; // window/field/place of every digit put in by a click inside the value
};

// The row posted with no box about it.
bool PostedWithoutBox(Table* t, ScopedMessageScript& boxes)
{
    const bool posted = boxes->count() == 0 && RunDbAction([t] {
        if (InEdit(t))
            t->post();
    });
    return posted && boxes->count() == 0;
}

// Drops what the edit holds and the row's changes.
void DropTyped(DbEdit* edit, Table* t)
{
    if (edit && edit->holdsTypedValue())
        QTest::keyClick(edit, Qt::Key_Escape);
    RunDbAction([t] {
        if (InEdit(t))
            t->cancel();
    });
}

// The keyboard taken from an edit: leaving it may open what its leave handler opens (the
// description's editor after the sales price), which the sweep closes unchanged.
void Leave(DbEdit* e)
{
    if (!e->hasFocus())
        return;
    const bool was = typingOver;
    typedIn = e->window();
    typingOver = true;
    // To the window itself, so a window the leave handler opens gives the keyboard back there.
    e->window()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    typingOver = was;
}

// The keyboard into the edit as the user gives it: Tab (the value selected) or a click.
bool Enter(DbEdit* e, bool byClick)
{
    Leave(e);
    if (byClick)
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(2, e->height() / 2));
    else
        e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return e->hasFocus();
}

// The digit at the front of the stored value, after Home or a click at the left edge; the field
// then holds the edit text with the digit in front.
void PutInFront(QWidget* window, DbEdit* e, const FieldKind& kind, const QString& where, Sweep& sweep,
    ScopedMessageScript& boxes)
{
    if (!kind.front)
        return;
    Table* t = e->field()->dataSet();
    QPointer<DbEdit> edit = e;
    for (const bool byClick : {false, true}) {
        const QString way
            = where + (byClick ? QStringLiteral(" click at the left edge") : QStringLiteral(" Home"));
        boxes->clear();
        QApplication::setActiveWindow(window);
        if (!Enter(e, byClick))
            continue;
        if (!byClick)
            QTest::keyClick(e, Qt::Key_Home);
        const QString before = e->text();
        if (e->cursorPosition() != 0) {
            sweep.wrong << way + QStringLiteral(": the cursor at ") + QString::number(e->cursorPosition());
            continue;
        }
        typedIn = window;
        typingOver = true;
        if (kind.overwrite && e->inputMask().isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, QString::fromLatin1(kind.front));
        const QString seen = edit ? edit->text() : QString();
        if (edit)
            QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        typingOver = false;
        if (!PostedWithoutBox(t, boxes)) {
            sweep.refused << way + QStringLiteral(": ") + boxes->texts().join(QLatin1Char('|'));
            DropTyped(edit, t);
            continue;
        }
        QString expected = before;
        if (kind.overwrite)
            expected.remove(0, 1);
        expected.prepend(QString::fromLatin1(kind.front));
        if (seen != expected)
            sweep.wrong << way + QStringLiteral(" shows \"") + seen + QStringLiteral("\" after the key");
        // Stored as seen: the edit text comes back as the user left it.
        if (!edit || !Enter(edit, false))
            continue;
        sweep.fronts << way;
        if (edit->text() != seen)
            sweep.wrong << way + QStringLiteral(" holds \"") + edit->text() + QStringLiteral("\", typed \"")
                    + seen + QLatin1Char('"');
    }
}

// Where a click goes inside a shown number or date: after its first digit, and after the last
// digit before the decimal comma (of a date: after each digit of the day).
std::vector<int> ClickPlaces(const QString& shown, bool date)
{
    int first = 0;
    while (first < shown.size() && !shown.at(first).isDigit())
        ++first;
    if (first >= shown.size())
        return {};
    if (date)
        return {first + 1, first + 2};
    int end = first;
    while (end < shown.size()
        && (shown.at(end).isDigit()
            || (shown.at(end) == QLatin1Char('.') && end + 1 < shown.size() && shown.at(end + 1).isDigit())))
        ++end;
    if (end == first + 1)
        return {end};
    return {first + 1, end};
}

// A digit other than the one left of the place whose putting there still reads as a value: a
// day of every month, a number without a leading zero.
QChar KeyFor(const QString& shown, int place, bool date)
{
    for (const char key : {'7', '3', '1', '2'}) {
        QString changed = shown;
        changed[place - 1] = QLatin1Char(key);
        if (changed == shown)
            continue;
        if (!date)
            return QLatin1Char(key);
        int first = 0;
        while (!changed.at(first).isDigit())
            ++first;
        const int day = changed.mid(first, 2).toInt();
        if (day >= 1 && day <= 28)
            return QLatin1Char(key);
    }
    return {};
}

// Backspace and the key where the click put the cursor, Tab (a cell's editor writes on the post),
// then the post: the field shows the text seen with the digit left of the click replaced. True
// when a key was put in.
bool PutByClick(QWidget* window, const std::function<bool()>& click, const QString& shown, int place,
    const QChar key, Table* t, const QString& fieldName, const QString& way, Sweep& sweep,
    ScopedMessageScript& boxes)
{
    QString expected = shown;
    expected[place - 1] = key;
    // A display rounded to fewer decimals than the value has hides the digits a key changes.
    if (const Field* f = t->findField(fieldName);
        !f || (f->text().contains(QLatin1Char(',')) && !shown.contains(QLatin1Char(','))))
        return false;
    typedIn = window;
    typingOver = true;
    if (!click()) {
        typingOver = false;
        sweep.wrong << way + QStringLiteral(": the keyboard did not come");
        return false;
    }
    PressFocused(Qt::Key_Backspace);
    TypeFocused(QString(key));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const QString seen = line ? line->text() : QString();
    if (qobject_cast<DbEdit*>(line))
        PressFocused(Qt::Key_Tab);
    typingOver = false;
    if (!PostedWithoutBox(t, boxes)) {
        sweep.refused << way + QStringLiteral(": ") + boxes->texts().join(QLatin1Char('|'));
        // The refused text dropped where it stays: a field, or a cell's editor.
        if (auto* field = qobject_cast<DbEdit*>(QApplication::focusWidget()))
            DropTyped(field, t);
        else if (line && line == QApplication::focusWidget() && line->isModified())
            QTest::keyClick(line, Qt::Key_Escape);
        RunDbAction([t] {
            if (InEdit(t))
                t->cancel();
        });
        return false;
    }
    const Field* f = t->findField(fieldName);
    const QString now = f ? f->displayText() : QString();
    // A field whose leave handler opened a window may still show its edit text when clicked.
    if (now != expected && (!f || f->text() != expected)) {
        sweep.wrong << way + QStringLiteral(" holds \"") + now + QStringLiteral("\", not \"") + expected
                + QStringLiteral("\" (typed \"") + seen + QStringLiteral("\")");
        return false;
    }
    sweep.clicks << way;
    return true;
}

// A click inside the value the edit shows while the keyboard is elsewhere.
void ClickInsideEdit(QWidget* window, DbEdit* e, const FieldKind& kind, const QString& where, Sweep& sweep,
    ScopedMessageScript& boxes)
{
    if (!kind.clickInside)
        return;
    Table* t = e->field()->dataSet();
    const QString fieldName = e->field()->fieldName();
    const bool date = e->field()->dataType() == ftDate;
    QPointer<DbEdit> edit = e;
    for (const bool last : {false, true}) {
        if (!edit || !Writable(*edit))
            return;
        boxes->clear();
        QApplication::setActiveWindow(window);
        Leave(edit);
        QApplication::processEvents();
        const QString shown = edit->displayText();
        const std::vector<int> places = ClickPlaces(shown, date);
        if (places.empty() || (last && places.size() < 2))
            return;
        const int place = last ? places.back() : places.front();
        const QChar key = KeyFor(shown, place, date);
        const QString way = where + QStringLiteral(" click at ") + QString::number(place);
        PutByClick(
            window,
            [&] {
                QTest::mouseClick(edit, Qt::LeftButton, {}, LineEditPointAt(edit, place));
                return edit && edit->hasFocus();
            },
            shown, place, key, t, fieldName, way, sweep, boxes);
    }
}

// A click inside the value of the current cell, in every column of a number or date of the
// window's writable grids.
void ClickInsideCells(QWidget* window, Sweep& sweep, std::set<QString>& done, ScopedMessageScript& boxes)
{
    for (DbGrid* g : window->findChildren<DbGrid*>()) {
        QPointer<DbGrid> grid = g;
        if (!g->isVisible() || !g->isEnabled() || g->isReadOnly()
            || !(g->editTriggers() & QAbstractItemView::SelectedClicked))
            continue;
        for (int c = 0; grid && c < grid->columnCount(); ++c) {
            Field* f = grid->columnField(c);
            const DbGridColumn column = grid->column(c);
            if (!f || !column.visible || column.readOnly || f->fieldKind() != fkData || f->isLookup())
                continue;
            const FieldKind* kind = KindOf(*f);
            if (!kind || !kind->clickInside
                || !done.insert(grid->objectName() + QLatin1Char('/') + f->fieldName()).second)
                continue;
            Table* t = f->dataSet();
            const QString fieldName = f->fieldName();
            const bool date = f->dataType() == ftDate;
            for (const bool last : {false, true}) {
                if (!grid)
                    break;
                boxes->clear();
                QApplication::setActiveWindow(window);
                grid->setFocus(Qt::OtherFocusReason);
                grid->setSelectedIndex(c);
                QApplication::processEvents();
                auto shownNow = [&grid] { return grid->currentIndex().data(Qt::DisplayRole).toString(); };
                if (!grid->currentIndex().isValid() || !(grid->currentIndex().flags() & Qt::ItemIsEditable)
                    || !Seed(*f, *kind, [&] { return ShowsTellingValue(*f, shownNow()); }))
                    break;
                grid->setSelectedIndex(c);
                grid->scrollTo(grid->currentIndex());
                QApplication::processEvents();
                const QModelIndex cell = grid->currentIndex();
                const QString shown = shownNow();
                const std::vector<int> places = ClickPlaces(shown, date);
                if (places.empty() || (last && places.size() < 2))
                    break;
                const int place = last ? places.back() : places.front();
                const QString way = window->objectName() + QLatin1Char('/') + grid->objectName()
                    + QLatin1Char('/') + fieldName + QLatin1Char(' ') + QLatin1String(kind->name)
                    + QStringLiteral(" cell \"") + shown + QStringLiteral("\" click at ")
                    + QString::number(place);
                PutByClick(
                    window,
                    [&] {
                        QTest::mouseClick(
                            grid->viewport(), Qt::LeftButton, {}, CellPointAt(grid, cell, place));
                        // The editor comes after the double-click time.
                        return QTest::qWaitFor(
                            [&grid] {
                                auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                                return grid && line && grid->isAncestorOf(line);
                            },
                            kLoopHangMs);
                    },
                    shown, place, KeyFor(shown, place, date), t, fieldName, way, sweep, boxes);
                // The cell's editor closed, a value it still holds dropped.
                if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    line && grid && grid->isAncestorOf(line))
                    QTest::keyClick(line, Qt::Key_Escape);
            }
        }
        if (grid)
            grid->setFocus(Qt::OtherFocusReason);
    }
}

// A refused value and F10: one box, the refused text selected, the keyboard in the field.
void RefuseByPost(QWidget* window, DbEdit* e, const FieldKind& kind, const QString& where, Sweep& sweep,
    ScopedMessageScript& boxes)
{
    if (!kind.refused)
        return;
    Table* t = e->field()->dataSet();
    QPointer<DbEdit> edit = e;
    boxes->clear();
    QApplication::setActiveWindow(window);
    if (!Enter(e, false))
        return;
    typedIn = window;
    typingOver = true;
    TypeText(e, QString::fromLatin1(kind.refused));
    const QString refused = e->text();
    QTest::keyClick(e, Qt::Key_F10);
    QApplication::processEvents();
    typingOver = false;
    // A window without F10 posts nothing: no box.
    if (boxes->count() > 0 && edit) {
        QWidget* focus = QApplication::focusWidget();
        const QString at = where + QStringLiteral(" F10 over \"") + refused + QLatin1Char('"');
        if (boxes->count() != 1)
            sweep.wrong << at + QStringLiteral(": ") + QString::number(boxes->count())
                    + QStringLiteral(" boxes");
        else if (focus != edit)
            sweep.wrong << at + QStringLiteral(": the keyboard in ")
                    + (focus ? focus->objectName() : QStringLiteral("nothing"));
        else if (!edit->holdsTypedValue() || edit->selectedText() != refused)
            sweep.wrong << at + QStringLiteral(": \"") + edit->selectedText() + QStringLiteral("\" selected");
        else
            sweep.postsRefused << at;
    }
    DropTyped(edit, t);
}

// Types over every writable edit with a stored value on the page shown now.
void TypeOverPage(QWidget* window, Sweep& sweep, std::set<QString>& done, ScopedMessageScript& boxes)
{
    for (DbEdit* e : window->findChildren<DbEdit*>()) {
        QPointer<DbEdit> edit = e;
        if (!Writable(*e) || !e->isVisibleTo(window) || done.count(e->objectName()))
            continue;
        const FieldKind* kind = KindOf(*e->field());
        if (!kind || !Seed(*e->field(), *kind, [e] { return ShowsTellingValue(*e); }))
            continue;
        done.insert(e->objectName());
        const QString where = window->objectName() + QLatin1Char('/') + e->objectName() + QLatin1Char(' ')
            + QLatin1String(kind->name) + QStringLiteral(" \"") + e->displayText() + QLatin1Char('"');
        Table* t = e->field()->dataSet();
        const QString fieldName = e->field()->fieldName();
        boxes->clear();
        QApplication::setActiveWindow(window);
        // The previous Tab may have brought the keyboard here before the value was stored: it
        // comes in anew, as a Tab into a stored value.
        Leave(e);
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (!e->hasFocus())
            continue;
        typedIn = window;
        typingOver = true;
        TypeText(e, QString::fromUtf8(kind->typed));
        if (edit)
            QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        typingOver = false;
        bool posted = boxes->count() == 0;
        if (posted)
            posted = RunDbAction([t] {
                if (InEdit(t))
                    t->post();
            });
        if (!posted || boxes->count() > 0) {
            sweep.refused << where + QStringLiteral(": ") + boxes->texts().join(QLatin1Char('|'));
            DropTyped(edit, t);
            continue;
        }
        sweep.checked << where;
        const Field* f = t->findField(fieldName);
        if (!f || !kind->holdsTyped(f->value())) {
            sweep.wrong << where + QStringLiteral(" holds \"") + (f ? f->asString() : QString())
                    + QLatin1Char('"');
            continue;
        }
        if (edit && Writable(*edit))
            PutInFront(window, edit, *kind, where, sweep, boxes);
        if (edit && Writable(*edit))
            ClickInsideEdit(window, edit, *kind, where, sweep, boxes);
        if (edit && Writable(*edit))
            RefuseByPost(window, edit, *kind, where, sweep, boxes);
    }
}

void TypeOverWindow(QWidget* window, Sweep& sweep, ScopedMessageScript& boxes)
{
    std::set<QString> done;
    TypeOverPage(window, sweep, done, boxes);
    ClickInsideCells(window, sweep, done, boxes);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isVisible() || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            TypeOverPage(window, sweep, done, boxes);
            ClickInsideCells(window, sweep, done, boxes);
        }
    }
}

using TypeOverSweep = FreshProgramFolder;

} // namespace

TEST_F(TypeOverSweep, TypingOverEveryStoredValueStoresWhatWasTyped)
{
    ScopedMessageScript boxes;
    Sweep sweep;
    QStringList modals;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        AddRows({{"Taetig.DB", {{"T_ID", 1}, {"T_Nr", 1}, {"T_Match", "FENSTER"}, {"T_BasisPreis", 24.5}}},
            {"Artikel.DB",
                {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000001"}, {"A_Bezeich1", "KLEBER"},
                    {"A_EkPreis", 10.0}}}});
        // A window a leave handler opens (the description's editor) is closed unchanged.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (typingOver && modal && modal != typedIn
                && modal->objectName() != QLatin1String("ScriptedMessageBox")) {
                modals << modal->objectName();
                modal->reject();
            }
        });
        closer.start(20);
        for (const QString& name : DataStoringItems()) {
            SCOPED_TRACE(name.toStdString());
            QAction* item = MainMenuItem(name);
            EXPECT_NE(item, nullptr);
            if (item)
                SweepItemWindows(item, [&](QWidget* w) { TypeOverWindow(w, sweep, boxes); });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
    auto reached = [&sweep](const QString& part) {
        return std::any_of(sweep.checked.begin(), sweep.checked.end(),
            [&part](const QString& c) { return c.contains(part); });
    };
    for (const char* kind : {" money ", " float ", " text "})
        EXPECT_TRUE(reached(QLatin1String(kind))) << kind;
    // Amounts typed over daily, each on a page of its own window.
    for (const char* field : {"/DBEditK_Kreditmax money", "/DBEdCalcPrs money", "/F_JahresLohn money"})
        EXPECT_TRUE(reached(QLatin1String(field))) << field;
    // A digit in front of amounts typed daily, and F10 over a refused one where the window posts
    // by F10.
    const auto among = [](const QStringList& list, const char* field) {
        return std::any_of(
            list.begin(), list.end(), [field](const QString& c) { return c.contains(QLatin1String(field)); });
    };
    for (const char* field : {"/DBEditK_Kreditmax money", "/DBEdCalcPrs money", "/DBEditA_EkPreis money"})
        EXPECT_TRUE(among(sweep.fronts, field)) << field;
    for (const char* field : {"/DBEditK_Kreditmax money", "/DBEditA_EkPreis money"})
        EXPECT_TRUE(among(sweep.postsRefused, field)) << field;
    // A click inside amounts typed daily, in a field and in a grid's cell.
    for (const char* field : {"/DBEditK_Kreditmax money", "/DBEditA_EkPreis money", " cell "})
        EXPECT_TRUE(among(sweep.clicks, field)) << field;
    std::cout << "digit put in by a click inside the value:\n"
              << sweep.clicks.join(QLatin1Char('\n')).toStdString() << std::endl;
    std::cout << "digit in front:\n"
              << sweep.fronts.join(QLatin1Char('\n')).toStdString() << "\nrefused on F10, keyboard kept:\n"
              << sweep.postsRefused.join(QLatin1Char('\n')).toStdString() << std::endl;
    std::cout << "typed over:\n"
              << sweep.checked.join(QLatin1Char('\n')).toStdString() << "\nrefused:\n"
              << sweep.refused.join(QLatin1Char('\n')).toStdString()
              << "\nwindows closed: " << modals.join(QLatin1Char(',')).toStdString() << std::endl;
}
