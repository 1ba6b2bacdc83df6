#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/documents/DocumentGone.h"

#include <QString>

class DbEdit;
class DbRichEdit;
class QMenu;

// The invoice editor "Rechnungen bearbeiten": header, lines from articles, services, bought-in
// services and cost types, and lines taken over from other documents.
class TF_RgEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    explicit TF_RgEdit(bool isNew, QWidget* parent = nullptr);
    ~TF_RgEdit() override;

    // Reads the state of the invoice the header table stands on (an existing invoice).
    void prepareExisting();

    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditKname1 = nullptr; // "EditKname1"
    DbEdit* EditDatum = nullptr; // "EditDatum": R_DatumDruck
    DbEdit* EditZahlBed = nullptr; // "EditZahlBed"
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm": R_PrintFormNo
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditBeschreibung = nullptr; // "EditBeschreibung": its pop-up menu is the take-over menu

    // Line commands (F3 ... F8); each works on the current line, appending one when there is none.
    void lineArticle(bool objectArticles);
    void lineService();
    void lineCostType();
    void lineBoughtIn();
    // A line from a bought-in service (articles and services: the frame's fillFrom...); false with
    // "Datenbank-Eintrag nicht gefunden!".
    bool fillFromBoughtIn(int fremdLeistId);
    // "Vorlage(F6)": picker of the kind's documents, then the take-over.
    void vorlage(int docKind);
    // The lines of document nr of the kind (+16 archive); the number of lines taken.
    int takeOverDocument(int docKind, const QString& nr);
    // Header commands.
    void datumCommand();
    // What follows a new invoice date: booking bit, due date, year and month, the lines' rates.
    void dateChosen();
    void rnrCommand();
    void editLineText();

protected:
    bool headerChangeable() const override { return changeable_; }
    bool customerChangeAllowed() override;

private:
    void gridDblClick();

    bool changeable_;
};

// The open editor; null while none is.
extern TF_RgEdit* F_RgEdit;

// Edits the invoice with that number, or a new one for an empty number; true when the editor ran.
// An invoice no longer there (another workstation passed it on, moved or deleted it) gets a note
// naming it (RechnungGoneText) and false.
bool EditRechnung(const QString& rechNr);
// Marks the delivery note (R_ID of LSkopf.DB) as billed by the current invoice, decided on its
// stored row under the lock. False, with the number of the invoice in billedBy, when another
// invoice billed it; linkedNow tells whether the mark was set here (not set before).
bool LinkLieferscheinToRechnung(int lieferscheinId, bool& linkedNow, QString& billedBy);
// Assigns SalesHooks::EditRechnung and the data module's FocusRgEditField.
void RegisterRgEditHooks();
