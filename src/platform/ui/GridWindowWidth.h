#pragma once

class DbGrid;
class QWidget;

// The widest a grid that the window's layout holds from margin to margin can be: the window as
// wide as its screen has room for it and its frame, less the margins of its layout.
int GridRoomOnScreen(const QWidget& window);

// Widens the window until the grid shows every column side by side, as far as the screen has
// room. A list's amounts stand at its right end; they are what it is for. Never narrows it.
void WidenForColumns(QWidget& window, const DbGrid& grid);
