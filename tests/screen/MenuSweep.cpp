#include "MenuSweep.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "shell/main/Tulomain.h"
#include "support/LoopIdle.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVariantMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace
{

void CloseWindow(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// Esc in the focused control closes the window as its close button does; a window that first
// ends a step of its own (an edit, a run it cancels) closes at a later Esc. Presses one Esc once
// the program has handled the one before; false once the window has had its presses and is still
// open, a fault, and then it is closed by its frame.
bool PressEscape(QWidget* w, int& presses, QStringList& faults)
{
    QWidget* focus = QApplication::focusWidget();
    const QString where = focus ? focus->objectName() + QLatin1Char('/') + focus->metaObject()->className()
                                : QStringLiteral("-");
    if (++presses > 10) {
        faults << w->objectName() + QStringLiteral(": Esc in %1 leaves it open").arg(where);
        CloseWindow(w);
        return false;
    }
    QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    return true;
}

void CollectItems(QMenu* menu, QList<QAction*>& items)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            CollectItems(a->menu(), items);
        else if (!a->objectName().isEmpty())
            items << a;
    }
}

const char* const kNotTriggered[] = {"Demoinstallation1", "MandantenAuswahl1", "Mandantenauswahl2",
    "Mandantenauswahl3", "Mandantenauswahl4", "Programmbeenden1"};

// "Es existieren bereits Adresseneinträge!"
const char* const kAnsweredYes[] = {"Adressendatenbankkonvertieren1"};

bool Named(const QAction& item, const char* name)
{
    return item.objectName() == QLatin1String(name);
}

} // namespace

Opened OpenAndCheck(QAction* item, const WindowCheck& check)
{
    Opened opened;
    const std::set<QWidget*> before = ShownWindows();
    std::set<QWidget*> seen;
    auto look = [&](QWidget* w) {
        if (!seen.insert(w).second)
            return;
        opened.windows << w->objectName();
        for (const QString& fault : check(*w))
            opened.faults << w->objectName() + QStringLiteral(": ") + fault;
    };
    // A modal window is looked at and pressed Esc in a tick of its own loop once that waits for
    // input: a window that runs its work (an import, a generation) shows its progress by events
    // handled inside the run, and is only looked at once the run has ended.
    QHash<QWidget*, int> presses;
    LoopWaiting loop;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !loop.waiting())
            return;
        loop.clear();
        const QPointer<QWidget> window = w;
        look(w);
        // The look may have closed it.
        if (window && window->isVisible())
            PressEscape(w, presses[w], opened.faults);
        loop.clear();
    });
    modal.start(20);
    item->trigger();
    modal.stop();
    QApplication::processEvents();
    for (QWidget* w : ShownWindows()) {
        if (before.count(w))
            continue;
        look(w);
        QPointer<QWidget> window = w;
        while (window && window->isVisible() && PressEscape(window, presses[w], opened.faults))
            RunUntilIdle();
    }
    QApplication::processEvents();
    return opened;
}

QList<QAction*> SweptMenuItems()
{
    QList<QAction*> items;
    for (QAction* a : F_TuloMain->menuBar()->actions())
        if (a->menu())
            CollectItems(a->menu(), items);
    items.removeIf([](const QAction* item) {
        return !item->isEnabled()
            || std::any_of(std::begin(kNotTriggered), std::end(kNotTriggered),
                [item](const char* name) { return Named(*item, name); });
    });
    return items;
}

bool AnsweredYes(const QAction& item)
{
    return std::any_of(std::begin(kAnsweredYes), std::end(kAnsweredYes),
        [&item](const char* name) { return Named(item, name); });
}

std::set<QWidget*> ShownWindows()
{
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            shown.insert(w);
    }
    return shown;
}

void AddRows(const std::vector<std::pair<const char*, QVariantMap>>& rows)
{
    for (const auto& [table, values] : rows) {
        Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }
}

void AddFirstRows()
{
    AddRows({
        {"Kunden.DB", {{"K_ID", 1}, {"K_Nr", 1001}, {"K_Match", "ANTON"}}},
        {"OpKopf.DB",
            {{"R_ID", 1}, {"R_Nr", "2024-0001"}, {"R_KundenNr", 1001},
                {"R_KMatch", "HAUSVERWALTUNG MÜLLER-LÜDENSCHEIDT & SÖH"}, {"R_Brutto", 123456.78}}},
        {"OERkopf.DB", {{"R_ID", 1}, {"R_Nr", 1}, {"R_KundenNr", 1}, {"R_Brutto", 238.0}}},
    });
}

Seen ColumnSeen(const QWidget& window, const QString& title)
{
    Seen seen = Seen::Missing;
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        const auto* table = qobject_cast<const QTableView*>(view);
        const auto* tree = qobject_cast<const QTreeView*>(view);
        const QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        if (!header || !view->isVisible() || !header->model())
            continue;
        for (int l = 0; l < header->count(); ++l) {
            if (header->isSectionHidden(l)
                || header->model()->headerData(l, Qt::Horizontal).toString().remove(QLatin1Char('&'))
                    != title)
                continue;
            const int left = header->sectionViewportPosition(l);
            const int right = left + header->sectionSize(l);
            // Inside the grid's view, and the grid inside the window (a grid wider than its
            // window is cut by the window's edge).
            if (left >= 0 && header->sectionSize(l) > 0 && right <= view->viewport()->width()
                && view->viewport()->mapTo(&window, QPoint(right, 0)).x() <= window.width())
                return Seen::Inside;
            seen = Seen::Outside;
        }
    }
    return seen;
}

void Login(QWidget* dialog)
{
    dialog->findChild<QLineEdit*>("edUserName")->setText("Chef");
    dialog->findChild<QLineEdit*>("edPassword")->setText("geheim");
    dialog->findChild<QAbstractButton*>("btnOk")->click();
}

const QStringList& DataStoringItems()
{
    static const QStringList items = {"Adressen1", "Artikel1", "Fremdleistungen1", "Kunden3", "Leistungen",
        "Lieferanten1", "Mitarbeiter1", "Notdienste", "Objekte1", "sbtnSchluessel", "Touren1", "Termine1",
        "Zeiterfassung1", "Banken1", "Zahlungsintervalle1", "Firmendaten1", "KopfFusstexte1", "Kostenarten1",
        "Krankenkassen1", "Mengeneinheiten1", "MwstSaetze", "Rechnungstermine1", "Zahlungsarten1",
        "Zahlungsbedingungen1", "Zeitarten1", "Angebote2", "Auftrge2", "Rechnungen1", "Gutschriften1",
        "Lieferscheine1", "Rechnungsvorlagen1", "Wareneingang", "OffeneAusgangsrechnungen1", "OPER1"};
    return items;
}

namespace
{

QAction* FindItem(QMenu* menu, const QString& name)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name)
            return a;
        if (a->menu())
            if (QAction* found = FindItem(a->menu(), name))
                return found;
    }
    return nullptr;
}

} // namespace

QAction* MainMenuItem(const QString& name)
{
    for (QAction* a : F_TuloMain->menuBar()->actions())
        if (a->menu())
            if (QAction* found = FindItem(a->menu(), name))
                return found;
    return nullptr;
}

void SweepItemWindows(QAction* item, const std::function<void(QWidget* window)>& perWindow)
{
    SweepOpenedWindows([item] { item->trigger(); }, perWindow);
}

void SweepOpenedWindows(
    const std::function<void()>& open, const std::function<void(QWidget* window)>& perWindow)
{
    const std::set<QWidget*> before = ShownWindows();
    std::set<QWidget*> swept;
    // A window that runs its own loop is swept inside it, the others after the trigger.
    auto sweepNew = [&] {
        for (QWidget* w : ShownWindows()) {
            if (before.count(w) || w->objectName() == QLatin1String("ScriptedMessageBox")
                || !swept.insert(w).second)
                continue;
            QPointer<QWidget> window = w;
            QApplication::setActiveWindow(w);
            perWindow(w);
            // Gone for good: a window kept over the program's end would follow the data module of
            // the next start.
            if (window) {
                window->close();
                // A window that refuses to close (the fault a sweep finds) must not hold the rest.
                if (window && window->isVisible())
                    window->hide();
                window->deleteLater();
            }
            QApplication::processEvents();
        }
    };
    // Inside its loop once that waits for input: the window has been built and shown, however long
    // that took.
    LoopWaiting loop;
    QTimer inside;
    QObject::connect(&inside, &QTimer::timeout, [&] {
        if (!loop.waiting() || !QApplication::activeModalWidget())
            return;
        loop.clear();
        sweepNew();
        loop.clear();
    });
    inside.start(20);
    open();
    inside.stop();
    QApplication::processEvents();
    sweepNew();
}

void SweepStoringWindows(const std::function<void(QWidget* window)>& perWindow)
{
    for (const QString& name : DataStoringItems()) {
        SCOPED_TRACE(name.toStdString());
        QAction* item = MainMenuItem(name);
        EXPECT_NE(item, nullptr);
        if (!item)
            continue;
        SweepItemWindows(item, [&perWindow](QWidget* w) {
            if (auto* add = w->findChild<QPushButton*>(QStringLiteral("btnNeu")); add && add->isEnabled())
                SweepOpenedWindows([add] { add->click(); }, perWindow);
            perWindow(w);
        });
    }
}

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
