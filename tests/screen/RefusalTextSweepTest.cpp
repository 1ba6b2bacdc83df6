// Every window of the menus that stores data: a typed record stored by F10 (by the window's X
// where it has no F10) while the client's database is busy at another workstation, its drive full,
// its folder read-only, its share gone, after the session was lost, and with the number of another
// record. Each refusal is told once, as what it is, in plain German: no path, no file, table or
// field name, no English word of the engine.
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PlainGermanText.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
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

// Stores what the window holds: by F10 where it has it, else by its X.
void Store(QWidget* window, bool byF10)
{
    if (byF10) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_F10);
    } else {
        window->close();
    }
    QApplication::processEvents();
}

// What one refusal showed: one box, telling what `told` matches, in plain German.
void CheckTold(const QString& where, const QStringList& texts, const QRegularExpression& told, Sweep& sweep)
{
    ++sweep.refusals;
    if (texts.size() != 1)
        sweep.wrong << where + QStringLiteral(": %1 boxes: ").arg(texts.size())
                + texts.join(QLatin1Char('|'));
    else if (!told.match(texts.first()).hasMatch())
        sweep.wrong << where + QStringLiteral(" not told as such: ") + texts.first();
    for (const QString& text : texts) {
        sweep.told << where + QStringLiteral(": ") + text;
        if (const QString part = UnplainPart(text); !part.isEmpty())
            sweep.wrong << where + QStringLiteral(" names \"") + part + QStringLiteral("\": ") + text;
    }
}

// The typed value left in the focused field and every row in edit are dropped.
void DropTyped()
{
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()); line && line->isModified())
        QTest::keyClick(line, Qt::Key_Escape);
    DropAllEdits();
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
            Store(window, byF10);
        }
        CheckTold(where, boxes->texts(),
            QRegularExpression(QRegularExpression::escape(QString::fromUtf8(r.told))), sweep);
        DropTyped();
        if (r.fault == DiskFault::None) {
            SessionRegistry::instance().stop();
            SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
        }
        boxes->clear();
    }
}

// The table whose own number the window lets the worker type, with that number's field.
std::pair<Table*, QString> NumberedTable(QWidget* window)
{
    if (DbEdit* edit = EditOf(window, nullptr, OwnNumberField))
        return {edit->field()->dataSet(), edit->field()->fieldName()};
    for (DbGrid* grid : window->findChildren<DbGrid*>()) {
        if (!grid->isVisible() || grid->isReadOnly() || !grid->dataSource())
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const Field* f = grid->columnField(c);
            if (f && grid->column(c).visible && !grid->column(c).readOnly && OwnNumberField(*f))
                return {grid->dataSource()->dataSet(), f->fieldName()};
        }
    }
    return {nullptr, QString()};
}

// The number of the record shown, typed into a new record and stored: the window tells, once, that
// the number is taken, in its own words.
void StoreTakenNumber(QWidget* w, Sweep& sweep, ScopedMessageScript& boxes)
{
    QPointer<QWidget> window = w;
    if (!window || !window->isVisible())
        return;
    QApplication::setActiveWindow(window);
    const auto [t, name] = NumberedTable(window);
    if (!t || !t->isActive() || t->isReadOnly() || t->isEmpty() || EditingRow(t))
        return;
    const QString taken = t->fieldByName(name)->asString();
    if (taken.isEmpty() || taken == QLatin1String("0") || !RunDbAction([t] { t->append(); })
        || !EditingRow(t))
        return;
    QString place;
    if (DbEdit* edit = EditOf(window, t, OwnNumberField); edit && TypeInto(edit, taken))
        place = edit->objectName();
    else if (const std::optional<TypedValue> cell = TypeIntoGridCell(window, taken, OwnNumberField))
        place = cell->label;
    if (place.isEmpty()) {
        DropAllEdits();
        return;
    }
    const bool byF10 = StoresByF10(window);
    const QString where = window->objectName() + QLatin1Char('/') + place + QStringLiteral(" taken number")
        + (byF10 ? QStringLiteral(" F10") : QStringLiteral(" X"));
    boxes->clear();
    Store(window, byF10);
    CheckTold(
        where, boxes->texts(), QRegularExpression(QStringLiteral("vergeben|vorhanden|unzulässig")), sweep);
    DropTyped();
    boxes->clear();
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
        // A stored record whose number a new one can be given.
        AddRows({{"Adress.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_Match", "BERTA"}}},
            {"Liefrnt.DB", {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "CÄSAR"}}},
            {"Notdnst.DB", {{"ND_ID", 1}, {"ND_Nr", 1}, {"ND_Match", "DORA"}}},
            {"Objekte.DB", {{"O_ID", 1}, {"O_Nr", 1}, {"O_Aktiv", true}, {"O_Match", "EMIL"}}},
            {"Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "FRIEDA"}}},
            {"Taetig.DB", {{"T_ID", 1}, {"T_Nr", 1}, {"T_Match", "GLASREINIGUNG"}}},
            {"Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Beschreibung", "Nord"}}}});
        SweepStoringWindows([&](QWidget* w) {
            // The lost session closes the window: the taken number first.
            refusals::StoreTakenNumber(w, sweep, boxes);
            refusals::StoreRefused(w, sweep, boxes);
        });
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.windows << " windows, " << sweep.refusals << " refusals:\n"
              << sweep.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(sweep.wrong.isEmpty()) << sweep.wrong.join(QLatin1Char('\n')).toStdString();
}
