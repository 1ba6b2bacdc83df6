#pragma once

#include "core/base/Hook.h"

#include <QPoint>
#include <QString>

// Calls from the master-table rules (customers, services, objects, tours, emergency services, keys)
// into higher subsystems. src/app assigns them at start-up. The rules call a window hook only when
// it is set: an unset hook stands for a window that does not exist, a picker that is cancelled.
struct MasterRulesHooks {
    // Schema: the progress list of the delete and rewrite cascades ("Datenbank-Manager").
    VERIMO_HOOK(void(const QString& caption, const QString& firstLine, int left, int top), OpenMessList);
    VERIMO_HOOK(void(const QString& line), AddMessLine);
    VERIMO_HOOK(void(), CloseMessList);

    // Shell: the statistics year of the main window; unset means the current year.
    VERIMO_HOOK(int(), AktJahr);

    // Master data: the customer window exists and its page "&Umsatz" is the one shown.
    VERIMO_HOOK(bool(), KundenUmsatzPageShown);
    // Master data: position hooks called after every scroll of their table.
    VERIMO_HOOK(void(), ShowTaetigRecordPosition);
    VERIMO_HOOK(void(), ShowBerichtFormName);
    VERIMO_HOOK(void(), ShowNotdienstRecordPosition);
    VERIMO_HOOK(void(), ShowSchluesselRecordPosition);
    // Master data: the top-left corner of the object window, to place the emergency-service picker.
    VERIMO_HOOK(QPoint(), ObjektFormTopLeft);
    // Master data: the emergency-service picker; the chosen ND_Nr, the start number on cancel.
    VERIMO_HOOK(int(int startNr, int left, int top), SelectNotdienst);

    // Planning: the tour window's work after every scroll of the tour table, in this order.
    VERIMO_HOOK(void(), ShowTourRecordPosition);
    VERIMO_HOOK(void(), ShowTourFeiertag);
    VERIMO_HOOK(void(), UpdateTourNextDate);
    VERIMO_HOOK(void(), RepaintTourTaetigGrid);
    // Planning: puts the tour window's object grid on the column of that field component.
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusTourObjektField);
    // Planning: lets the user pick an object for an unknown tour-object number; the chosen
    // object number, the number passed in on cancel.
    VERIMO_HOOK(int(int objektNr), PickTourObjekt);
};

MasterRulesHooks& MasterRulesUi();
