// Every window of the menus that stores data: a value typed into each kind of control it has (a
// text field, a number field left with the cursor in it, a memo, a grid's cell), then the lock
// store is emptied (F10) or deleted (the window's X). The window shows exactly one box, which
// tells to start anew and names each typed value by the label or column title on screen, and it
// closes. A grid cell typed over, its first value in the row, is named once, as the cell holds it.
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/ControlLabel.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/DroppedSessions.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PlainGermanText.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace lostsession
{

struct Sweep {
    int windows = 0;
    int controls = 0;
    QStringList wrong;
    QStringList swept;
};

// Into the edits of one table: a text, a memo, then a number, where the cursor stays.
QList<TypedValue> TypeIntoEdits(QWidget* window, Sweep& sweep)
{
    QList<TypedValue> typed;
    DbEdit* text = EditOf(window, nullptr, TextField);
    if (!text)
        return typed;
    Table* t = text->field()->dataSet();
    if (!RowToTypeInto(t))
        return typed;
    QApplication::processEvents();
    if (!TypeInto(text, QStringLiteral("Verloren Eins")))
        return typed;
    // Named as its field holds it: a short field keeps the first letters.
    typed << TypedValue{ControlLabel(text), AsHeld(*text->field(), text->text())};
    if (DbMemo* memo = MemoOf(window, t);
        memo && TypeInto(memo, QStringLiteral("Fenster innen und außen putzen"))) {
        typed << TypedValue{ControlLabel(memo), QStringLiteral("Fenster innen und außen putzen")};
    }
    if (DbEdit* number = EditOf(window, t, NumberField); number && TypeInto(number, QStringLiteral("777")))
        typed << TypedValue{ControlLabel(number), QStringLiteral("777")};
    sweep.controls += int(typed.size());
    return typed;
}

// The program started anew after the loss: a session of its own again.
void StartAnew()
{
    SessionRegistry::instance().stop();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
}

// Types into the window, loses the session and leaves by F10 or X; what the boxes say is checked.
// Typed over: a grid's cell written into its row and typed over, the cell still open, which the
// box names only as the cell holds it.
void LoseWhatWasTyped(QWidget* w, bool byF10, bool typedOver, Sweep& sweep, ScopedMessageScript& boxes)
{
    QPointer<QWidget> window = w;
    const QString overwritten = QStringLiteral("Verloren Drei");
    const QString name = w->objectName() + (byF10 ? QStringLiteral(" F10") : QStringLiteral(" X"))
        + (typedOver ? QStringLiteral(" typed over") : QString());
    QList<TypedValue> typed;
    if (typedOver) {
        if (const std::optional<TypedValue> cell
            = TypeOverInGridCell(w, overwritten, QStringLiteral("Verloren Zwei"))) {
            typed << *cell;
            ++sweep.controls;
        }
    } else {
        typed = TypeIntoEdits(w, sweep);
    }
    if (typed.isEmpty() && !typedOver) {
        if (const std::optional<TypedValue> cell = TypeIntoGridCell(w, QStringLiteral("Verloren Zwei"))) {
            typed << *cell;
            ++sweep.controls;
        }
    }
    if (typed.isEmpty())
        return;
    ++sweep.windows;
    QStringList expected;
    QStringList others;
    for (const TypedValue& t : typed) {
        expected << QStringLiteral("%1 „%2").arg(t.label, t.text);
        others << (t.otherLabel.isEmpty() ? QString() : QStringLiteral("%1 „%2").arg(t.otherLabel, t.text));
    }
    sweep.swept << name + QStringLiteral(": ") + expected.join(QStringLiteral(", "));
    boxes->clear();
    if (byF10) {
        DropAllSessions(NetdirPath);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w, Qt::Key_F10);
    } else {
        QFile::remove(QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite")));
        w->close();
    }
    QApplication::processEvents();
    QApplication::processEvents();
    const QStringList texts = boxes->texts();
    if (texts.size() != 1) {
        sweep.wrong << name + QStringLiteral(": ") + QString::number(texts.size())
                + QStringLiteral(" boxes: ") + texts.join(QLatin1Char('|'));
    } else {
        const QString& box = texts.first();
        if (!box.contains(QStringLiteral("neu starten")))
            sweep.wrong << name + QStringLiteral(" does not tell to start anew: ") + box;
        for (int i = 0; i < expected.size(); ++i)
            if (!box.contains(expected[i]) && (others[i].isEmpty() || !box.contains(others[i])))
                sweep.wrong << name + QStringLiteral(" does not name ") + expected[i] + QStringLiteral(": ")
                        + box;
        if (typedOver && box.contains(overwritten))
            sweep.wrong << name + QStringLiteral(" names what was typed over: ") + box;
        if (const QString part = UnplainPart(box); !part.isEmpty())
            sweep.wrong << name + QStringLiteral(" names \"") + part + QStringLiteral("\": ") + box;
        // The window's name, and a number only where it has one, before the colon.
        if (box.contains(QStringLiteral(" :")))
            sweep.wrong << name + QStringLiteral(" has a blank before a colon: ") + box;
    }
    if (window && window->isVisible())
        sweep.wrong << name + QStringLiteral(" stays open");
    // Whatever is left goes without a trace before the program starts anew.
    DropAllEdits();
    StartAnew();
    boxes->clear();
}

} // namespace lostsession

using LostSessionSweep = FreshProgramFolder;

TEST_F(LostSessionSweep, EveryWindowNamesWhatWasTypedInOneBoxAtF10AndAtItsX)
{
    ScopedMessageScript boxes;
    lostsession::Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        const struct {
            bool byF10, typedOver;
        } passes[] = {{true, false}, {false, false}, {true, true}, {false, true}};
        for (const auto& [byF10, typedOver] : passes) {
            SweepStoringWindows(
                [&](QWidget* w) { lostsession::LoseWhatWasTyped(w, byF10, typedOver, sweep, boxes); });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.windows << " windows, " << sweep.controls << " controls swept:\n"
              << sweep.swept.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(sweep.windows, 20);
}
