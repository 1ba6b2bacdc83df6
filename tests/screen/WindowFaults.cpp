#include "WindowFaults.h"

#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/window/OwnedWindows.h"
#include "platform/ui/window/WholeFields.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/main/Tulomain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace
{

// The frame openbox draws around a window. The offscreen platform draws none: there a window's
// frame is taken to reach this far beyond its inside, and the program places its windows for it
// as for the frame it saw last.
const QMargins kWindowManagerFrame(1, 20, 1, 5);

class FramedWindows : public ::testing::Environment
{
public:
    void SetUp() override { WindowFrame::setAssumedMargins(kWindowManagerFrame); }
};
[[maybe_unused]] const ::testing::Environment* const kFramedWindows
    = ::testing::AddGlobalTestEnvironment(new FramedWindows);

// The window's frame on the screen: the window system's, or the inside grown by the window
// manager's frame where the window system draws none.
QRect FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry() || !WindowFrame::hasFrame(window) || !WindowFrame::isNormal(window))
        return frame;
    return window.geometry().marginsAdded(kWindowManagerFrame);
}

QString Place(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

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

// Grids allowed to scroll sideways with their columns (never an amount) partly out of view, and why.
struct ScrollingGrid {
    const char* name; // window/grid
    const char* why;
};
const std::array<ScrollingGrid, 0> kScrollingGrids{};

bool MayScroll(const QAbstractItemView& view)
{
    const QString name = view.window()->objectName() + QLatin1Char('/') + view.objectName();
    return view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && std::any_of(std::begin(kScrollingGrids), std::end(kScrollingGrids),
            [&name](const ScrollingGrid& grid) { return name == QLatin1String(grid.name); });
}

const QHeaderView* ColumnsOf(const QAbstractItemView& view)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view); tree && !tree->isHeaderHidden())
        return tree->header();
    return nullptr;
}

// A column of money: a data grid's currency field, or a title the caller names.
bool IsAmount(const QAbstractItemView& view, int column, const QString& title, const QStringList& amounts)
{
    if (amounts.contains(title))
        return true;
    const auto* grid = qobject_cast<const DbGrid*>(&view);
    const Field* field = grid && column < grid->columnCount() ? grid->columnField(column) : nullptr;
    return field && field->dataType() == ftCurrency;
}

// The width of a cell's text as the item view paints it: its widest line in the cell's font.
int ShownWidth(const QAbstractItemView& view, const QModelIndex& cell)
{
    const QVariant font = cell.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
    int widest = 0;
    for (const QString& line : cell.data(Qt::DisplayRole).toString().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The screen's width the window does not use: it could still grow by that much.
int ScreenRoom(const QWidget& window)
{
    return std::max(
        0, QGuiApplication::primaryScreen()->availableGeometry().width() - FrameOf(window).width());
}

// The width the header gives a title: its text and margins.
int TitleRoom(const QHeaderView& header, int column)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = header.model()->headerData(column, Qt::Horizontal).toString();
    option.section = column;
    option.fontMetrics = header.fontMetrics();
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

// What the columns empty in every shown row (at most 50) hold beyond their titles (and a data
// grid's figures): room a cut text could have.
int EmptyColumnsRoom(const QAbstractItemView& view, const QHeaderView& header)
{
    const QAbstractItemModel* model = view.model();
    const int rows = std::min(model->rowCount(), 50);
    int room = 0;
    for (int c = 0; c < header.count() && rows > 0; ++c) {
        if (header.isSectionHidden(c) || header.sectionSize(c) == 0)
            continue;
        bool empty = true;
        for (int row = 0; row < rows && empty; ++row)
            empty = model->index(row, c).data(Qt::DisplayRole).toString().trimmed().isEmpty();
        // A data grid's empty column keeps room for a date or amount typed into it; no section is
        // narrower than the title bar's least.
        const auto* grid = qobject_cast<const DbGrid*>(&view);
        const int floor
            = std::max({TitleRoom(header, c), grid ? grid->neededWidth(c) : 0, header.minimumSectionSize()});
        if (empty)
            room += std::max(0, header.sectionSize(c) - floor);
    }
    return room;
}

// The view's room beyond its last column, also where a vertical scroll bar would stand while none
// is shown: a name is cut only after the list's last pixels are used. Empty columns beyond their
// titles and the screen's width a window narrower than the screen does not use count too.
int FreeRoom(const QAbstractItemView& view, const QHeaderView& header)
{
    return std::max(0, view.viewport()->width() - header.length()) + EmptyColumnsRoom(view, header)
        + ScreenRoom(*view.window());
}

// Texts are measured where the view paints its cells as text: a data grid, or a table with the
// plain cell painter. A month grid, a rights grid or a document view paint theirs themselves.
bool PaintsTexts(const QAbstractItemView& view)
{
    return qobject_cast<const DbGrid*>(&view)
        || (qobject_cast<const QTableView*>(&view) && view.itemDelegate()
            && typeid(*view.itemDelegate()) == typeid(QStyledItemDelegate));
}

// A cell's text wider than its column is elided: an amount reads as another figure and is never
// cut; a text (a number, a name) is cut only where its view has no room left for it. The first of
// every column's shown rows (at most 50) that breaks this is a fault.
void CheckCellsWhole(const QAbstractItemView& view, int column, bool amount, const QString& title,
    const QString& where, QStringList& faults)
{
    const QHeaderView* header = ColumnsOf(view);
    const QAbstractItemModel* model = view.model();
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int room = header->sectionSize(column) - 2 * margin;
    const int free = FreeRoom(view, *header);
    for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
        const QModelIndex cell = model->index(row, column);
        if (view.indexWidget(cell))
            continue;
        const int lacking = ShownWidth(view, cell) - room;
        if (lacking <= 0 || (!amount && (lacking > free || !PaintsTexts(view))))
            continue;
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (amount)
            faults << QStringLiteral("amount \"%1\" in column \"%2\" of %3%4 cut")
                          .arg(text, title, NameOf(view), where);
        else
            faults << QStringLiteral("text \"%1\" in column \"%2\" of %3%4 cut by %5 px beside %6 px of room")
                          .arg(text, title, NameOf(view), where)
                          .arg(lacking)
                          .arg(free);
        return;
    }
}

// Every column of the shown grid ends inside its view and the grid inside the window, unless the
// grid is one that may scroll sideways and the column is not an amount; no amount is cut.
void CheckColumns(const QAbstractItemView& view, const QWidget& window, const QString& where,
    const QStringList& amounts, QStringList& faults)
{
    const QHeaderView* header = ColumnsOf(view);
    if (!header || !header->model() || !view.isVisible())
        return;
    const int viewRight = view.viewport()->mapTo(&window, QPoint(view.viewport()->width(), 0)).x();
    const int room
        = std::min(view.viewport()->width(), view.viewport()->width() - viewRight + window.width());
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
            continue;
        const int right = header->sectionPosition(c) + header->sectionSize(c);
        const QString title
            = header->model()->headerData(c, Qt::Horizontal).toString().remove(QLatin1Char('&'));
        const bool amount = IsAmount(view, c, title, amounts);
        if (view.model() == header->model())
            CheckCellsWhole(view, c, amount, title, where, faults);
        if (right <= room)
            continue;
        if (MayScroll(view) && !amount)
            continue;
        faults << QStringLiteral("column \"%1\" of %2%3 out of view by %4 px")
                      .arg(title, NameOf(view), where)
                      .arg(right - room);
    }
}

// Scroll areas whose content may stand partly out of view, and why.
const ScrollingGrid kScrollingAreas[] = {
    {"F_RepGen/ScrollBox1", "the edited form's page is as large as the printed page"},
};

// Content in a scroll area that scrolls sideways (a totals row, a panel) is cut.
void CheckSidewaysCuts(const QWidget& window, QStringList& faults)
{
    const auto listed = [&window](const QScrollArea* area) {
        const QString name = window.objectName() + QLatin1Char('/') + area->objectName();
        return std::any_of(std::begin(kScrollingAreas), std::end(kScrollingAreas),
            [&name](const ScrollingGrid& a) { return name == QLatin1String(a.name); });
    };
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (!area->isVisible() || listed(area))
            continue;
        if (area->horizontalScrollBar()->maximum() > 0)
            faults << QStringLiteral("%1 cut: %2 px out of view")
                          .arg(NameOf(*area))
                          .arg(area->horizontalScrollBar()->maximum());
        if (area->verticalScrollBar()->maximum() > 0)
            faults << QStringLiteral("%1 cut: %2 px out of view below")
                          .arg(NameOf(*area))
                          .arg(area->verticalScrollBar()->maximum());
    }
}

// Pages below a list in a split, cut behind a scroll bar while the list above them is taller than
// its least and a third of the split: the list gives way first, so that what stands at the pages'
// bottom (a line's text) stays in sight.
void CheckPagesBelowAList(const QWidget& window, QStringList& faults)
{
    for (const QSplitter* split : window.findChildren<QSplitter*>()) {
        if (!split->isVisible() || split->orientation() != Qt::Vertical || split->count() != 2)
            continue;
        const auto* pages = qobject_cast<const QScrollArea*>(split->widget(1));
        if (!pages || pages->verticalScrollBar()->maximum() <= 0)
            continue;
        const QWidget* list = split->widget(0);
        const int spare
            = list->height() - std::max(list->minimumSizeHint().height(), split->height() / 3) - 1;
        if (spare > 0)
            faults << QStringLiteral("%1 cut: %2 px out of view below %3 px the list above could give")
                          .arg(NameOf(*pages))
                          .arg(pages->verticalScrollBar()->maximum())
                          .arg(spare);
    }
}

// Every grid of the window, those of each detail page as that page is shown; the first page is
// shown again.
void CheckGrids(QWidget& window, const QStringList& amounts, QStringList& faults)
{
    QList<const QAbstractItemView*> onPages;
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        auto* pages = qobject_cast<QTabWidget*>(area->widget());
        if (!pages || !area->isVisible())
            continue;
        const int shown = pages->currentIndex();
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QApplication::processEvents();
            for (const QAbstractItemView* view : pages->widget(p)->findChildren<QAbstractItemView*>()) {
                onPages << view;
                CheckColumns(
                    *view, window, QStringLiteral(" on page \"%1\"").arg(pages->tabText(p)), amounts, faults);
            }
        }
        pages->setCurrentIndex(shown);
        QApplication::processEvents();
    }
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (!onPages.contains(view))
            CheckColumns(*view, window, QString(), amounts, faults);
}

// A field's text is cut only where its window has no room left to grow on the screen for it.
void CheckFieldsWhole(const QWidget& window, QStringList& faults)
{
    const int screen = ScreenRoom(window);
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->echoMode() != QLineEdit::Normal
            || qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())
            || qobject_cast<const QComboBox*>(edit->parentWidget()))
            continue;
        bool inView = false;
        for (const QWidget* p = edit->parentWidget(); p && p != &window; p = p->parentWidget())
            inView = inView || qobject_cast<const QAbstractItemView*>(p);
        if (inView)
            continue;
        const int lacking = edit->fontMetrics().horizontalAdvance(edit->displayText()) - FieldTextRoom(*edit);
        if (lacking > 0 && lacking <= screen)
            faults << QStringLiteral("field %1 \"%2\" cut by %3 px beside %4 px of screen room")
                          .arg(NameOf(*edit), edit->displayText())
                          .arg(lacking)
                          .arg(screen);
    }
}

} // namespace

QStringList WindowFaults(QWidget& window, const QStringList& amounts)
{
    QStringList faults;
    CheckSidewaysCuts(window, faults);
    CheckPagesBelowAList(window, faults);
    CheckGrids(window, amounts, faults);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = FrameOf(window);
    if (!screen.contains(frame))
        faults << QStringLiteral("frame %1 outside the screen").arg(Place(frame));
    // The main window's menu and buttons stay in sight; a box opens over the window that raised it.
    if (F_TuloMain && &window != F_TuloMain && !qobject_cast<QMessageBox*>(&window)) {
        const QRect bar = OwnedWindows::barOf(*F_TuloMain);
        if (frame.intersects(bar))
            faults << QStringLiteral("frame %1 over the main window's menu and buttons (%2)")
                          .arg(Place(frame), Place(bar));
    }
    CheckFieldsWhole(window, faults);
    CheckChildren(window, faults);
    return faults;
}
