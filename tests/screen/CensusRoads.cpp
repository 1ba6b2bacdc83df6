/*
 * Opens windows of the application, hands them to a look callback and closes them again.
 * WithMenuWindows does this for a menu item and LookAtWindowOf for an arbitrary call: both note
 * the windows shown beforehand and treat any other one as new. A 20 ms timer serves a modal window
 * from inside its own event loop, where the opening call is still blocked; windows left shown are
 * served after that call returns. ByMenu, FromMenuWindow and OnPage only build closures, so
 * nothing opens until one is called with a look.
 */
#include "CensusRoads.h"

#include "MenuSweep.h"
#include "shell/main/Tulomain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

void Close(QWidget& w)
{
    // Rejecting ends a dialog's running exec() with the Rejected result, so the blocked opener can
    // go on.
    if (auto* dialog = qobject_cast<QDialog*>(&w))
        dialog->reject();
    else
        w.close();
}

QAction* MenuItem(const char* item)
{
    auto* action = F_TuloMain ? F_TuloMain->findChild<QAction*>(QLatin1String(item)) : nullptr;
    if (!action)
        ADD_FAILURE() << "no menu item " << item;
    return action;
}

// Opens the window of the menu item, runs `inside` with the windows it showed (a modal one inside its
// own loop), then closes them again.
void WithMenuWindows(const char* item, const std::function<void(const std::vector<QWidget*>& shown)>& inside)
{
    QAction* action = MenuItem(item);
    if (!action)
        return;
    const std::set<QWidget*> before = ShownWindows();
    bool done = false;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (done || !w || before.count(w))
            return;
        done = true;
        inside({w});
        Close(*w);
    });
    modal.start(20);
    action->trigger();
    modal.stop();
    QApplication::processEvents();
    std::vector<QWidget*> shown;
    for (QWidget* w : ShownWindows())
        if (!before.count(w))
            shown.push_back(w);
    // `inside` runs once at most: in the modal loop above, or here with all new windows, possibly
    // none.
    if (!done)
        inside(shown);
    // Asked afresh instead of walking `shown`, because `inside` may have closed some of those
    // windows or opened others.
    for (QWidget* w : ShownWindows())
        if (!before.count(w))
            Close(*w);
    QApplication::processEvents();
}

} // namespace

CensusOpen ByMenu(const char* item)
{
    // Only the pointer is captured, so the name must outlive the closure, as a string literal
    // does.
    return [item](const CensusLook& look) {
        QAction* action = MenuItem(item);
        if (!action)
            return;
        const Opened opened = OpenAndCheck(action, [&look](QWidget& w) {
            look(w);
            return QStringList();
        });
        EXPECT_TRUE(opened.faults.isEmpty()) << opened.faults.join(QLatin1Char('\n')).toStdString();
    };
}

CensusOpen FromMenuWindow(const char* item, std::function<void()> open)
{
    return [item, open](const CensusLook& look) {
        // LookAtWindowOf takes its snapshot with the item's window already shown, so that window
        // does not count as new.
        WithMenuWindows(item, [&](const std::vector<QWidget*>&) { LookAtWindowOf(open, look); });
    };
}

CensusOpen OnPage(const char* item, const QString& page)
{
    return [item, page](const CensusLook& look) {
        WithMenuWindows(item, [&](const std::vector<QWidget*>& shown) {
            for (QWidget* w : shown)
                if (TurnToPage(*w, page))
                    look(*w);
        });
    };
}

void LookAtWindowOf(const std::function<void()>& open, const CensusLook& look)
{
    const std::set<QWidget*> before = ShownWindows();
    bool looked = false;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || before.count(w))
            return;
        // A further modal window is closed without a look; otherwise open() would stay blocked in
        // its loop.
        if (!looked) {
            looked = true;
            look(*w);
        }
        Close(*w);
    });
    modal.start(20);
    open();
    modal.stop();
    QApplication::processEvents();
    for (QWidget* w : ShownWindows()) {
        if (before.count(w))
            continue;
        if (!looked) {
            looked = true;
            look(*w);
        }
        Close(*w);
    }
    QApplication::processEvents();
}

void LookAtShown(QWidget& window, const CensusLook& look)
{
    window.show();
    QApplication::processEvents();
    look(window);
    Close(window);
    QApplication::processEvents();
}

// Turns the window's page control to the page of this title ('&' aside); false when it has none.
bool TurnToPage(QWidget& window, const QString& page)
{
    bool turned = false;
    // Nested page controls are searched too. A tab "&Umsatz" matches "Umsatz", so `page` must be
    // given without '&'.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == page) {
                tabs->setCurrentIndex(i);
                turned = true;
            }
    QApplication::processEvents();
    return turned;
}
