#pragma once

class DbGrid;

// Shares the width a grid may take among its text columns by what they show: each gets the room
// of its title and of the texts of the grid's first rows (at most `rows`), so that no text there
// is cut while an empty column takes a title's room only; what is left goes back to the columns
// that were wider, up to their former width. Where the grid is still too wide, numbers and dates
// narrow to what their titles and figures need, then long texts are cut to their titles, then,
// in a grid of amounts, the titles of texts down to a few letters; amounts keep their width. The
// grid ends wider than `gridWidth` only where figures, or titles beside no amount, need it.
void ShareColumnsByContent(DbGrid& grid, int gridWidth, int rows = 100);

// Amount columns grow to the widest amount of the grid's first rows (at most `rows`), so that no
// amount is cut.
void WidenAmountsToContent(DbGrid& grid, int rows = 100);
