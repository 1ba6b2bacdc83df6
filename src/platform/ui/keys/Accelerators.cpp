#include "platform/ui/keys/Accelerators.h"

#include "platform/ui/desktop/AppEventFilter.h"
#include "platform/ui/keys/PageFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace
{

// One owner of a letter in a window; rank orders them (field, page, button).
struct Target {
    int rank = 0;
    QLabel* label = nullptr;
    QTabBar* tabs = nullptr;
    int tab = -1;
    QAbstractButton* button = nullptr;
};

bool Shown(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled();
}

// A check box or a choice is a field of the record, not a command.
bool IsField(const QAbstractButton* button)
{
    return qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
}

QTabWidget* PagesOf(QTabBar* bar)
{
    return bar ? qobject_cast<QTabWidget*>(bar->parentWidget()) : nullptr;
}

// The owners of the letter, in the order a press of it reaches them.
std::vector<Target> TargetsOf(QWidget* window, const QKeySequence& key)
{
    std::vector<Target> found;
    // The window's tab order puts the fields of one rank in the order the user meets them.
    QWidget* w = window;
    for (int guard = 0; w && guard < 10000; ++guard) {
        if (auto* label = qobject_cast<QLabel*>(w);
            label && Shown(label) && Shown(label->buddy()) && QKeySequence::mnemonic(label->text()) == key)
            found.push_back({0, label});
        else if (auto* bar = qobject_cast<QTabBar*>(w); bar && Shown(bar)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i) && bar->isTabVisible(i)
                    && QKeySequence::mnemonic(bar->tabText(i)) == key)
                    found.push_back({1, nullptr, bar, i});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button && Shown(button) && button->shortcut() == key)
            found.push_back({IsField(button) ? 0 : 2, nullptr, nullptr, -1, button});
        w = w->nextInFocusChain();
        if (w == window)
            break;
    }
    // Labels without a place in the tab order (a buddy elsewhere) are still found.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!Shown(label) || !Shown(label->buddy()) || QKeySequence::mnemonic(label->text()) != key)
            continue;
        bool known = false;
        for (const Target& t : found)
            known = known || t.label == label;
        if (!known)
            found.push_back({0, label});
    }
    std::stable_sort(
        found.begin(), found.end(), [](const Target& a, const Target& b) { return a.rank < b.rank; });
    return found;
}

// Whether the keyboard stands where the target would put it.
bool Holds(const Target& t, const QWidget* focus)
{
    if (!focus)
        return false;
    if (t.label)
        return focus == t.label->buddy() || t.label->buddy()->isAncestorOf(focus);
    if (t.button)
        return focus == t.button;
    QTabWidget* pages = PagesOf(t.tabs);
    const QWidget* page = pages ? pages->widget(t.tab) : nullptr;
    return t.tabs->currentIndex() == t.tab && (focus == t.tabs || (page && page->isAncestorOf(focus)));
}

void ChoosePage(QTabBar* bar, int index)
{
    bar->setCurrentIndex(index);
    if (QTabWidget* pages = PagesOf(bar))
        FocusCurrentPage(pages);
}

void Reach(const Target& t)
{
    if (t.label)
        t.label->buddy()->setFocus(Qt::ShortcutFocusReason);
    else if (t.tabs)
        ChoosePage(t.tabs, t.tab);
    else
        // One of several with the letter: the button or box is shown, not pressed.
        t.button->setFocus(Qt::ShortcutFocusReason);
}

// The letter given twice: the first owner in order, or the one after the owner the keyboard is at.
bool ResolveTwice(QWidget* owner, const QKeySequence& key)
{
    QWidget* window = owner->window();
    const std::vector<Target> targets = TargetsOf(window, key);
    if (targets.size() < 2)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    std::size_t next = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (Holds(targets[i], focus))
            next = (i + 1) % targets.size();
    Reach(targets[next]);
    return true;
}

// A page chosen by its own letter.
bool ChooseTab(QTabBar* bar, const QKeySequence& key)
{
    if (!PagesOf(bar))
        return false;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabEnabled(i) && QKeySequence::mnemonic(bar->tabText(i)) == key) {
            ChoosePage(bar, i);
            return true;
        }
    return false;
}

// Where a context menu opened by the keyboard appears: where Qt puts the one of the Menu key (the
// current cell of a list, the cursor of a text).
QPoint MenuPlace(QWidget* w)
{
    return w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

bool IsShiftF10(const QKeyEvent* k)
{
    return k->key() == Qt::Key_F10
        && (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ShiftModifier;
}

bool IsCtrlTab(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        && (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ControlModifier;
}

// Ctrl+Tab in a page control: the next (or previous) page, the keyboard into its first input.
bool StepPage(QWidget* focus, bool back)
{
    QTabWidget* pages = nullptr;
    for (QWidget* w = focus; w && !w->isWindow() && !pages; w = w->parentWidget())
        pages = qobject_cast<QTabWidget*>(w);
    if (!pages || pages->count() < 2)
        return false;
    const int count = pages->count();
    for (int step = 1; step < count; ++step) {
        const int i = (pages->currentIndex() + (back ? count - step : step)) % count;
        if (pages->isTabEnabled(i) && pages->isTabVisible(i)) {
            ChoosePage(pages->tabBar(), i);
            break;
        }
    }
    return true;
}

// A button's letter presses it at once, not after the toolkit's short press animation: the keys
// typed after the letter then reach what the button opened (its dialog), whatever the speed.
bool PressNow(QAbstractButton* button)
{
    if (!button->isEnabled() || !button->isVisible())
        return false;
    if (button->focusPolicy() != Qt::NoFocus)
        button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
}

class AcceleratorFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Shortcut) {
            auto* se = static_cast<QShortcutEvent*>(event);
            if (se->isAmbiguous() && ResolveTwice(widget, se->key()))
                return true;
            if (auto* bar = qobject_cast<QTabBar*>(widget))
                return ChooseTab(bar, se->key());
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !se->isAmbiguous())
                return PressNow(button);
            return false;
        }
        if (event->type() == QEvent::KeyPress && widget == QApplication::focusWidget()) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (IsShiftF10(k)) {
                const QPoint at = MenuPlace(widget);
                QContextMenuEvent menu(
                    QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), k->modifiers());
                QApplication::sendEvent(widget, &menu);
                return true;
            }
            if (IsCtrlTab(k))
                return StepPage(widget, k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
        }
        return false;
    }
};

} // namespace

void Accelerators::install()
{
    AppEventFilter<AcceleratorFilter>();
}
