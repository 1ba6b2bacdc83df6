/*
 * Picks the control that gets the keyboard on a tab page and puts the focus there.
 * FocusCurrentPage asks PageEntry, which prefers the control stored on the page by SetPageEntry
 * and otherwise walks the tab order. Separately, a watch on each page control selects a field's
 * text after a page switch.
 */
#include "platform/ui/keys/PageFocus.h"

#include "platform/ui/desktop/AppEventFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace
{

const char* const kEntry = "verimoPageEntry";

bool TakesKeys(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// A nested page control's tab bar can take Tab focus, so it is ruled out by name; check boxes and
// radio buttons are the only buttons that count.
bool IsInput(const QWidget* w)
{
    if (qobject_cast<const QTabBar*>(w))
        return false;
    if (qobject_cast<const QAbstractButton*>(w))
        return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
    return true;
}

bool IsWritable(const QWidget* w)
{
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return !line || !line->isReadOnly();
}

// Every page control, once it is shown: the field the keyboard lands in on the new page.
class PageSwitchWatch : public FirstShowFilter<QTabWidget>
{
public:
    explicit PageSwitchWatch(QObject* parent)
        : FirstShowFilter(parent, "verimoPageSwitchWatched")
    {
    }

protected:
    bool setUp(QTabWidget* pages) override
    {
        // Moves no focus: the text is selected only if the keyboard is already in a writable line
        // edit on the new page.
        connect(pages, &QTabWidget::currentChanged, this, [pages] {
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            const QWidget* page = pages->currentWidget();
            if (field && page && page->isAncestorOf(field) && !field->isReadOnly())
                field->selectAll();
        });
        return true;
    }
};

} // namespace

QWidget* PageEntry(QWidget* page)
{
    if (!page)
        return nullptr;
    // A named control that is hidden or disabled now is passed over, and the search below decides.
    if (auto* named = qobject_cast<QWidget*>(page->property(kEntry).value<QObject*>());
        named && TakesKeys(named))
        return named;
    // The tab order of the window runs through the page's controls; a read-only field is taken
    // only when nothing on the page can be typed into.
    QWidget* firstReadOnly = nullptr;
    QWidget* w = page->nextInFocusChain();
    // The focus chain is a ring through the whole window, so controls outside the page are
    // skipped, and the walk ends back at the page.
    for (int guard = 0; w && w != page && guard < 10000; w = w->nextInFocusChain(), ++guard) {
        if (!page->isAncestorOf(w) || !TakesKeys(w) || !IsInput(w))
            continue;
        if (IsWritable(w))
            return w;
        if (!firstReadOnly)
            firstReadOnly = w;
    }
    return firstReadOnly;
}

void SetPageEntry(QWidget* page, QWidget* entry)
{
    // A null entry takes the name away again.
    page->setProperty(kEntry, QVariant::fromValue(static_cast<QObject*>(entry)));
}

bool FocusCurrentPage(QTabWidget* pages)
{
    if (!pages || !pages->isVisible() || pages->count() == 0)
        return false;
    if (QWidget* entry = PageEntry(pages->currentWidget()))
        entry->setFocus(Qt::TabFocusReason);
    else
        pages->tabBar()->setFocus(Qt::TabFocusReason);
    return true;
}

void SelectPageEntries()
{
    AppEventFilter<PageSwitchWatch>();
}
