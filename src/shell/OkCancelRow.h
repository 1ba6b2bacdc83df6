#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

// The right-aligned "OK" / "Abbrechen" row of the small dialogs (objectNames OKBtn, CancelBtn);
// OK is the default button. Cancel rejects; the caller connects OK.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
