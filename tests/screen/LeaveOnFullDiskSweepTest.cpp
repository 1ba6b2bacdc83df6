// Every window of the menus that stores data, on a full drive: a new record ("+", a text typed)
// refused by F10 is left by "Abbrechen" (✖), by Esc and by the window's X. The worker is never
// kept in it: dropping the record needs no write and tells nothing (a number drawn for it that
// cannot be given back stays drawn); a window that closes names in one box what was not stored.
// Nothing of the record is stored.
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/FaultyDisk.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>

namespace leaving
{

enum class Leave { Cancel, Esc, X };

const struct {
    Leave leave;
    const char* name;
} kLeaves[] = {{Leave::Cancel, "Abbrechen"}, {Leave::Esc, "Esc"}, {Leave::X, "X"}};

struct Sweep {
    int records = 0;
    QStringList wrong;
    QStringList told;
};

// A document editor's line buttons are enabled while the worker is in its lines: a click into the
// grid of the navigator's table where the button is not.
void EnableByGrid(QWidget* window, DbNavigator* nav, DbNavigator::Button button)
{
    if (nav->button(button)->isEnabled())
        return;
    for (DbGrid* grid : window->findChildren<DbGrid*>()) {
        if (grid->isVisible() && grid->dataSource() == nav->dataSource()) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            QApplication::processEvents();
            return;
        }
    }
}

// The window's first navigator whose "+" the worker can click.
DbNavigator* InsertingNavigator(QWidget* window)
{
    for (DbNavigator* nav : window->findChildren<DbNavigator*>()) {
        QToolButton* add = nav->button(DbNavigator::Insert);
        Table* t = nav->dataSource() ? nav->dataSource()->dataSet() : nullptr;
        if (!nav->isVisible() || !add || !add->isVisible() || !t || !t->isActive())
            continue;
        EnableByGrid(window, nav, DbNavigator::Insert);
        if (add->isEnabled())
            return nav;
    }
    return nullptr;
}

int StoredRows(const Table& t)
{
    Table stored(t.databaseName(), t.tableName());
    stored.open();
    return stored.recordCount();
}

void Click(QToolButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// F10 where the window stores by it or has no post button, else a click on that button.
void Store(QWidget* window, QToolButton* post)
{
    if (StoresByF10(window) || !post) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_F10);
    } else {
        Click(post);
    }
}

// Types a text into the new record of the navigator's table: into its first text field, else into
// a text cell of a grid.
bool TypeIntoNew(QWidget* window, Table* t)
{
    if (DbEdit* edit = EditOf(window, t, TextField))
        return TypeInto(edit, QStringLiteral("Voll"));
    return TypeIntoGridCell(window, QStringLiteral("Voll")).has_value();
}

// "+", a text typed, F10 on the full drive, then the leave, still on the full drive.
void LeaveNewRecord(
    QWidget* w, Leave leave, const QString& leaveName, Sweep& sweep, ScopedMessageScript& boxes)
{
    QPointer<QWidget> window = w;
    DbNavigator* nav = InsertingNavigator(w);
    if (!nav)
        return;
    QPointer<Table> t = nav->dataSource()->dataSet();
    const QString where = w->objectName() + QLatin1Char('/') + t->tableName() + QLatin1Char(' ') + leaveName;
    const int before = StoredRows(*t);
    QApplication::setActiveWindow(w);
    Click(nav->button(DbNavigator::Insert));
    if (!EditingRow(t) || !TypeIntoNew(w, t)) {
        DropAllEdits();
        return;
    }
    boxes->clear();
    {
        const ScopedDiskFault full(DiskFault::Full);
        Store(w, nav->button(DbNavigator::Post));
        QApplication::processEvents();
        const QStringList stored = boxes->texts();
        sweep.told << where + QStringLiteral(" F10: ") + stored.join(QLatin1Char('|'));
        if (stored.size() != 1)
            sweep.wrong << where + QStringLiteral(" F10: %1 boxes: ").arg(stored.size())
                    + stored.join(QLatin1Char('|'));
        boxes->clear();
        // A record a rule of the window refused first (a heading to choose) is not the drive's.
        if (stored.size() == 1 && !stored.first().contains(QStringLiteral("kein Platz"))) {
            DropAllEdits();
            boxes->clear();
            return;
        }
        ++sweep.records;
        switch (leave) {
        case Leave::Cancel:
            EnableByGrid(w, nav, DbNavigator::Cancel);
            if (window && nav->button(DbNavigator::Cancel)->isEnabled())
                Click(nav->button(DbNavigator::Cancel));
            break;
        case Leave::Esc: {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : w, Qt::Key_Escape);
            break;
        }
        case Leave::X:
            w->close();
            break;
        }
        QApplication::processEvents();
        QApplication::processEvents();
        const QStringList left = boxes->texts();
        sweep.told << where + QStringLiteral(": ") + left.join(QLatin1Char('|'));
        // Dropping the record is told by nothing; a closing window tells once what was not stored.
        const bool open = window && window->isVisible();
        if (left.size() > (open ? 0 : 1))
            sweep.wrong << where + QStringLiteral(": %1 boxes: ").arg(left.size())
                    + left.join(QLatin1Char('|'));
        if (!open && !left.isEmpty() && !left.first().contains(QStringLiteral("nicht gespeichert")))
            sweep.wrong << where + QStringLiteral(" does not name what was not stored: ") + left.first();
        if (leave == Leave::X && open)
            sweep.wrong << where + QStringLiteral(" stays open");
        if (open && EditingRow(t))
            sweep.wrong << where + QStringLiteral(" keeps the new record");
    }
    DropAllEdits();
    boxes->clear();
    if (t && StoredRows(*t) != before)
        sweep.wrong << where
                + QStringLiteral(": %1 rows stored before, %2 after").arg(before).arg(StoredRows(*t));
}

// The record holds the text typed into it.
bool HoldsTyped(const Table& t, const QString& text)
{
    for (Field* f : t.fields()) {
        const QString value = f->asString();
        if (f->fieldKind() == fkData && TextField(*f) && !value.isEmpty() && text.startsWith(value))
            return true;
    }
    return false;
}

// Stored rows of the table whose field holds the text as the field keeps it.
int StoredHolding(const Table& t, const QString& field, const QString& text)
{
    Table stored(t.databaseName(), t.tableName());
    stored.open();
    const QString held = AsHeld(*stored.fieldByName(field), text);
    int n = 0;
    for (stored.first(); !stored.eof(); stored.next())
        n += stored.fieldByName(field)->asString() == held;
    return n;
}

// A record begun in the window: its table and what tells its rows stored so far.
struct Begun {
    QPointer<Table> table;
    QString text;
    std::function<int()> stored;
    QPointer<QToolButton> post = {}; // where the window has no F10
};

// The post button of a navigator on the table.
QToolButton* PostButtonOf(QWidget* window, const Table* t)
{
    for (DbNavigator* nav : window->findChildren<DbNavigator*>()) {
        if (nav->isVisible() && nav->dataSource() && nav->dataSource()->dataSet() == t)
            return nav->button(DbNavigator::Post);
    }
    return nullptr;
}

// "+" and a text typed into the new record.
std::optional<Begun> BeginNew(QWidget* w)
{
    DbNavigator* nav = InsertingNavigator(w);
    if (!nav)
        return std::nullopt;
    Table* t = nav->dataSource()->dataSet();
    QApplication::setActiveWindow(w);
    Click(nav->button(DbNavigator::Insert));
    if (!EditingRow(t) || !TypeIntoNew(w, t))
        return std::nullopt;
    return Begun{t, QStringLiteral("Voll"), [t = QPointer<Table>(t)] { return t ? StoredRows(*t) : -1; },
        nav->button(DbNavigator::Post)};
}

// The text typed over a field of a stored record.
const QString kChanged = QStringLiteral("Platz");

// A stored record of the window with the text typed over its field.
Begun Changed(QWidget* w, Table* t, const QString& field)
{
    return Begun{t, kChanged,
        [t = QPointer<Table>(t), field] { return t ? StoredHolding(*t, field, kChanged) : -1; },
        PostButtonOf(w, t)};
}

// The text typed over the first text field of a stored record.
std::optional<Begun> BeginChange(QWidget* w)
{
    for (DbEdit* edit : w->findChildren<DbEdit*>()) {
        Field* f = edit->field();
        Table* t = f ? f->dataSet() : nullptr;
        if (!t || !t->isActive() || t->isEmpty() || t->state() != dsBrowse || edit->isReadOnly()
            || !edit->isVisible() || !edit->isEnabled() || !TextField(*f))
            continue;
        QApplication::setActiveWindow(w);
        if (!TypeInto(edit, kChanged) || t->state() != dsEdit) {
            DropAllEdits();
            continue;
        }
        return Changed(w, t, f->fieldName());
    }
    // A window that shows its records in a grid only: the text typed into a cell of the current row.
    const QList<GridColumn> columns = WritableTextColumns(w);
    if (columns.isEmpty())
        return std::nullopt;
    DbGrid* grid = columns.first().grid;
    Table* t = grid->dataSource()->dataSet();
    if (!t || !t->isActive() || t->isEmpty() || t->state() != dsBrowse)
        return std::nullopt;
    if (!TypeIntoGridCell(w, kChanged) || grid->dataSource()->dataSet() != t)
        return std::nullopt;
    const Field* f = grid->columnField(grid->selectedIndex());
    if (!f || f->dataSet() != t)
        return std::nullopt;
    return Changed(w, t, f->fieldName());
}

// F10 on a drive with a little more room each time, until the record is stored: each refusal,
// whichever step of the write the drive filled up at, is one box and keeps the record as typed,
// with nothing of it stored.
void RetryWithMoreRoom(
    QWidget* w, const char* road, const std::optional<Begun>& begun, Sweep& sweep, ScopedMessageScript& boxes)
{
    QPointer<QWidget> window = w;
    if (!begun) {
        DropAllEdits();
        boxes->clear();
        return;
    }
    QPointer<Table> t = begun->table;
    const QString where
        = w->objectName() + QLatin1Char('/') + t->tableName() + QLatin1Char(' ') + QLatin1String(road);
    const int before = begun->stored();
    boxes->clear();
    int refused = 0;
    for (long long room = 0; room <= 1 << 20; room += 1024) {
        {
            const ScopedDriveRoom drive(room);
            Store(w, begun->post);
            QApplication::processEvents();
        }
        const QStringList told = boxes->texts();
        boxes->clear();
        if (!window || !t)
            break;
        if (told.isEmpty()) {
            if (EditingRow(t))
                sweep.wrong << where + QStringLiteral(" %1 bytes: F10 neither stored nor refused").arg(room);
            else if (begun->stored() != before + 1)
                sweep.wrong << where
                        + QStringLiteral(" %1 bytes: stored without a box, %2 rows, %3 before")
                              .arg(room)
                              .arg(begun->stored())
                              .arg(before);
            break;
        }
        // A rule of the window refused the record first (a heading to choose): not the drive's.
        if (refused == 0 && !told.first().contains(QStringLiteral("kein Platz")))
            break;
        ++refused;
        const QString step = where + QStringLiteral(" %1 bytes: ").arg(room);
        if (told.size() != 1 || !told.first().contains(QStringLiteral("kein Platz")))
            sweep.wrong << step + QStringLiteral("%1 boxes: ").arg(told.size()) + told.join(QLatin1Char('|'));
        if (!EditingRow(t) || !HoldsTyped(*t, begun->text)) {
            sweep.wrong << step + QStringLiteral("the record typed is gone");
            break;
        }
        if (begun->stored() != before) {
            sweep.wrong << step
                    + QStringLiteral("%1 rows stored, %2 before").arg(begun->stored()).arg(before);
            break;
        }
    }
    if (refused > 0)
        ++sweep.records;
    sweep.told << where + QStringLiteral(": %1 refusals").arg(refused);
    DropAllEdits();
    boxes->clear();
}

// The program started on the faulty disk and logged in, with its first rows; the visit runs over
// its windows. What it told is printed; the test fails on anything wrong and on fewer records
// than `least`.
void RunSweep(const char* counted, int least, const std::function<void(Sweep&, ScopedMessageScript&)>& visit)
{
    InstallFaultyDisk();
    ScopedMessageScript boxes;
    Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        visit(sweep, boxes);
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.records << ' ' << counted << ":\n"
              << sweep.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(sweep.records, least);
}

} // namespace leaving

using LeaveOnFullDiskSweep = FreshProgramFolder;

TEST_F(LeaveOnFullDiskSweep, ANewRecordRefusedByAFullDriveIsLeftByCancelEscAndX)
{
    leaving::RunSweep("new records left", 20, [](leaving::Sweep& sweep, ScopedMessageScript& boxes) {
        for (const auto& [leave, leaveName] : leaving::kLeaves) {
            SweepStoringWindows([&, leave = leave, leaveName = leaveName](QWidget* w) {
                leaving::LeaveNewRecord(w, leave, QString::fromUtf8(leaveName), sweep, boxes);
            });
        }
    });
}

// Every window of the menus that stores data: a stored record changed and a new one, on a drive that
// fills up part way through the write.
TEST_F(LeaveOnFullDiskSweep, ARecordRefusedPartWayThroughItsWriteStaysTyped)
{
    leaving::RunSweep("records refused", 40, [](leaving::Sweep& sweep, ScopedMessageScript& boxes) {
        SweepStoringWindows([&](QWidget* w) {
            leaving::RetryWithMoreRoom(w, "changed", leaving::BeginChange(w), sweep, boxes);
            leaving::RetryWithMoreRoom(w, "new", leaving::BeginNew(w), sweep, boxes);
        });
    });
}
