#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"
#include "platform/db/table/Table.h"
#include "platform/ui/source/DataSource.h"

#include <memory>

class DbEdit;
class DbLookupComboBox;
class DbRichEdit;
class QLabel;
class QMenu;
class QPushButton;
struct RgvLineRuleState;

// The editor's own cursors on the template header and its lines (the lines follow the header).
struct RgvEditTables {
    RgvEditTables();
    Table TabRgvKopf;
    Table TabRgvSatz;
    DataSource DsRgvKopf;
    DataSource DsRgvSatz;
};

// The recurring-invoice template editor: header with object, customer, invoice address, payment
// terms, billing calendar and print form; lines from articles, services and other documents.
class TF_RgvEdit : public DocumentEditorWindow
{
    Q_OBJECT
public:
    TF_RgvEdit(RgvEditTables& tables, bool isNew, QWidget* parent = nullptr);
    ~TF_RgvEdit() override;

    // An existing template: the header table stands on it. Stores the default print form when
    // none is set and goes to the first line.
    void prepareExisting();

    DbEdit* EditObjektNr = nullptr; // "EditObjektNr"
    DbEdit* EditKundenNr = nullptr; // "EditKundenNr"
    DbEdit* EditRNr = nullptr; // "EditRNr": "Lfd-Nr."
    DbEdit* EditZahlBed = nullptr; // "EditZahlBed"
    DbEdit* EditDatum = nullptr; // "EditDatum": "Rg.nicht vor"
    DbEdit* EditBetreuer = nullptr; // "EditBetreuer"
    DbEdit* EditPrintForm = nullptr; // "EditPrintForm"
    QLabel* TextPrintForm = nullptr; // "TextPrintForm": the variant's title
    DbLookupComboBox* CbIntervall = nullptr; // "CbIntervall": "Z.-Intervall"
    QPushButton* btnBerechnen = nullptr; // "btnBerechnen"
    QPushButton* btnVorlage = nullptr; // "btnVorlage": "Vorlage (F6)"
    QPushButton* btnArtikel = nullptr; // "btnArtikel": "Artikel (F3)"
    QPushButton* btnLeistung = nullptr; // "btnLeistung": "Leistung (F4)"
    DbLookupComboBox* CbRechmode = nullptr; // "CbRechmode"
    DbEdit* EditKostenart = nullptr; // "EditKostenart"

    // Commands.
    void lineArticle();
    void lineService();
    void lineCostType();
    void vorlage(int docKind);
    int takeOver(int docKind, const QString& nr);
    void datumCommand();
    void printFormCommand();
    void intervallChosen();
    void berechnen();
    void editLineText();

protected:
    bool objectChangeAllowed() override { return true; }
    // Lines belong to an object: without one the grid is refused, so no line starts.
    bool firstLineAllowed() const override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void gridKey(int& key, Qt::KeyboardModifiers modifiers);
    void gridCommand(const QString& field);
    void lineMoved();
    void updatePrintFormTitle();
    void refuseGridWithoutObject();

    RgvEditTables& tables_;
    std::shared_ptr<RgvLineRuleState> rules_;
    bool refusing_ = false;
};

// Edits the template with that R_ID, or a new one for 0, modally; the R_ID of the header the
// editor stood on last (0 when the template does not exist).
int EditRgv(int rId);
