#pragma once

#include "accounts/docframe/DocumentListWindow.h"

#include <QHash>
#include <QList>

#include <functional>

class DataSource;
class DbCheckBox;
class DbEdit;
class DbLookupComboBox;
class DbRichEdit;
class QLabel;
class QPushButton;

// The recurring-invoice template list "Rechnungsvorlagen": every template with its lines, its
// billing settings on the page "Sonstiges", print and preview as an invoice, the template editor
// and the two runs that bring head/foot texts and VAT of all templates up to date. The list has
// its own tables on the working database; new templates come only from the editor.
class TF_RgvList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_RgvList(QWidget* parent = nullptr);
    ~TF_RgvList() override;

    Table* TabRgvKopf; // "TabRgvKopf": RgvKopf.DB
    Table* TabRgvSatz; // "TabRgvSatz": RgvSatz.DB, detail of R_ID by S_Ref

    // Side panel.
    QPushButton* btnNeu; // "Neuanla&ge"
    QPushButton* btnEditor; // "&Editor"
    QPushButton* btnDruck; // "&Druck"
    QPushButton* btnVorschau; // "&Vorschau"
    QPushButton* btnAktKF; // "&Aktual. K/F"
    QPushButton* btnAktMwst; // "Aktu. Mwst"
    DbRichEdit* MemoLineText; // S_Text of the current line
    DbRichEdit* MemoKopfText;
    DbRichEdit* MemoFussText;
    // Page "Sonstiges".
    QWidget* PageSonstiges; // "TabSonstiges"
    DbEdit* EditNr;
    DbEdit* EditBetreuer;
    DbEdit* EditBeschreibung;
    DbEdit* EditZahlBed;
    DbEdit* EditDatumDruck;
    DbEdit* EditDatumErstell;
    DbEdit* EditPlanDatum;
    DbLookupComboBox* CbIntervall;
    DbEdit* EditDrucke;
    DbEdit* EditPrintForm;
    QLabel* LabelPrintForm; // the variant's title
    DbEdit* EditFibuKonto2;
    DbEdit* EditBuchtext;
    DbCheckBox* CbAutoLS;
    DbCheckBox* CbAusgesetzt;
    DbCheckBox* CbLeerrechnung;
    DbRichEdit* MemoObjekt; // R_Memo

    // Opens and closes the list's tables (the editor needs them closed).
    void openTables();
    void closeTables();

    void btnNeuClick();
    void btnEditorClick();
    void PrintTemplate(bool preview);
    void btnAktKFClick();
    void btnAktMwstClick();
    // The head/foot text chooser for the current template.
    void SelectKopfFussTextClick();
    void pickZahlbed();
    void pickDatumDruck();
    void pickPrintForm();
    // The interval box closed (posted) or R_Intervall written (left in edit state).
    void intervallChanged(bool post);

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;
    int& storedSortColumn() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMetaObject::Connection focusConnection_;
    void buildLinePage();
    void buildTextPage();
    void buildSonstigesPage();
    void applyRights();
    void setNavigatorDelete(bool shown);
    void runEditor(int rId);
    void bindCommand(QWidget* control, std::function<void()> command);
    void updatePrintFormTitle();

    DataSource* dsKopf_;
    DataSource* dsSatz_;
    QHash<QObject*, std::function<void()>> commands_;
    QList<DbRichEdit*> popupMemos_; // open the pop-up editor on a click
    QHash<int, QString> rechModes_; // S_Rechmode -> its short text
    int lastIntervall_ = 0; // R_Intervall as stored
    bool applyingIntervall_ = false;
};

// The template list, modal: ReportSourceKind 2, its tables opened and closed again.
void ShowRgvListForm();
