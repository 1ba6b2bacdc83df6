/*
 * Builds a table widget whose cells stand for days and keeps the marks in the cells themselves:
 * the text of an item is the only record of a mark, and its background merely follows.
 * CreateDayChart puts an item into every cell, and the marking functions work through these items.
 * Rows and columns count from 0, so day 1 is column 0.
 */
#include "shell/dialogs/DayChart.h"

#include "platform/ui/desktop/NewNamed.h"

#include <QHeaderView>
#include <QTableWidget>

namespace
{

QFont boldFont(const QFont& base, int pointSize)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSize(pointSize);
    return f;
}

void fixSections(QHeaderView* header, int size)
{
    header->setSectionResizeMode(QHeaderView::Fixed);
    // A header's minimum section size can exceed the wanted size, so it is lowered first: with
    // size 24 a minimum of 30 becomes 24, while one of 20 stays.
    header->setMinimumSectionSize(std::min(size, header->minimumSectionSize()));
    header->setDefaultSectionSize(size);
    header->setSectionsClickable(false);
    header->setFont(boldFont(header->font(), 8));
}

} // namespace

QTableWidget* CreateDayChart(QWidget* parent, int rows, int cellWidth, int cellHeight, int titleColumnWidth)
{
    auto* chart = NewNamed<QTableWidget>("Grid", rows, kDayChartDays, parent);
    chart->setFocusPolicy(Qt::NoFocus);
    chart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chart->setSelectionMode(QAbstractItemView::NoSelection);
    chart->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chart->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chart->setShowGrid(true);
    fixSections(chart->horizontalHeader(), cellWidth);
    chart->horizontalHeader()->setFixedHeight(cellHeight);
    fixSections(chart->verticalHeader(), cellHeight);
    if (titleColumnWidth > 0)
        chart->verticalHeader()->setFixedWidth(titleColumnWidth);
    else
        chart->verticalHeader()->hide();
    QStringList days;
    for (int d = 1; d <= kDayChartDays; ++d)
        days << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    // Setting the labels creates the header items that the next loop dereferences without a null
    // check, so it has to come first.
    chart->setHorizontalHeaderLabels(days);
    for (int c = 0; c < kDayChartDays; ++c)
        chart->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As large as its cells: the chart never scrolls.
    const int frame = 2 * chart->frameWidth();
    // With 12 rows, 24-pixel cells and a title column of 90, the inside measures 90 + 31 * 24 =
    // 834 by 24 + 12 * 24 = 312 pixels. The extra cell height is the header row.
    chart->setFixedSize(frame + (titleColumnWidth > 0 ? titleColumnWidth : 0) + kDayChartDays * cellWidth,
        frame + cellHeight + rows * cellHeight);
    const QFont dayFont = boldFont(chart->font(), 14);
    // A QTableWidget returns null for a cell that was never given an item, and SetDayMarked
    // ignores such a cell, so each one gets its item here.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kDayChartDays; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFont(dayFont);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            chart->setItem(r, c, item);
        }
    }
    return chart;
}

void SetDayChartRowTitles(QTableWidget* chart, const QStringList& titles)
{
    chart->setVerticalHeaderLabels(titles);
    // With fewer titles than rows the remaining rows have no header item, hence the null check.
    for (int r = 0; r < chart->rowCount(); ++r)
        if (QTableWidgetItem* title = chart->verticalHeaderItem(r))
            title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool IsDayMarked(const QTableWidget* chart, int row, int column)
{
    const QTableWidgetItem* item = chart->item(row, column);
    return item && !item->text().isEmpty();
}

void SetDayMarked(QTableWidget* chart, int row, int column, bool marked, bool realDay)
{
    QTableWidgetItem* item = chart->item(row, column);
    if (!item)
        return;
    // The text carries the state that IsDayMarked reads. For the colour a mark outranks realDay: a
    // marked cell is yellow even if it is no real day. The empty brush gives a cell back the
    // view's own background.
    item->setText(marked ? QStringLiteral("*") : QString());
    if (marked)
        item->setBackground(QColor(Qt::yellow));
    else if (!realDay)
        item->setBackground(chart->palette().color(QPalette::Button));
    else
        item->setBackground(QBrush());
}

void ClearDayChart(QTableWidget* chart)
{
    // realDay keeps its default of true here, so cells painted in the button face lose that colour
    // as well.
    for (int r = 0; r < chart->rowCount(); ++r)
        for (int c = 0; c < chart->columnCount(); ++c)
            SetDayMarked(chart, r, c, false);
}
