#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"

#include <QString>

class DbEdit;
class DbRichEdit;
class QMenu;
class QPushButton;

// The incoming-invoice editor "Eingangsrechnungen bearbeiten": the header with supplier, numbers,
// dates, payment terms and accounting fields, and the lines with their object, article and cost
// type, which the data module books on every post.
class TF_EREdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    explicit TF_EREdit(bool isNew, QWidget* parent = nullptr);
    ~TF_EREdit() override;

    // An existing invoice whose variant is not one of form type 57000 gets the default one.
    void prepareExisting();

    DbEdit* EditLieferant = nullptr; // "EditLieferant": R_KundenNr
    DbEdit* EditRNr = nullptr; // "EditRNr": R_Nr
    DbEdit* EditDatum = nullptr; // "EditDatum": R_DatumDruck
    DbEdit* EditEingang = nullptr; // "EditEingang": R_DatumEingang
    DbEdit* EditZahlBed = nullptr; // "EditZahlBed": R_ZahlBed
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm": R_PrintFormNo
    QPushButton* btnBerechnen = nullptr; // "Berechnen"
    QMenu* LineMenu = nullptr; // "PopupER"

    // Header commands.
    void pickLieferant();
    void berechnen();
    // Line pickers (F3, F4, F5, and by column).
    void pickArticle();
    void pickLiefArticle();
    void pickLineObject();
    void pickKostart();
    void pickUnit();
    void pickMwst();
    // The picker of the grid's current column (double click, Alt+W).
    void columnPicker();
    // "Bestellung (F6)": picks a purchase order of the supplier and takes its open quantities.
    void bestellung();
    void editLineText();

private:
    void beginLineEdit();
    QString objectSort_;
    QString articleSort_;
    QString orderSort_;
    bool textEditing_ = false;
};

// The purchase-order picker "Bestellung auswählen" over the supplier's orders with something
// delivered; the chosen R_ID, the start value on cancel.
int SelectBestellung(int startId, int lieferantNr, int gridHeight, QString& sortField, int top, int left);

// Edits the incoming invoice with that number, or a new one for an empty number; false when the
// number is not there.
bool EditER(const QString& nr);
