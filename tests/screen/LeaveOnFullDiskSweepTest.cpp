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
        if (StoresByF10(w)) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : w, Qt::Key_F10);
        } else {
            Click(nav->button(DbNavigator::Post));
        }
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

} // namespace leaving

using LeaveOnFullDiskSweep = FreshProgramFolder;

TEST_F(LeaveOnFullDiskSweep, ANewRecordRefusedByAFullDriveIsLeftByCancelEscAndX)
{
    InstallFaultyDisk();
    ScopedMessageScript boxes;
    leaving::Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        for (const auto& [leave, leaveName] : leaving::kLeaves) {
            SweepStoringWindows([&, leave = leave, leaveName = leaveName](QWidget* w) {
                leaving::LeaveNewRecord(w, leave, QString::fromUtf8(leaveName), sweep, boxes);
            });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.records << " new records left:\n"
              << sweep.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(sweep.records, 20);
}
