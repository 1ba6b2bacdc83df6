#pragma once

#include "core/base/DateValue.h"
#include "core/base/Hook.h"

#include <QString>

// Calls from the data module and the table helpers into the windows of higher subsystems.
// src/app assigns them at start-up. The data module calls each one only when it is set: an
// unset window hook stands for a window that does not exist.
struct DataModuleUiHooks {
    // Shows the text as it is in the splash window's status line (Label2) and processes pending
    // events; nothing when there is no splash window.
    VERIMO_HOOK(void(const QString& text), ShowSplashStatusLine);
    // The customer (article) window re-reads both series of its turnover chart when its turnover
    // page is visible.
    VERIMO_HOOK(void(), RefreshKundenUmsatzChart);
    VERIMO_HOOK(void(), RefreshArtikelUmsatzChart);
    // The modal date-range dialog at a screen position with both dates preset and its label
    // replaced; true on OK with a valid range (the dates then hold the choice).
    VERIMO_HOOK(
        bool(TDateTime& from, TDateTime& to, int left, int top, const QString& label), EnterDateRange);
    // The modal option picker: options is one text with "|" after every option; the index of the
    // chosen option, -1 on cancel.
    VERIMO_HOOK(int(int left, int top, int preselected, const QString& options, const QString& groupTitle),
        SelectRadioOption);
};

DataModuleUiHooks& DataModuleUi();
