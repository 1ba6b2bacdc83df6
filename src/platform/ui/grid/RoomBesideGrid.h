#pragma once

class DbGrid;
class QBoxLayout;

// Keeps room at the end of `row`, the grid's row of its layout, for what a run places beside the
// grid: `most` pixels where the row has them beyond the grid's columns with their texts whole, less
// or none where it has not. Measured again whenever the grid is resized or its rows change.
void KeepRoomBesideGrid(DbGrid& grid, QBoxLayout& row, int most);
