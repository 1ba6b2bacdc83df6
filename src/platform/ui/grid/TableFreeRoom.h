#pragma once

class QTableView;

// What a table view has beyond its columns goes to the columns whose texts it cuts, the least
// lacking first, as a data grid gives its own (GiveFreeRoomToCutTexts): a column keeps its width
// otherwise, and the columns never pass the view.
void GiveFreeRoomToCutCells(QTableView& view);
// The same whenever the view's room changes.
void GiveFreeRoomToCutCellsAlways(QTableView& view);
