#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

// The right-aligned "OK" / "Abbrechen" row of the small dialogs (objectNames OKBtn, CancelBtn);
// OK is the default button. Cancel rejects; the caller connects OK.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
// "OK" on the left, "Abbrechen" on the right (objectNames btnOK, btnCancel); OK is the default
// button and accepts, cancel rejects.
void AddOkAbortRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
