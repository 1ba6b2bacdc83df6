#pragma once

#include "core/base/Hook.h"

#include <QString>

// The print-form choice that shell dialogs offer lives in the print-form subsystem above the
// shell; src/app assigns these at start-up.
struct PrintFormChoiceHooks {
    // The title (Q_Comment) of the variant with that id, "" without one.
    VERIMO_HOOK(QString(int formId), GetPrintFormTitle);
    // The variant the user picks of the type's group at (left, top), current preselected; 0 when
    // the choice was cancelled.
    VERIMO_HOOK(int(int formType, int current, int left, int top), SelectPrintForm);
};

PrintFormChoiceHooks& PrintFormChoice();
