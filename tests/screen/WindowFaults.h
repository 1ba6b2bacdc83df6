#pragma once

// What is wrong with a shown window on the screen: its frame (where the platform draws none, the
// window manager's counted) outside the available screen or over the main window's menu and
// buttons, a control squeezed below its least size, covering or leaving its neighbours, a label
// printing its shortcut ampersand, content (a page, a totals row) cut behind a sideways scroll bar,
// pages below a list cut while the list could give them room, or a column of a grid out of view
// (unless the grid may scroll sideways and the column is no amount; `amounts` names amount columns
// besides the grids' currency fields), an amount cut in its cell, or a text of a cell or a field cut
// while its view has room beside its columns or in its empty columns beyond their titles, or its
// window could still grow on the screen.
#include <QStringList>

class QWidget;

QStringList WindowFaults(QWidget& window, const QStringList& amounts = {});
