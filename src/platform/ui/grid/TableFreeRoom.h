#pragma once

#include <functional>
#include <utility>
#include <vector>

class QTableView;

// Hands `free` pixels to the columns that lack room (what each lacks, the column), the least
// lacking first, each up to what it lacks: a number or a code is whole before a long name takes
// the rest. `widen` gets each column and the pixels it is given.
void GiveRoomToTheLeastLacking(std::vector<std::pair<int, int>> lacking, int free,
    const std::function<void(int column, int given)>& widen);

// What a table view has beyond its columns goes to the columns whose texts it cuts, the least
// lacking first, as a data grid gives its own (GiveFreeRoomToCutTexts): a column keeps its width
// otherwise, and the columns never pass the view.
void GiveFreeRoomToCutCells(QTableView& view);
// The same whenever the view's room changes.
void GiveFreeRoomToCutCellsAlways(QTableView& view);
// Widens the view's window by what its cut cells lack beyond the view's free room, as far as the
// screen has room, and keeps it inside the screen.
void WidenWindowForCutCells(QTableView& view);
