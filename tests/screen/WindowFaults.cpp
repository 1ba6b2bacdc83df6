#include "WindowFaults.h"

#include "platform/ui/window/OwnedWindows.h"
#include "shell/main/Tulomain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{

// Widgets whose children are Qt's own parts (scroll bars, the edit of a combo box, tabs).
bool IsLeaf(const QWidget& w)
{
    return (qobject_cast<const QAbstractScrollArea*>(&w) && !qobject_cast<const QScrollArea*>(&w))
        || qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w)
        || qobject_cast<const QTabBar*>(&w) || qobject_cast<const QCalendarWidget*>(&w)
        || qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w)
        || qobject_cast<const QLabel*>(&w) || qobject_cast<const QProgressBar*>(&w)
        || qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QMenuBar*>(&w)
        || qobject_cast<const QStatusBar*>(&w) || qobject_cast<const QHeaderView*>(&w)
        || qobject_cast<const QSplitterHandle*>(&w);
}

QString NameOf(const QWidget& w)
{
    const QString name
        = w.objectName().isEmpty() ? QStringLiteral("<%1>").arg(w.metaObject()->className()) : w.objectName();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return name + QStringLiteral(" \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return name + QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// A label whose "&" no buddy turns into a shortcut prints it.
bool ShowsAmpersand(const QLabel& label)
{
    if (label.buddy() || Qt::mightBeRichText(label.text()) || label.textFormat() == Qt::RichText)
        return false;
    return QString(label.text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

// The smallest size a layout gives the widget: its own minimum where set, else its hint, nothing
// where its size policy lets it shrink away.
QSize LeastSize(const QWidget& w)
{
    QSize least = w.minimumSizeHint().expandedTo(QSize(0, 0));
    const QSizePolicy policy = w.sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Ignored)
        least.setWidth(0);
    if (policy.verticalPolicy() == QSizePolicy::Ignored)
        least.setHeight(0);
    if (w.minimumWidth() > 0)
        least.setWidth(w.minimumWidth());
    if (w.minimumHeight() > 0)
        least.setHeight(w.minimumHeight());
    return least;
}

// Panels a window shows over its other controls for one step (a list, options, the notes' editor)
// and hides again: they stand over their neighbours by design.
const char* const kOverlays[]
    = {"F_Oposten/PanelZahlListe", "F_TermEdit/PanelOptionen", "F_Objekt/DBRichEditNotizen"};

// The page of the form layout editor: its elements stand where the edited form puts them.
const char* const kEditedPages[] = {"F_RepGen/Page"};

bool Listed(const QWidget& w, const char* const* first, const char* const* last)
{
    const QString name = w.window()->objectName() + QLatin1Char('/') + w.objectName();
    return std::any_of(first, last, [&name](const char* listed) { return name == QLatin1String(listed); });
}

void CheckChildren(const QWidget& parent, QStringList& faults)
{
    if (Listed(parent, std::begin(kEditedPages), std::end(kEditedPages)))
        return;
    if (const auto* area = qobject_cast<const QScrollArea*>(&parent)) {
        if (area->widget())
            CheckChildren(*area->widget(), faults);
        return;
    }
    // A tab widget's bar and page frame share their border; its controls are on the page.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&parent)) {
        if (tabs->currentWidget())
            CheckChildren(*tabs->currentWidget(), faults);
        return;
    }
    // A table the user cannot scroll sideways shows all its columns.
    if (const auto* table = qobject_cast<const QTableView*>(&parent);
        table && table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        const QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)
                && header->sectionViewportPosition(c) + header->sectionSize(c) > table->viewport()->width())
                faults << QStringLiteral("column \"%1\" of %2 outside its view")
                              .arg(table->model()->headerData(c, Qt::Horizontal).toString(), NameOf(parent));
    }
    QList<const QWidget*> shown;
    for (const QObject* o : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || w->geometry().isEmpty())
            continue;
        shown << w;
        const QSize least = LeastSize(*w);
        if (w->width() < least.width() || w->height() < least.height())
            faults << QStringLiteral("%1 squeezed to %2x%3 below %4x%5")
                          .arg(NameOf(*w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(least.width())
                          .arg(least.height());
        if (!parent.rect().contains(w->geometry()))
            faults << QStringLiteral("%1 leaves %2").arg(NameOf(*w), NameOf(parent));
        if (const auto* label = qobject_cast<const QLabel*>(w); label && ShowsAmpersand(*label))
            faults << QStringLiteral("%1 prints its ampersand").arg(NameOf(*w));
    }
    const auto overlay
        = [](const QWidget* w) { return Listed(*w, std::begin(kOverlays), std::end(kOverlays)); };
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (!overlay(shown[i]) && !overlay(shown[j])
                && shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << QStringLiteral("%1 covers %2").arg(NameOf(*shown[j]), NameOf(*shown[i]));
    for (const QWidget* w : std::as_const(shown))
        if (!IsLeaf(*w))
            CheckChildren(*w, faults);
}

// Lists of a page that take the room the page has left and scroll sideways in it: the tour's
// services stand beside its objects, whose columns come first.
const char* const kScrollingPageLists[] = {"GridTourTaetig"};

// Detail pages fit their window: none is cut at its right edge behind a sideways scroll bar, and
// the lists on them show all their columns. Each page is looked at; the first is shown again.
void CheckPagesFit(QWidget& window, QStringList& faults)
{
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        auto* pages = qobject_cast<QTabWidget*>(area->widget());
        if (!pages || !area->isVisible())
            continue;
        if (const int hidden = area->horizontalScrollBar()->maximum(); hidden > 0)
            faults << QStringLiteral("pages %1 cut: %2 px out of view").arg(NameOf(*pages)).arg(hidden);
        const int shown = pages->currentIndex();
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QApplication::processEvents();
            for (const QTableView* table : pages->widget(p)->findChildren<QTableView*>()) {
                if (std::any_of(std::begin(kScrollingPageLists), std::end(kScrollingPageLists),
                        [table](const char* name) { return table->objectName() == QLatin1String(name); }))
                    continue;
                const QHeaderView* header = table->horizontalHeader();
                for (int c = 0; table->isVisible() && c < header->count(); ++c)
                    if (!header->isSectionHidden(c)
                        && header->sectionViewportPosition(c) + header->sectionSize(c)
                            > table->viewport()->width())
                        faults << QStringLiteral("column \"%1\" of %2 on page \"%3\" out of view")
                                      .arg(table->model()->headerData(c, Qt::Horizontal).toString(),
                                          NameOf(*table), pages->tabText(p));
            }
        }
        pages->setCurrentIndex(shown);
    }
}

} // namespace

QStringList WindowFaults(QWidget& window)
{
    QStringList faults;
    CheckPagesFit(window, faults);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!screen.contains(window.frameGeometry()))
        faults << QStringLiteral("frame %1,%2 %3x%4 outside the screen")
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height());
    // The main window's menu and buttons stay in sight; a box opens over the window that raised it.
    if (F_TuloMain && &window != F_TuloMain && !qobject_cast<QMessageBox*>(&window)) {
        const QRect bar = OwnedWindows::barOf(*F_TuloMain);
        if (window.frameGeometry().intersects(bar))
            faults << QStringLiteral(
                "frame %1,%2 %3x%4 over the main window's menu and buttons (%5,%6 %7x%8)")
                          .arg(window.frameGeometry().x())
                          .arg(window.frameGeometry().y())
                          .arg(window.frameGeometry().width())
                          .arg(window.frameGeometry().height())
                          .arg(bar.x())
                          .arg(bar.y())
                          .arg(bar.width())
                          .arg(bar.height());
    }
    CheckChildren(window, faults);
    return faults;
}
