#pragma once

#include "core/base/Hook.h"

#include <QString>

class TDataModule1;

// Rules of the object services, the small reference tables and the appointment reminders
// (InstallReferenceRules in DataModuleRules.h).

// Calls into higher subsystems; src/app assigns them.
struct ReferenceUiHooks {
    // Master data, TF_Objekt.SelectTaetigField: puts the object-services grid on that column.
    // Unset: the object window does not exist.
    VERIMO_HOOK(void(const QString& fieldComponentName), SelectObjektTaetigField);
    // Shell: plays the sound of that number (1 = the first reminder sound) and shows the text;
    // unset: the text in a notice box.
    VERIMO_HOOK(void(const QString& text, int soundNr), ShowMessageWithSound);
};
ReferenceUiHooks& ReferenceUi();

// Shows one reminder of every appointment whose alarm is due and not yet done and marks it done.
// An appointment another session holds is left for the next check. TabTermObj keeps its row and
// open state. The module's timer calls it through dm.CheckTerminAlarms.
void CheckTerminAlarms(TDataModule1& dm);
