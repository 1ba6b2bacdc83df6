#pragma once

#include "core/base/Hook.h"

#include <QString>
#include <QStringList>

class Table;

// Dialogs of higher subsystems that the document services open. src/app assigns them at
// start-up; an unset hook throws when called.
struct DocumentUiHooks {
    // Shell: the "Sicherheitsabfrage" window (digits typed back in reverse order); true when the
    // answer is right. It shows its own error box on a wrong answer.
    VERIMO_HOOK(bool(), AskSecurityDigits);
    // Print forms: the one-line text dialog at a screen position; true on OK, the text then holds
    // what the user typed.
    VERIMO_HOOK(
        bool(QString& text, const QString& caption, int left, int top, int width), ExecuteCaptionDialog);
    // Shell: the grid picker "Auswahl"; the first list line describes the columns. The cell
    // of the result column of the chosen row, or "" when nothing was chosen.
    VERIMO_HOOK(QString(const QStringList& list, const QString& title, int left, int startRow,
                    int resultColumn, int width, int height, int top),
        SelectFromGrid);
    // Master data: the address picker "Adresse auswählen"; the chosen A_Nr, 0 on cancel.
    VERIMO_HOOK(int(int startNr, int gridHeight, int left, QString& sortField, int top), SelectAdresse);
    // Master data: the staff picker "Mitarbeiter auswählen"; the chosen P_Nr, 0 on cancel.
    VERIMO_HOOK(int(int startNr, int gridHeight, int left, QString& sortField, int top), SelectPersonal);
    // Master data: the head/foot text chooser "Definition Kopf/-Fußtexte"; the RH_ID confirmed
    // with OK, otherwise the current id passed in (the second value is not used).
    VERIMO_HOOK(int(int currentId, int unused), SelectKopfFussText);
    // Master data: "Adressdaten ändern" for the current row of a document header table (a second
    // cursor on the same table edits it); nothing is shown when the row's R_ID is not found.
    VERIMO_HOOK(void(Table& header), ShowFakAdrDialog);
};

DocumentUiHooks& DocumentUi();
