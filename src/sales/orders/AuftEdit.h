#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"

#include <QString>

class DbEdit;
class DbLookupComboBox;
class DbRichEdit;
class QMenu;
class QPushButton;

// The order editor "Aufträge bearbeiten": header, lines from articles and services with their
// execution interval and delivered quantity, and the take-over of another document while the
// order is new. Number, object and template can only be set on a new order.
class TF_AuftEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    explicit TF_AuftEdit(bool isNew, QWidget* parent = nullptr);
    ~TF_AuftEdit() override;

    // Reads the state of the order the header table stands on (an existing order).
    void prepareExisting();

    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditOMatch = nullptr; // "EditOMatch"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditKMatch = nullptr; // "EditKMatch"
    DbEdit* EditDatumErstell = nullptr; // "EditDatumErstell"
    DbEdit* EditDatumDruck = nullptr; // "EditDatumDruck": "Auftragsdatum"
    DbEdit* EditZahlBed = nullptr; // "EditZahlBed": R_ZahlBedID
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm": R_PrintFormNo
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditSrcNr = nullptr; // "EditSrcNr": "Art./Lst-Nr." of the line
    DbLookupComboBox* cbAusfInterv = nullptr; // "cbAusfInterv": "Ausführung" of the line
    QPushButton* btnVorlage = nullptr; // "btnVorlage": "Vorlage (F6)", new orders only

    // Header commands.
    void rnrCommand();
    void dateCommand(DbEdit* edit);
    // Line commands; each works on the current line, appending one when there is none.
    void lineArticle();
    void lineService();
    void lineMwst();
    void lineUnit();
    // "Vorlage (F6)": the picker of the kind's documents, then the take-over.
    void vorlage(int docKind);
    // The take-over of document nr of the kind (+16 archive); the number of lines taken.
    int takeOverDocument(int docKind, const QString& nr);
    void editLineText();

protected:
    bool headerChangeable() const override { return changeable_; }
    bool objectChangeAllowed() override;
    bool customerChangeAllowed() override { return true; }

private:
    void initHeader(Table& h);
    void gridDblClick();
    void lineKey(int& key, Qt::KeyboardModifiers modifiers);

    bool changeable_;
};

// The open editor; null while none is.
extern TF_AuftEdit* F_AuftEdit;

// Edits the order with that number, or a new one for an empty number; modal.
void EditAuftrag(const QString& auftragNr);
// Assigns the data module's FocusAuftEditField.
void RegisterAuftEditHooks();
