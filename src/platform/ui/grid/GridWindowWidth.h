#pragma once

class DbGrid;
class QWidget;

// The widest a grid that the window's layout holds from margin to margin can be: the window as
// wide as its screen has room for it and its frame, less the margins of its layout.
int GridRoomOnScreen(const QWidget& window);

// Widens the window until the grid shows every column side by side, as far as the screen has
// room. A list's amounts stand at its right end; they are what it is for. Never narrows it. What
// stands beside the grid is measured as the window's layout places it now.
void WidenForColumns(QWidget& window, const DbGrid& grid);
// The same, with every amount and every text of the grid's first rows whole (WidenToContent);
// where the screen is too narrow for the columns, the window grows to the screen and the grid's
// texts narrow to their content and then towards their titles (ShareColumnsByContent), its
// amounts last.
void FitWindowToColumns(QWidget& window, DbGrid& grid);
// The same whenever the window is shown, when the grid's tables are open and hold the rows of
// the day (a window kept between uses meets new ones).
void FitWindowToColumnsWhenShown(QWidget& window, DbGrid& grid);
// WidenForColumns whenever the window is shown: a grid on a page is placed only then.
void WidenForColumnsWhenShown(QWidget& window, const DbGrid& grid);
// Whenever the grid is resized or its rows are made anew, what it has beyond its columns goes to
// the columns whose texts it cuts (GiveFreeRoomToCutTexts).
void GiveFreeRoomToCutTextsAlways(DbGrid& grid);
// The room a grid keeps for a vertical scroll bar while its rows need none (0 while they do): a
// cut text may have it until the rows need the bar.
int UnusedBarRoom(const DbGrid& grid);
// What the keeper of such a grid does on a resize, now: for widths the window set itself.
void GiveFreeRoomNow(DbGrid& grid);
// The same, and where the columns are wider than the grid they share its width first
// (ShareColumnsByContent): a grid beside other controls never scrolls sideways.
void FitColumnsToGridAlways(DbGrid& grid);
// The same, and before the columns share the grid's width the window grows on its screen.
void FitColumnsGrowingWindowAlways(QWidget& window, DbGrid& grid);
// A grid beside a control that takes the rest of the row (a chart) is as wide as its columns, never
// narrower than `least`, whenever a column changes its width: an amount of many digits widens its
// column and the grid with it instead of a scroll bar.
void GrowGridToColumnsAlways(DbGrid& grid, int least);
// FitWindowToColumnsWhenShown, and whenever the grid is resized or its rows change (a line typed,
// an amount stored): where its columns are wider than the grid, the columns empty in its rows
// give first, then the window grows on its screen, then the columns share the grid's width; what
// the grid has beyond its columns goes to its cut texts.
void FitWindowToColumnsAlways(QWidget& window, DbGrid& grid);
