#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;

// How a dialog's OK / Cancel pair looks. The dialogs were drawn at different times and keep
// their own names, texts and places, which tests and users know them by.
struct OkCancelLook {
    enum Placement {
        AtRight, // both at the right end of the row
        Apart, // OK at the left end, Cancel at the right end
        Filling, // both share the row's width
    };
    const char* okName;
    const char* cancelName;
    Placement placement;
    // OK is the dialog's default button, pressed by Enter; without, neither button answers Enter.
    bool okDefault = true;
    // Enter on a focused Cancel presses it (true) or the default OK (false).
    bool cancelAutoDefault = false;
    QString okText = QStringLiteral("OK");
    QString cancelText = QStringLiteral("Abbrechen");
};

// Puts the pair into row as look says; Cancel rejects the dialog, the caller connects OK. The buttons belong
// to the row's widget, without one to the dialog.
void FillOkCancelRow(
    QDialog* dialog, QHBoxLayout* row, QPushButton*& ok, QPushButton*& cancel, const OkCancelLook& look);

// The right-aligned "OK" / "Abbrechen" row of the small dialogs (objectNames OKBtn, CancelBtn);
// OK is the default button. Cancel rejects; the caller connects OK.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
// "OK" on the left, "Abbrechen" on the right (objectNames btnOK, btnCancel); OK is the default
// button and accepts, cancel rejects.
void AddOkAbortRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
