#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"

#include <QString>

class DbEdit;
class DbRichEdit;
class QMenu;
class QPushButton;

// The quotation editor "Angebote bearbeiten": header, lines from articles and services, whole
// documents taken over as template, the calculation sheet and the cover letter.
class TF_AngEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    explicit TF_AngEdit(bool isNew, QWidget* parent = nullptr);
    ~TF_AngEdit() override;

    // Reads the state of the quotation the header table stands on (an existing quotation).
    void prepareExisting();
    // The fields of a new header (the frame appends and posts).
    void initHeader(Table& header);

    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditKMatch = nullptr; // "EditKMatch"
    DbEdit* EditDatumErstell = nullptr; // "EditDatumErstell"
    DbEdit* EditDatum = nullptr; // "EditDatum": R_DatumDruck
    DbEdit* EditZahlBedID = nullptr; // "EditZahlBedID"
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm": R_PrintFormNo
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditSrcNr = nullptr; // "EditSrcNr": S_SrcNr of the line
    QPushButton* btnVorlage = nullptr; // "btnVorlage": "Vorlage (F6)"
    QPushButton* btnKalkulation = nullptr; // "btnKalkulation": "Kalukulat.(F7)"
    QPushButton* btnAnschreiben = nullptr; // "btnAnschreiben": "Anschreib.(F9)"

    int printForm() const { return printForm_; }
    int drawnNumber() const { return drawn_; }

    // Line commands; each works on the current line of kind 0 to 2, appending one when there is none.
    void lineArticle();
    void lineService();
    // A line from an article or service id with the calculation basis quotations carry (in place
    // of the frame's fills); false with "Datenbank-Eintrag nicht gefunden!".
    bool fillFromArticle(int artikelId);
    bool fillFromService(int taetigId);
    // "Vorlage (F6)": the picker of the kind's documents, then the take-over.
    void vorlage(int docKind);
    // Takes document nr of the kind (+16 archive) over; the number of lines taken.
    int takeOverDocument(int docKind, const QString& nr);
    void showVorlageMenu();
    // Header commands.
    void datumCommand(DbEdit* edit);
    void rnrCommand();
    void printFormCommand();
    void calcSheet();
    void coverLetter();
    void editLineText();

protected:
    bool headerChangeable() const override { return changeable_; }
    bool objectChangeAllowed() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The picker of the grid's column: quantity (article, or service for a service line and
    // always for Alt+W), VAT rate, unit; nothing on lines of kind 3 and above.
    void gridCommand(bool altW);

    bool changeable_;
    int printForm_ = 0;
    int drawn_ = -1;
};

// The open editor; null while none is.
extern TF_AngEdit* F_AngEdit;

// Edits the quotation with that number, or a new one for an empty number; false when the number
// is not there.
bool EditAngebot(const QString& angNr);
// The data module's FocusAngEditField.
void RegisterAngEditHooks();
