#pragma once

#include "accounts/AuslagMove.h"

#include <QDialog>
#include <QString>
#include <QStringList>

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

// What a caller hands to the moves started meanwhile: the marking they run inside their working
// transaction (AuslagMarking); the documents it leaves where they are are told in the end notice.
class AuslagPrepared
{
public:
    explicit AuslagPrepared(AuslagMarking marking);
    ~AuslagPrepared();
    AuslagPrepared(const AuslagPrepared&) = delete;
    AuslagPrepared& operator=(const AuslagPrepared&) = delete;

    static const AuslagMarking& marking();

private:
    AuslagMarking previous_;
};

// "Datenauslagerung beendet.", and what was left where it was and why.
QString AuslagEndNotice(const QStringList& left);

// Moves the marked headers of the source header table with their lines into the archive tables
// through TF_Auslag; the data module's background refresh is off meanwhile. What the windows hold
// in edit is posted first; a refused post is shown and the window does not open.
void StartAuslagerung(const QString& sourceHeaders, const QString& sourceLines, const QString& targetHeaders,
    const QString& targetLines);

// Assigns AppHooks().accounts.StartAuslagerung.
void RegisterAuslagMenuActions();
