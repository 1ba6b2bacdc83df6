#pragma once

#include "core/base/DateValue.h"
#include "core/base/Hook.h"

#include <QString>

// What the document reports ask the main window and the placeholder expansion; src/app assigns
// them once those exist.
struct PrintFormShellHooks {
    // The main window's copy-mark switch ("Zweitdruck mit Kopievermerk").
    VERIMO_HOOK(bool(), GetRgKopieVermerk);
    // The payment-terms text with its placeholders filled.
    VERIMO_HOOK(QString(const QString& text, int days1, int days2, TDateTime baseDate, double amount,
                    double percent1, double percent2),
        ExpandZahlBedText);
};
PrintFormShellHooks& PrintFormShell();

// The copy-mark switch; off while no main window answers.
bool CopyMarkSwitchOn();
