#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <span>
#include <utility>

class DataSource;
class DbEdit;
class DbLookupComboBox;
class DbNavigator;
class QFormLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class Table;

// "Firmendaten": the company record of the current client (the single row of Firmen.DB in the
// data module's TabFirmen). Every write goes through the row's edit state, so it holds the
// record lock; the cost totals, the logo and the bank look-ups post at once, the rest with
// "Übernehmen" or when the window closes. Edits are named after their fields.
class TF_Firmen : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Firmen(QWidget* parent = nullptr);
    ~TF_Firmen() override;

    DbEdit* edit(const char* fieldName) const;

    QFrame* Panel1;
    DbNavigator* DBNavigator1;
    QPushButton* btnUebernehmen;
    QPushButton* btnAbbrechen;
    QPushButton* btnInfo;
    QFrame* Panel2;
    QPushButton* btnDrucken; // Tag 0
    QPushButton* btnVorschau; // Tag 1
    QTabWidget* PageControl1;
    QWidget* tsGrunddaten;
    QWidget* tsFormularDesign;
    QWidget* tsDiverses;
    QWidget* tsBasiskosten;
    DbLookupComboBox* F_BankName;
    DbLookupComboBox* F_Blz;
    DbLookupComboBox* F_Zahlart;
    QTextEdit* F_REListenkopf = nullptr;
    QTextEdit* F_REBriefkopf = nullptr;
    QTextEdit* F_REBrieffussRg = nullptr;
    QTextEdit* F_REBrieffussKA = nullptr;
    QPushButton* btnPrintForm;
    QLabel* lbPrintForm;
    QGroupBox* gbLogo;
    QLabel* imgLogo;
    QMenu* pmLogo;

    // A bank field of the company record and the bank table's field it is taken from.
    struct BankLink {
        const char* companyField;
        const char* bankField;
    };

    void FormShow();
    // The pop-up menu of the logo: "Bild laden" asks for the file, then LoadLogoFile.
    void BildLadenClick();
    void LoadLogoFile(const QString& fileName);
    void BildLoeschenClick();
    void InfoClick();
    // "Standard-Rechnungsdruckformular".
    void PrintFormClick();
    // "Drucken" and "Vorschau".
    void PrintClick(QPushButton* button);
    // The bank drop-downs: the other field of the chosen bank.
    void BankNameCloseUp();
    void BlzCloseUp();
    void RichTextClick(QTextEdit* view);
    // Leaving a field of a cost total.
    void CostFieldExit(const QString& fieldName);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGrunddaten();
    QWidget* buildFormularDesign();
    QWidget* buildDiverses();
    QWidget* buildBasiskosten();
    DbEdit* makeEdit(const char* fieldName);
    // One labelled edit per (label, field) row; returns the first edit.
    DbEdit* addEditRows(QFormLayout* form, std::span<const std::pair<const char*, const char*>> rows);
    QTextEdit* makeRichView(const char* fieldName);
    void showLogo();
    void showRichTexts();
    void updateButtons();
    void copyBankField(const BankLink& from, const BankLink& to);
    Table* firma() const;

    DataSource* ds_;
    QByteArray shownLogo_;
    bool nameInternChanged_ = false;
    bool shown_ = false;
    bool doubleClickHeld_ = false; // the release that ends a double click on a rich text is no click
};

// Shows the company record below the main window, modally; the window is freed afterwards.
void ShowFirmenForm();
