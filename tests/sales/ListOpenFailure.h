#pragma once

#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/ModalScript.h"
#include "support/TwoSessions.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// A document list whose header or line table cannot be opened: the file is gone, or another
// workstation holds it exclusively.
enum class Unreadable { Missing, HeldByOther };

struct ListOpenCase {
    const char* name;
    void (*show)();
    Table* TDataModule1::*header;
    Table* TDataModule1::*lines;
    // Which of the two cannot be opened (kHeaderFails, kLinesFail), and why.
    bool linesUnreadable;
    Unreadable how;
    // How the box begins: the list's own words, the data module's, or the engine's message.
    const char* opening;
    // The failure is written to the log.
    bool logged;
};

// Which table of the case cannot be opened.
inline constexpr bool kHeaderFails = false;
inline constexpr bool kLinesFail = true;

inline const char* const kListOwnOpening
    = "Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: Tabelle ";
inline const char* const kEngineOpening = "Tabelle ";
// Another workstation's hold is told without the table's name.
inline const char* const kListOwnOpeningHeld
    = "Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: Die Daten ";
inline const char* const kEngineOpeningHeld = "Die Daten ";

inline void PrintTo(const ListOpenCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string ListOpenCaseName(const ::testing::TestParamInfo<ListOpenCase>& info)
{
    return info.param.name;
}

// Opens the list over the unreadable table: one German error box that names the table, the log
// line where the list writes one, no window, and the list's tables closed again.
inline void ExpectListStaysShut(const ListOpenCase& c, ScriptedMessageBackend& boxes)
{
    TDataModule1& dm = *DataModule1;
    Table* header = dm.*c.header;
    Table* lines = dm.*c.lines;
    ASSERT_FALSE(header->isActive());
    ASSERT_FALSE(lines->isActive());
    const QString table = (c.linesUnreadable ? lines : header)->tableName();
    std::unique_ptr<TwoSessions> sessions;
    if (c.how == Unreadable::Missing) {
        Session::instance().database(kTuloDB)->dropTable(table);
    } else {
        sessions = std::make_unique<TwoSessions>(NetdirPath);
        sessions->otherLocks.lockTable(MandantDataPath, table, true);
    }
    QString shown;
    ModalScript closeWhatOpens({[&shown](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    }});
    c.show();

    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    EXPECT_FALSE(header->isActive());
    EXPECT_FALSE(lines->isActive());
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.last().kind, MessageKind::Error);
    const QString text = boxes.last().text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.opening))) << text.toStdString();
    if (c.how == Unreadable::Missing) {
        EXPECT_TRUE(text.contains(table.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive))
            << text.toStdString();
    }
    EXPECT_TRUE(text.contains(
        c.how == Unreadable::Missing ? QStringLiteral("existiert nicht") : QStringLiteral("anna")))
        << text.toStdString();
    if (c.logged) {
        QFile log(SyslogFileName);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(table + QStringLiteral(": ERROR OPEN")));
    }
}
