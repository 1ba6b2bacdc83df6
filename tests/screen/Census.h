#pragma once

// The census: for every window of the main menu and the editors, dialogs and pickers they open,
// the texts a user must find in it (caption, labels, column, page and group titles, check boxes,
// buttons) and the amount columns of its lists that must be in view at 1280 x 1024.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

struct CensusEntry {
    // How a failure names the window: its caption or the road to it.
    QString window;
    // Opens the window with the data it needs (the program is started and logged in) and
    // returns it shown; a modal window is handed to `look` from inside its own loop.
    std::function<void(const std::function<void(QWidget& window)>& look)> open;
    // Texts the window shows, as the user reads them ('&' of accelerators aside).
    QStringList texts;
    // Titles of amount columns of its lists that must be in view.
    QStringList amountColumns = {};
};

// The tables, one per group of windows.
std::vector<CensusEntry> ShellAndMasterDataCensus();
std::vector<CensusEntry> DocumentsPlanningAndWorkTimeCensus();
// The rows the windows of the census need, added once the program runs, and both tables.
std::vector<CensusEntry> CensusWithItsRows();
