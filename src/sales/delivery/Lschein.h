#pragma once

#include "accounts/docframe/DocumentListWindow.h"

#include <functional>

class DbCheckBox;
class DbRichEdit;
class QPushButton;

// The delivery-note list "Lieferscheine": every note of the working database with its lines;
// printing, deleting and archiving of the marked notes, the editor for a new or the current note.
class TF_Liefschein : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_Liefschein(QWidget* parent = nullptr);
    ~TF_Liefschein() override;

    // Side panel (objectNames as the members); "W&ählen" is the frame's toggle, named "sbtnMark".
    QPushButton* sbtnPrint; // "Druc&ken"
    QPushButton* sbtnDeleteRg; // "&Löschen"
    QPushButton* sbtnAuslag; // "Ablage"
    QPushButton* SpeedButton4; // "&Liste", Tag 1: with preview
    QPushButton* sbtnEditRg; // "&Editor"
    QPushButton* sbtnRgNeu; // "Neuanla&ge"
    QPushButton* btnRGV; // "RGV"
    DbCheckBox* cbAutoLS; // "Automatische Rechnung", read-only

    void sbtnPrintClick();
    void sbtnDeleteRgClick();
    void sbtnAuslagClick();
    void SpeedButton4Click(int tag);
    void sbtnEditRgClick();
    void sbtnRgNeuClick();
    void VorschauClick();
    // "Alle wählen" / "Alle abwählen".
    void markAll(bool value);
    // "Offene wählen" (open true) / "Erledigte wählen" (open false).
    void markByOpen(bool open);

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;

private:
    // Writes the mark of every note through a cursor of its own; the grid keeps its row.
    void writeMarks(const std::function<bool(int noteId)>& value);
};

// The list, modal, with the background refresh off and the note tables opened.
void ShowLiefscheinForm();
