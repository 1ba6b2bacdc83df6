#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"

#include <QString>

#include <functional>

class DbEdit;
class DbRichEdit;
class QAction;
class QMenu;

// The credit-note editor "Gutschriften bearbeiten": header, lines from articles, services and
// cost types, and lines taken over from an invoice, an open item, an archived invoice or a
// recurring-invoice template.
class TF_GsEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    explicit TF_GsEdit(bool isNew, QWidget* parent = nullptr);
    ~TF_GsEdit() override;

    // Reads the state of the credit note the header table stands on (an existing note).
    void prepareExisting();

    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditDatum = nullptr; // "EditDatum": R_DatumDruck
    DbEdit* EditPlanDatum = nullptr; // "EditPlanDatum": R_PlanDatum ("vom")
    DbEdit* EditANr = nullptr; // "EditANr": R_ANr ("zu Rg-Nr.")
    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditKMatch = nullptr; // "EditKMatch"
    DbEdit* EditZahlBed = nullptr; // "EditZahlBed"
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm"
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditBeschreibung = nullptr; // "EditBeschreibung"
    // Line panel "PanelLine" under the line text.
    DbEdit* EditSrcNr = nullptr; // "EditSrcNr": S_SrcNr ("Art./Lst-Nr."), read only
    DbEdit* EditKurztext = nullptr; // "EditKurztext": S_Kurztext
    DbEdit* EditKostenart = nullptr; // "EditKostenart": S_ErloesKonto, read only
    DbEdit* EditKostartName = nullptr; // "EditKostartName": the cost type's name
    QAction* ActionRechnung = nullptr; // "&Rechnung übernehmen"
    QAction* ActionOPRechnung = nullptr; // "OP-Rechnung übernehmen"

    // Line commands; each works on the current line, appending one when there is none.
    void lineArticle();
    void lineService();
    void lineCostType();
    // "Vorlage(F6)" menu items: picker of the kind's documents, then the take-over.
    void vorlage(int docKind);
    // Takes over the document nr of the kind (+16 archive); the number of lines taken.
    int takeOverDocument(int docKind, const QString& nr);
    // Header commands.
    void datumCommand(DbEdit* edit);
    void rnrCommand();
    void editLineText();

protected:
    bool headerChangeable() const override { return changeable_; }

private:
    // "Art./Lst-Nr.", "Kurztext" and "Kostenart" with its name, at the index of the lines page.
    void addLinePanel(int index);
    void gridDblClick();
    void updateVorlageMenu();

    bool changeable_;
    bool fresh_; // opened for a new note and nothing taken over yet
    std::function<void(Table&)> savedBeforePost_;
};

// The open editor; null while none is.
extern TF_GsEdit* F_GsEdit;

// Edits the credit note with that number, or a new one for an empty number. A booked note has
// its turnover taken back before and booked again after the editor; when booking it again fails
// (the invoice limit), the note is left unbooked with an error. True when the editor ran.
bool EditGutschrift(const QString& gsNr);
// Assigns the data module's FocusGsEditField.
void RegisterGsEditHooks();
