// Every window of the menus that stores data: a typed record stored by F10 (by the window's X
// where it has no F10) while the client's database is busy at another workstation, its drive full,
// its folder read-only, its share gone, and after the session was lost. Each refusal is told as
// what it is, in plain German: no path, no file, table or field name, no English word of the
// engine.
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PlainGermanText.h"
#include "support/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <utility>

namespace refusals
{

struct Refusal {
    const char* name;
    DiskFault fault;
    const char* told; // what the box says, in the worker's words
};

const Refusal kRefusals[] = {
    {"busy", DiskFault::Busy, "anderen Benutzer"},
    {"full disk", DiskFault::Full, "kein Platz"},
    {"read-only folder", DiskFault::ReadOnlyFolder, "schreibgeschützt"},
    {"share gone", DiskFault::Gone, "Die Datenbankdatei"},
    {"lost session", DiskFault::None, "neu starten"},
};

struct Sweep {
    int windows = 0;
    int refusals = 0;
    QStringList wrong;
    QStringList told;
};

// F10 where the window stores by it now.
bool StoresByF10(QWidget* window)
{
    const QKeySequence f10(Qt::Key_F10);
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcut() == f10)
            return true;
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == f10)
            return true;
    return false;
}

// Types a value into the window's first text field, else into a text cell of its grid; the place
// typed into, "" when the window has none.
QString TypeRefused(QWidget* window)
{
    if (DbEdit* edit = EditOf(window, nullptr, TextField)) {
        if (!RowToTypeInto(edit->field()->dataSet()) || !TypeInto(edit, QStringLiteral("Abgelehnt")))
            return {};
        return edit->objectName();
    }
    const std::optional<TypedValue> cell = TypeIntoGridCell(window, QStringLiteral("Abgelehnt"));
    return cell ? cell->label : QString();
}

// Types a value into the window and stores it by F10 (or, where the window has no F10, by its X)
// under each refusal.
void StoreRefused(QWidget* w, Sweep& sweep, ScopedMessageScript& boxes)
{
    QPointer<QWidget> window = w;
    bool counted = false;
    for (const Refusal& r : kRefusals) {
        if (!window || !window->isVisible())
            break;
        QApplication::setActiveWindow(window);
        const QString place = TypeRefused(window);
        if (place.isEmpty())
            break;
        if (!std::exchange(counted, true))
            ++sweep.windows;
        const bool byF10 = StoresByF10(window);
        const QString where = window->objectName() + QLatin1Char('/') + place + QLatin1Char(' ')
            + QLatin1String(r.name) + (byF10 ? QStringLiteral(" F10") : QStringLiteral(" X"));
        boxes->clear();
        {
            const ScopedDiskFault fault(r.fault);
            // Another workstation's write is not waited for here: the refusal is the same after 10 s.
            std::optional<WithoutOtherWorkstationWait> noWait;
            if (r.fault == DiskFault::Busy)
                noWait.emplace();
            if (r.fault == DiskFault::None)
                DropAllSessions(NetdirPath);
            if (byF10) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : window.data(), Qt::Key_F10);
            } else {
                window->close();
            }
            QApplication::processEvents();
        }
        ++sweep.refusals;
        const QStringList texts = boxes->texts();
        if (texts.isEmpty())
            sweep.wrong << where + QStringLiteral(": no box");
        else if (!texts.first().contains(QString::fromUtf8(r.told)))
            sweep.wrong << where + QStringLiteral(" not told as such: ") + texts.first();
        for (const QString& text : texts) {
            sweep.told << where + QStringLiteral(": ") + text;
            if (const QString part = UnplainPart(text); !part.isEmpty())
                sweep.wrong << where + QStringLiteral(" names \"") + part + QStringLiteral("\": ") + text;
        }
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()); line && line->isModified())
            QTest::keyClick(line, Qt::Key_Escape);
        DropAllEdits();
        if (r.fault == DiskFault::None) {
            SessionRegistry::instance().stop();
            SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
        }
        boxes->clear();
    }
}

} // namespace refusals

using RefusalTextSweep = FreshProgramFolder;

TEST_F(RefusalTextSweep, EveryRefusalOfATypedRecordIsToldInPlainGerman)
{
    InstallFaultyDisk();
    ScopedMessageScript boxes;
    refusals::Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        // A cost type to type into: a new one needs its heading first.
        AddRows({{"Kostart.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Material"}}}});
        for (const QString& name : DataStoringItems()) {
            SCOPED_TRACE(name.toStdString());
            QAction* item = MainMenuItem(name);
            EXPECT_NE(item, nullptr);
            if (!item)
                continue;
            const auto store = [&](QWidget* w) { refusals::StoreRefused(w, sweep, boxes); };
            SweepItemWindows(item, [&](QWidget* w) {
                // A list's new document in its editor, then the list itself.
                if (auto* add = w->findChild<QPushButton*>(QStringLiteral("btnNeu")); add && add->isEnabled())
                    SweepOpenedWindows([add] { add->click(); }, store);
                store(w);
            });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.windows << " windows, " << sweep.refusals << " refusals:\n"
              << sweep.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
}
