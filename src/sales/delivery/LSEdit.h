#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"

#include <QString>

class DbCheckBox;
class DbEdit;
class DbRichEdit;
class QMenu;

// The delivery-note editor "Lieferscheine bearbeiten": header, lines from articles (central or
// object stock), services and bought-in services, and lines taken over from other documents.
// Stock, cost and order-quantity bookings of the lines are the data module's rules.
class TF_LSEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    // objektNr: the caller's object (0 none); autoLS, lsTyp, creatorId go into a new note.
    TF_LSEdit(bool isNew, int objektNr, bool autoLS, int lsTyp, int creatorId, QWidget* parent = nullptr);
    ~TF_LSEdit() override;

    // Reads the state of the note the header table stands on (an existing note).
    void prepareExisting();
    // The R_ID of the note created or edited; 0 before a new one is made.
    int noteId() const { return noteId_; }

    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm": R_PrintFormNo
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditSrcNr = nullptr; // "EditSrcNr": "Art./Lst-Nr." of the line
    DbCheckBox* cbAutoLS = nullptr; // "cbAutoLS": "Automatische Rechnung"

    // Header commands.
    void rnrCommand();
    bool chooseObject();
    // Object, customer and address of the object into the header, posted.
    void takeOverObject(int objektNr);
    bool chooseCustomer();
    void dateCommand(DbEdit* edit);
    // Line commands; each works on the current line, appending one when there is none.
    void lineArticle(bool objectArticles);
    void lineService();
    void lineBoughtIn();
    bool fillFromBoughtIn(int fremdLeistId);
    // "Vorlage (F6)": picker of the kind's documents, then the take-over.
    void vorlage(int docKind);
    // The lines of document nr of the kind (+16 archive); the number of lines taken.
    int takeOverDocument(int docKind, const QString& nr);
    void editLineText();
    // The picker of the line's type: service, bought-in service, else article.
    void pickerOfLineType();

protected:
    bool objectChangeAllowed() override;
    bool event(QEvent* e) override;

private:
    void initHeader(Table& h);
    bool needsObject();
    void gridDblClick();

    int objektNr_;
    bool autoLS_;
    int lsTyp_;
    int creatorId_;
    int noteId_ = 0;
};

// The open editor; null while none is.
extern TF_LSEdit* F_LSEdit;

// Edits the note with that number, or a new one for an empty number (of the object, when given,
// with the automatic-billing flag, source kind and creator id). The R_ID of the note kept, 0 when
// none was kept.
int EditLieferschein(const QString& nr, int objektNr, bool autoLS, int lsTyp, int creatorId);
// Assigns the data module's FocusLSEditField.
void RegisterLSEditHooks();
