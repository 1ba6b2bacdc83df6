#pragma once

// What is wrong with a shown window on the screen: its frame outside the available screen or over
// the main window's menu and buttons, a control squeezed below its least size, covering or leaving
// its neighbours, a label printing its shortcut ampersand, a page cut at its right edge or a list
// of a page with columns out of view.
#include <QStringList>

class QWidget;

QStringList WindowFaults(QWidget& window);
