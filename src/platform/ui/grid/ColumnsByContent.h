#pragma once

class DbGrid;

// Shares the width a grid may take among its text columns by what they show: each gets the room
// of its title and of the texts of the grid's first rows (at most `rows`), so that no text there
// is cut while an empty column takes a title's room only; what is left goes back to the columns
// that were wider, up to their former width. Where the grid is still too wide, numbers and dates
// narrow to what their titles and figures need, then long texts are cut to their titles while
// numbers and codes stay whole, then, in a grid of amounts, the titles of names down to a few
// letters and only then codes; amounts keep their width. The grid ends wider than `gridWidth`
// only where figures, codes beside no amount, or titles beside no amount need it.
void ShareColumnsByContent(DbGrid& grid, int gridWidth, int rows = 100);

// Amount columns grow to the widest amount of the grid's first rows (at most `rows`), so that no
// amount is cut.
void WidenAmountsToContent(DbGrid& grid, int rows = 100);
// The same, and every other column cut in those rows grows to its content (texts within reason).
void WidenToContent(DbGrid& grid, int rows = 100);
// What a grid `gridWidth` wide has beyond its columns goes to the columns whose texts it cuts, the
// least lacking first: numbers and codes are whole before a long name takes what is left. The
// columns empty in those rows give their room before it (NarrowEmptyColumns).
void GiveFreeRoomToCutTexts(DbGrid& grid, int gridWidth, int rows = 100);
// Columns empty in the grid's first rows (at most `rows`) narrow, the first first, down to their
// titles and the figures they take, until they gave `wanted` pixels. The pixels they gave.
int NarrowEmptyColumns(DbGrid& grid, int wanted, int rows = 100);
// WidenToContent, and what the columns grow by, the columns empty in those rows give first
// (NarrowEmptyColumns).
void WidenToContentEmptyFirst(DbGrid& grid, int rows = 100);

// What the grid takes, counted as allColumnsWidth does, once every text of its first rows (at most
// `rows`) is whole, within reason; the columns keep their widths.
int WholeColumnsWidth(const DbGrid& grid, int rows = 100);

// The room of the widest text of the column (logical index) in the grid's first rows, with the
// cell's margins; 0 for an empty column.
int CellsWidth(const DbGrid& grid, int logical, int rows);
// The same for the rows from `firstRow` to `lastRow`.
int RowsWidth(const DbGrid& grid, int logical, int firstRow, int lastRow);
