#include "platform/ui/grid/ColumnsByContent.h"

#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/grid/TableFreeRoom.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QString>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// No text column grows wider for its content than this.
constexpr int kWidestText = 500;
// Document numbers and codes are no longer than this; a longer word (a path) reads as a name.
constexpr int kLongestCode = 20;

bool IsText(const Field* f)
{
    return f && (f->dataType() == ftString || f->dataType() == ftMemo);
}

// The title's room as the header paints it.
int TitleWidth(const QHeaderView& header, int logical)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    option.section = logical;
    option.fontMetrics = header.fontMetrics();
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

bool IsAmount(const Field* f)
{
    return f && f->dataType() == ftCurrency;
}

// The columns `least` gives a width for (-1: the column keeps its width) give up what the grid
// lacks for `gridWidth`, each in proportion to what it has beyond its least, none below it.
template <typename Least> void GiveUpInProportion(DbGrid& grid, int gridWidth, const Least& least)
{
    const int lacking = grid.allColumnsWidth() - gridWidth;
    if (lacking <= 0)
        return;
    std::vector<std::pair<int, int>> spare; // column, what it can give
    int spareAll = 0;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        const int keep = c.visible ? least(i) : -1;
        if (keep >= 0 && c.width > keep) {
            spare.emplace_back(i, c.width - keep);
            spareAll += c.width - keep;
        }
    }
    const int given = std::min(lacking, spareAll);
    std::vector<int> parts;
    int left = given;
    for (const auto& column : spare) {
        parts.push_back(int(qint64(column.second) * given / spareAll));
        left -= parts.back();
    }
    // What rounding left goes to the first that can still give, so the grid fits to the pixel.
    for (std::size_t k = 0; k < spare.size() && left > 0; ++k) {
        const int more = std::min(left, spare[k].second - parts[k]);
        parts[k] += more;
        left -= more;
    }
    for (std::size_t k = 0; k < spare.size(); ++k)
        grid.setColumnWidthAt(spare[k].first, grid.column(spare[k].first).width - parts[k]);
}

// Numbers, dates and flags wider than their titles and figures need give up what the grid lacks;
// amounts and other decimals keep their width.
void NarrowFiguresByContent(DbGrid& grid, int gridWidth, int rows)
{
    const QHeaderView* header = grid.horizontalHeader();
    GiveUpInProportion(grid, gridWidth, [&](int i) {
        const Field* f = grid.columnField(i);
        if (!f || IsText(f) || f->dataType() == ftFloat || f->dataType() == ftCurrency)
            return -1;
        // Never below what the grid gives the column again when its rows are made anew.
        const int logical = header->logicalIndex(i);
        return std::max(
            {TitleWidth(*header, logical), CellsWidth(grid, logical, rows), grid.neededWidth(logical)});
    });
}

struct TextColumn {
    int index;
    int least; // what its title and texts need
    int former;
    int title;
    int cells; // what its texts need
    bool code; // its texts are numbers or codes
};

// Every text of the column's first rows is one short word with a figure: a number or a code
// ("4701", "RE-2026-0815"), which reads as another one when cut.
bool ShowsCodes(const DbGrid& grid, int logical, int rows)
{
    const DbGridModel* model = grid.gridModel();
    bool any = false;
    for (int row = 0; row < std::min(rows, model->rowCount()); ++row) {
        const QString text = model->shownText(row, logical).trimmed();
        if (text.isEmpty())
            continue;
        if (text.size() > kLongestCode || text.contains(QLatin1Char(' '))
            || !std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); }))
            return false;
        any = true;
    }
    return any;
}

// Cuts every text column to one common width, the widest first, none below its floor, until the
// grid gives up what it lacks or every column stands at its floor.
void CutTextsToLevel(DbGrid& grid, const std::vector<TextColumn>& texts, int gridWidth,
    const std::function<int(const TextColumn&)>& floor)
{
    const int lacking = grid.allColumnsWidth() - gridWidth;
    if (lacking <= 0 || texts.empty())
        return;
    const auto cutTo = [&](const TextColumn& c, int level) {
        const int width = grid.column(c.index).width;
        return std::min(width, std::max(level, floor(c)));
    };
    const auto given = [&](int level) {
        int sum = 0;
        for (const TextColumn& c : texts)
            sum += grid.column(c.index).width - cutTo(c, level);
        return sum;
    };
    int level = 0;
    for (const TextColumn& c : texts)
        level = std::max(level, grid.column(c.index).width);
    while (level > 0 && given(level) < lacking)
        --level;
    std::vector<int> widths;
    for (const TextColumn& c : texts)
        widths.push_back(cutTo(c, level));
    for (std::size_t i = 0; i < texts.size(); ++i)
        grid.setColumnWidthAt(texts[i].index, widths[i]);
}

bool ShowsAmounts(const DbGrid& grid)
{
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i).visible && grid.columnField(i) && grid.columnField(i)->dataType() == ftCurrency)
            return true;
    return false;
}

// Long texts that still push the grid past its width give up what it lacks, the widest first, so
// that short texts (numbers, codes) stay whole while long names are cut; their titles stay whole.
// Where that is not enough for a grid of amounts, the titles of texts are cut too, names down to a
// few letters before numbers and codes: a cut name reads on in its row's other columns, an amount
// out of view does not.
void CutTextsToTitles(DbGrid& grid, const std::vector<TextColumn>& texts, int gridWidth)
{
    CutTextsToLevel(grid, texts, gridWidth, [](const TextColumn& c) { return c.code ? c.least : c.title; });
    if (!ShowsAmounts(grid))
        return;
    const int fewLetters = grid.fontMetrics().horizontalAdvance(QStringLiteral("MMM"))
        + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    // Names first: numbers and codes stay whole while a name can still give.
    const auto title = [fewLetters](const TextColumn& c) { return std::min(c.title, fewLetters); };
    CutTextsToLevel(grid, texts, gridWidth,
        [&title](const TextColumn& c) { return c.code ? std::max(c.cells, title(c)) : title(c); });
    CutTextsToLevel(grid, texts, gridWidth, title);
}

} // namespace

void ShareColumnsByContent(DbGrid& grid, int gridWidth, int rows)
{
    using Column = TextColumn;
    std::vector<Column> texts;
    int kept = grid.allColumnsWidth();
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        if (!c.visible || !IsText(grid.columnField(i)))
            continue;
        const int logical = header->logicalIndex(i);
        const int title = TitleWidth(*header, logical);
        const int cells = CellsWidth(grid, logical, rows);
        const int least = std::min(std::max(title, cells), kWidestText);
        texts.push_back({i, least, c.width, title, cells, ShowsCodes(grid, logical, rows)});
        kept -= c.width;
    }
    int left = gridWidth - kept;
    int lacking = 0;
    for (const Column& c : texts) {
        left -= c.least;
        lacking += std::max(c.former - c.least, 0);
    }
    for (const Column& c : texts) {
        const int back = std::max(c.former - c.least, 0);
        const int given = left >= lacking ? back : left > 0 ? int(qint64(back) * left / lacking) : 0;
        grid.setColumnWidthAt(c.index, c.least + given);
    }
    NarrowFiguresByContent(grid, gridWidth, rows);
    CutTextsToTitles(grid, texts, gridWidth);
}

int CellsWidth(const DbGrid& grid, int logical, int rows)
{
    return RowsWidth(grid, logical, 0, rows - 1);
}

int RowsWidth(const DbGrid& grid, int logical, int firstRow, int lastRow)
{
    const DbGridModel* model = grid.gridModel();
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 4;
    const QFontMetrics metrics(grid.font());
    int widest = 0;
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, model->rowCount() - 1); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->shownText(row, logical)));
    return widest > 0 ? widest + margins : 0;
}

void WidenAmountsToContent(DbGrid& grid, int rows)
{
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        if (!c.visible || !IsAmount(grid.columnField(i)))
            continue;
        const int widest = CellsWidth(grid, header->logicalIndex(i), rows);
        if (widest > c.width)
            grid.setColumnWidthAt(i, widest);
    }
}

void WidenToContent(DbGrid& grid, int rows)
{
    WidenAmountsToContent(grid, rows);
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        if (!c.visible || IsAmount(grid.columnField(i)))
            continue;
        const int widest = std::min(CellsWidth(grid, header->logicalIndex(i), rows), kWidestText);
        if (widest > c.width)
            grid.setColumnWidthAt(i, widest);
    }
}

int WholeColumnsWidth(const DbGrid& grid, int rows)
{
    int width = grid.allColumnsWidth();
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        if (c.visible)
            width += std::max(
                0, std::min(CellsWidth(grid, header->logicalIndex(i), rows), kWidestText) - c.width);
    }
    return width;
}

void GiveFreeRoomToCutTexts(DbGrid& grid, int gridWidth, int rows)
{
    std::vector<std::pair<int, int>> cut; // what a column lacks, the column
    int lackingAll = 0;
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DbGridColumn c = grid.column(i);
        if (!c.visible || IsAmount(grid.columnField(i)))
            continue;
        const int lacking = std::min(CellsWidth(grid, header->logicalIndex(i), rows), kWidestText) - c.width;
        if (lacking > 0) {
            cut.emplace_back(lacking, i);
            lackingAll += lacking;
        }
    }
    if (cut.empty())
        return;
    // Empty columns give first, the grid's free room after them.
    NarrowEmptyColumns(grid, lackingAll, rows);
    GiveRoomToTheLeastLacking(std::move(cut), gridWidth - grid.allColumnsWidth(),
        [&grid](int i, int given) { grid.setColumnWidthAt(i, grid.column(i).width + given); });
}

int NarrowEmptyColumns(DbGrid& grid, int wanted, int rows)
{
    const QHeaderView* header = grid.horizontalHeader();
    int given = 0;
    for (int i = 0; i < grid.columnCount() && given < wanted; ++i) {
        const DbGridColumn c = grid.column(i);
        const int logical = header->logicalIndex(i);
        if (!c.visible || CellsWidth(grid, logical, rows) > 0)
            continue;
        // Its title stays readable, and a date or amount typed into it later whole; the title bar
        // keeps no section narrower than its least.
        const int floor = std::max(
            {TitleWidth(*header, logical), grid.neededWidth(logical), header->minimumSectionSize()});
        const int give = std::min(c.width - floor, wanted - given);
        if (give > 0) {
            grid.setColumnWidthAt(i, c.width - give);
            given += give;
        }
    }
    return given;
}

void WidenToContentEmptyFirst(DbGrid& grid, int rows)
{
    const int before = grid.allColumnsWidth();
    WidenToContent(grid, rows);
    NarrowEmptyColumns(grid, grid.allColumnsWidth() - before, rows);
}
