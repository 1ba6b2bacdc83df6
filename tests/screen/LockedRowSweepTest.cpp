// Every window of the menus that stores data, while another workstation has the window's current
// row open in edit: a word typed into its first text field (a cell of its grid where it has none)
// faster than the program takes it is refused at its first key with the lock box, once; the keys
// queued behind it are dropped as a whole, so the control shows what it showed and the row is not
// in edit.
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/ControlRoads.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace lockedrow
{

struct Sweep {
    QStringList swept;
    QStringList wrong;
};

// The other workstation's session on the same network folder, in this process.
SessionRegistry::Options OtherWorkstation()
{
    SessionRegistry::Options o;
    o.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
    return o;
}

// The other workstation holds the current row of `t`, and the word is queued at the window whose
// control has the keyboard: one lock box, the control shows what it showed, the row is not in edit.
void TypeTheWord(QWidget* window, const QString& name, Table* t, const std::function<QString()>& shown,
    LockManager& other, Sweep& sweep, ScopedMessageScript& boxes)
{
    const QString folder = Session::instance().resolveFolder(t->databaseName());
    const qint64 row = t->rowId();
    other.lockRecord(folder, t->tableName(), row);
    sweep.swept << name;
    const QString before = shown();
    boxes->clear();
    QueueWindowText(window->windowHandle(), QStringLiteral("Neumann"));
    if (!QTest::qWaitFor([] { return !WindowSystemInputQueued(); }, kLoopHangMs) || !RunUntilIdle())
        sweep.wrong << name + QStringLiteral(": the program hangs");
    const QStringList texts = boxes->texts();
    if (texts.size() != 1 || !texts.first().contains(QStringLiteral("gesperrt")))
        sweep.wrong << name + QStringLiteral(": ") + QString::number(texts.size())
                + QStringLiteral(" boxes: ") + texts.join(u'|');
    if (shown() != before)
        sweep.wrong << name + QStringLiteral(" shows \"") + shown() + QStringLiteral("\" for \"") + before
                + u'"';
    if (EditingRow(t))
        sweep.wrong << name + QStringLiteral(": the row is in edit");
    other.unlockRecord(folder, t->tableName(), row);
    DropAllEdits();
    boxes->clear();
}

// A stored row, not one being typed already.
bool StoredRow(const Table* t)
{
    return t->isActive() && !t->isEmpty() && !EditingRow(t) && t->rowId() >= 0;
}

// The window's first text field, else a text cell of its grids.
void TypeIntoLockedRow(QWidget* window, LockManager& other, Sweep& sweep, ScopedMessageScript& boxes)
{
    if (DbEdit* text = EditOf(window, nullptr, TextField)) {
        Table* t = text->field()->dataSet();
        // Where the table has no row, one typed and stored first, as far as it can be.
        if (t->isActive() && t->isEmpty() && RowToTypeInto(t) && TypeInto(text, QStringLiteral("Erster")))
            RunDbAction([t] { t->post(); });
        DropAllEdits();
        if (!StoredRow(t))
            return;
        QApplication::setActiveWindow(window);
        text->setFocus(Qt::TabFocusReason);
        TypeTheWord(
            window, window->objectName() + u' ' + text->objectName(), t, [text] { return text->text(); },
            other, sweep, boxes);
        return;
    }
    for (const auto& [grid, column] : WritableTextColumns(window)) {
        Table* t = grid->dataSource()->dataSet();
        if (!StoredRow(t))
            continue;
        QApplication::setActiveWindow(window);
        grid->setFocus(Qt::OtherFocusReason);
        grid->setSelectedIndex(column);
        QApplication::processEvents();
        const QModelIndex cell = grid->currentIndex();
        if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
            continue;
        TypeTheWord(
            window, window->objectName() + u' ' + grid->objectName(), t,
            [grid] { return grid->currentIndex().data().toString(); }, other, sweep, boxes);
        return;
    }
}

} // namespace lockedrow

using LockedRowSweep = FreshProgramFolder;

TEST_F(LockedRowSweep, AWordTypedIntoARowAnotherWorkstationEditsBringsOneBoxAndNothingOfIt)
{
    ScopedMessageScript boxes;
    lockedrow::Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        SessionRegistry other(lockedrow::OtherWorkstation());
        other.start(NetdirPath, QStringLiteral("Bernd"));
        LockManager otherLocks(other);
        for (const QString& name : DataStoringItems()) {
            SCOPED_TRACE(name.toStdString());
            QAction* item = MainMenuItem(name);
            EXPECT_NE(item, nullptr);
            if (item)
                SweepItemWindows(
                    item, [&](QWidget* w) { lockedrow::TypeIntoLockedRow(w, otherLocks, sweep, boxes); });
        }
        other.stop();
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.swept.size() << " windows swept:\n"
              << sweep.swept.join(u'\n').toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(u'\n').toStdString();
    EXPECT_GE(sweep.swept.size(), 10);
}
