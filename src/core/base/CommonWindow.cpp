#include "core/base/CommonWindow.h"

#include "platform/ui/window/OwnedWindows.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QWidget>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizer's allocator statistics (GCC ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_free_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void swapRows(QTableWidget* grid, int a, int b)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem* upper = grid->takeItem(a, c);
        QTableWidgetItem* lower = grid->takeItem(b, c);
        grid->setItem(a, c, lower);
        grid->setItem(b, c, upper);
    }
}

} // namespace

void RunWindowModal(QWidget* window, QEventLoop& loop, const std::function<void()>& shown)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (shown)
        shown();
    loop.exec();
}

QWidget* FindMainForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_TuloMain"))
            return w;
    return nullptr;
}

void SortGridRows(QTableWidget* grid, int column, const GridCompare& compare, int fixedRows)
{
    if (!grid || !compare || column < 0 || column >= grid->columnCount())
        return;
    const int first = qMax(0, fixedRows);
    const int last = grid->rowCount() - 1;
    if (last - first < 1)
        return;
    // Sorting must not fight the grid's own sorting.
    const bool sorting = grid->isSortingEnabled();
    grid->setSortingEnabled(false);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int r = first; r < last; ++r) {
            if (compare(cellText(grid, r, column), cellText(grid, r + 1, column)) > 0) {
                swapRows(grid, r, r + 1);
                swapped = true;
            }
        }
    }
    grid->setSortingEnabled(sorting);
}

void ClearGridCells(QTableWidget* grid)
{
    if (!grid)
        return;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item)
                continue;
            QObject* attached = item->data(Qt::UserRole).value<QObject*>();
            item->setData(Qt::UserRole, QVariant());
            delete attached;
            item->setText(QString());
        }
    }
}

int ControlScreenX(const QWidget* control)
{
    return control ? control->mapToGlobal(QPoint(0, 0)).x() : 0;
}

int ControlScreenY(const QWidget* control)
{
    return control ? control->mapToGlobal(QPoint(0, 0)).y() : 0;
}

namespace
{

// A window below the main window gives up height rather than cover the main window, down to what
// its controls need.
QPoint FitBelow(QWidget& window, QPoint frameTopLeft)
{
    const QScreen* screen = QGuiApplication::screenAt(frameTopLeft);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frameTopLeft;
    const QMargins frame = WindowFrame::margins(window);
    const int room
        = screen->availableGeometry().bottom() + 1 - frameTopLeft.y() - frame.top() - frame.bottom();
    const int least = window.minimumSizeHint().expandedTo(window.minimumSize()).height();
    if (window.height() > room)
        window.resize(window.width(), qMax(room, least));
    return frameTopLeft;
}

// The main window's frame the others are placed by: its normal frame, reaching down below its
// menu and buttons while it is maximised.
QRect MainFormFrame(const QWidget& main)
{
    QRect frame = WindowFrame::normalFrame(main);
    if (main.isVisible() && !main.isMinimized())
        frame.setBottom(qMax(frame.bottom(), OwnedWindows::barOf(main).bottom()));
    return frame;
}

// Shown, framed and neither maximised nor minimised: its frame is the one to store places by.
bool HasItsNormalFrame(const QWidget& main)
{
    return WindowFrame::isFramed(main) && WindowFrame::isNormal(main);
}

} // namespace

void PlaceByMainForm(QWidget* form, const QWidget* mainForm, const MainFormPlace& where)
{
    if (!form || !mainForm)
        return;
    auto place = std::make_shared<std::function<void(QWidget&)>>();
    *place = [main = QPointer<const QWidget>(mainForm), where, self = std::weak_ptr(place)](QWidget& window) {
        if (!main)
            return;
        const QPoint at = where(MainFormFrame(*main), window);
        if (HasItsNormalFrame(*main)) {
            WindowFrame::placeFrame(window, at);
            return;
        }
        // Derived from a passing state of the main window: not stored, and taken again as the
        // window is next shown unless it was moved meanwhile.
        WindowFrame::placeFrameUnstored(window, at);
        if (const auto again = self.lock())
            WindowFrame::placeWhenShown(window, [again](QWidget& shown) {
                if (WindowFrame::isPlaceUnstored(shown))
                    (*again)(shown);
            });
    };
    (*place)(*form);
    if (HasItsNormalFrame(*mainForm))
        WindowFrame::placeWhenShown(*form, [place](QWidget& window) { (*place)(window); });
}

void PlaceBelowMainForm(QWidget* form, int dx, int dy, int dw)
{
    PlaceBelowMainForm(form, FindMainForm(), dx, dy, dw);
}

void PlaceBelowMainForm(QWidget* form, const QWidget* mainForm, int dx, int dy, int dw)
{
    PlaceByMainForm(form, mainForm, [dx, dy, dw](const QRect& main, QWidget& window) {
        // Width counts the frame, as the main window's does. A window that set its own width since
        // (wide enough for its columns) keeps it when placed again on show.
        const char* const given = "verimoWidthBelowMain";
        const QVariant before = window.property(given);
        if (!before.isValid() || before.toInt() == window.width()) {
            const QMargins frame = WindowFrame::margins(window);
            window.resize(qMax(1, main.width() + dw - frame.left() - frame.right()), window.height());
            window.setProperty(given, window.width());
        }
        return FitBelow(window, QPoint(main.x() + dx, main.y() + main.height() + dy));
    });
}

void PlaceBelowMainForm(QWidget* form, int dx, int dy)
{
    PlaceByMainForm(form, FindMainForm(), [dx, dy](const QRect& main, QWidget& window) {
        return FitBelow(window, QPoint(main.x() + dx, main.y() + main.height() + dy));
    });
}

void PlaceAtMainForm(QWidget* form, int dx, int dy)
{
    PlaceByMainForm(form, FindMainForm(),
        [dx, dy](const QRect& main, QWidget&) { return main.topLeft() + QPoint(dx, dy); });
}

// A sanitizer build allocates through the sanitizer, whose figures stand in for the C library's.
qint64 HeapTotalFree()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_free_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.fordblks);
#else
    return 0;
#endif
}

qint64 HeapAllocatedLessFree()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes()) - qint64(__sanitizer_get_free_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) - qint64(info.fordblks);
#else
    return 0;
#endif
}
