#pragma once

// Roads to the windows of the census: the ways an entry opens its window and hands it to the
// census's look.
#include <QString>
#include <QWidget>

#include <functional>

using CensusLook = std::function<void(QWidget& window)>;
using CensusOpen = std::function<void(const CensusLook& look)>;

// Takes the item of the main menu (the objectName of its action) and looks at every window it
// opens, a modal one inside its own loop; each is closed again with Esc.
CensusOpen ByMenu(const char* item);

// Opens the window of the main menu's item, looks at the window `open` shows from it, then closes
// the item's window again.
CensusOpen FromMenuWindow(const char* item, std::function<void()> open);

// Opens the window of the main menu's item on its page of this title ('&' aside) and
// looks at it there.
CensusOpen OnPage(const char* item, const QString& page);

// Turns the window's page control to the page of this title ('&' aside); false when it has none.
bool TurnToPage(QWidget& window, const QString& page);

// Runs `open`; the first modal window it shows is looked at and closed (rejected), and so is a
// window left shown when `open` returns.
void LookAtWindowOf(const std::function<void()>& open, const CensusLook& look);

// Shows a window the entry made itself, looks at it and closes it.
void LookAtShown(QWidget& window, const CensusLook& look);
