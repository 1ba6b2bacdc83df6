#pragma once

class DbGrid;
class QWidget;

// For windows whose layout holds a list grid from margin to margin.

// The widest the grid can be: the window as wide as its screen has room for it and its frame,
// less the margins of its layout.
int GridRoomOnScreen(const QWidget& window);

// Widens the window until the grid shows every column side by side, as far as the screen has
// room. A list's amounts stand at its right end; they are what it is for. Never narrows it.
void WidenForColumns(QWidget& window, const DbGrid& grid);
