/*
 * Empties the Locks and Sessions tables through a separate SQLite connection, leaving the file and
 * its tables in place.
 */
#include "support/DroppedSessions.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

void DropAllSessions(const QString& netDir)
{
    sqlite3* store = nullptr;
    ASSERT_EQ(
        sqlite3_open(QDir(netDir).filePath(QStringLiteral("Sessions.sqlite")).toUtf8().constData(), &store),
        SQLITE_OK);
    // EXPECT rather than ASSERT, so that a failed delete still reaches the close.
    EXPECT_EQ(
        sqlite3_exec(store, "DELETE FROM Locks; DELETE FROM Sessions", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(store);
}
