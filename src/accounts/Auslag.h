#pragma once

#include "accounts/AuslagMove.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// "Daten auslagern": the warning, a progress bar, "&Starten" and "&Abbrechen". Starting backs up
// (as the company record says), moves the marked documents and backs up again; then "&Starten"
// closes the window.
class TF_Auslag : public QDialog
{
    Q_OBJECT
public:
    TF_Auslag(const AuslagTableNames& names, QWidget* parent = nullptr);

    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnStartClick();

private:
    AuslagTableNames names_;
    bool done_ = false;
};

// Moves the marked headers of the source header table with their lines into the archive tables
// through TF_Auslag; the data module's background refresh is off meanwhile.
void StartAuslagerung(const QString& sourceHeaders, const QString& sourceLines, const QString& targetHeaders,
    const QString& targetLines);

// Assigns AppHooks().accounts.StartAuslagerung.
void RegisterAuslagMenuActions();
