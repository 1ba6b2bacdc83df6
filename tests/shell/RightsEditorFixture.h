/*
 * Gives tests of the rights editor a real rights file in a temporary program folder, together with
 * helpers to change it, read it back and operate the grid. SetUp creates the file, loads it into
 * the global user list and logs the master in, in that order. The editor works on the globals
 * while the checks decode the file itself, so a difference between memory and disk becomes
 * visible. One helper uses this on purpose to play a second workstation.
 */
#pragma once

#include "core/ProgramFolderFixture.h"
#include "core/startup/Rights.h"
#include "core/startup/RightsInit.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

// A program folder with a fresh rights file: the master "Chef" (every right) is logged in.
// Users and groups are added through the rights services, as another session would.
class RightsEditorTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Set before the rights file is created, since that already stores the master's password.
        // TearDown sets it to 0 for the tests that follow.
        SetPasswordCostForTests(10);
        UserList.clear();
        QString message;
        ASSERT_TRUE(InitRightsFile(ProgramFolder, "Chef", "geheim1", &message)) << message.toStdString();
        ASSERT_TRUE(LoadRightsFile());
        ASSERT_TRUE(SetCurrentUser("Chef"));
    }
    void TearDown() override
    {
        UserList.clear();
        CurrentUser = TUserRecord();
        SetPasswordCostForTests(0);
        ProgramFolderTest::TearDown();
    }

    using Rights = std::initializer_list<std::pair<int, quint8>>;

    // Builds a record in memory only. The pairs hold a function number and its right bits;
    // functions not named keep the record's defaults.
    static TUserRecord record(const QString& name, Rights rights, quint32 groups = 0)
    {
        TUserRecord r;
        r.name = name;
        r.groups = groups;
        for (const auto& [function, bits] : rights)
            r.rights[function] = bits;
        return r;
    }
    static void addUser(const QString& name, char level, Rights rights = {}, quint32 groups = 0)
    {
        TUserRecord user = record(name, rights);
        SetRecordPassword(user, QStringLiteral("passwort"));
        ASSERT_TRUE(AddUser(user, level));
        if (groups) {
            // The user is added without groups first. The stored record is then fetched back, so
            // that the update starts from what AddUser kept and changes nothing but the groups.
            ASSERT_TRUE(GetUserByName(name, user));
            user.groups = groups;
            ASSERT_TRUE(UpdateUserAndSave(user));
        }
    }
    static void addGroup(const QString& name, Rights rights) { ASSERT_TRUE(AddGroup(record(name, rights))); }

    // What the file holds now, read as another program would.
    static TUserRecord stored(const QString& name, bool group = false)
    {
        QFile file(RightsFileName());
        TUserList list;
        QString error;
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && DecodeRightsFile(file.readAll(), list, error));
        // Groups take up the first GroupSlotCount places and users the ones behind them, so a user
        // and a group of the same name are not mixed up. Case is ignored, and an unknown name
        // gives an empty record.
        for (int i = group ? 0 : GroupSlotCount; i < (group ? GroupSlotCount : list.size()); ++i) {
            if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return list[i];
        }
        return {};
    }

    // Another workstation changes the file behind the open editor.
    static void otherWorkstation(const std::function<void()>& change)
    {
        // The change needs the file's current state in the globals, as the services work on them.
        // Afterwards the old list and user are put back, so the editor still holds what it had
        // loaded while the file has moved on.
        const TUserList kept = UserList;
        const TUserRecord current = CurrentUser;
        ASSERT_TRUE(LoadRightsFile());
        change();
        UserList = kept;
        CurrentUser = current;
    }

    // A mouse click on a cell, as the user makes it.
    static void clickCell(QTableWidget* grid, int row, int column)
    {
        QTableWidgetItem* item = grid->item(row, column);
        ASSERT_NE(item, nullptr);
        // The cell's rectangle is relative to the visible part, so the cell has to be scrolled
        // into view before its centre is taken.
        grid->scrollToItem(item);
        const QPoint at = grid->visualItemRect(item).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        // Sent to the viewport, not the grid, because that is the widget on which an item view
        // receives its mouse events.
        QApplication::sendEvent(grid->viewport(), &press);
        QApplication::sendEvent(grid->viewport(), &release);
    }

    // The six cells of a function in a rights grid, "*" or "-".
    static QString rightsRow(const QTableWidget* grid, int function)
    {
        QString row;
        // Functions count from 1 and rows from 0, and column 0 is left out. A row with "*" in its
        // first two rights cells gives "**----".
        for (int c = 1; c <= 6; ++c)
            row += grid->item(function - 1, c)->text() == QLatin1String("*") ? QLatin1Char('*')
                                                                             : QLatin1Char('-');
        return row;
    }
};
