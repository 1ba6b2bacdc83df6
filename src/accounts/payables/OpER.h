#pragma once

#include "accounts/payables/OpERRules.h"

#include <QDialog>
#include <QString>

#include <memory>

class DataSource;
class DbGrid;
class DbNavigator;
class DbText;
class FormPlacement;
class GridSearch;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// "Offene Eingangsrechnungen": the open payables with the payments made to suppliers, filters,
// balances, the print commands and the move of settled payables into the archive. The rules
// live in OpERRules; this window only wires them to its controls.
class TF_OpER : public QDialog
{
    Q_OBJECT
public:
    explicit TF_OpER(QWidget* parent = nullptr);
    ~TF_OpER() override;

    QComboBox* cbSelectRgState; // "&Filter"
    QLineEdit* EditSearch; // "&Suchen"
    QPushButton* BitBtnRecalc; // "Rechnen"
    QCheckBox* CheckErledigt; // "Erledigt "
    QPushButton* sbtnOPListPrint;
    QPushButton* sbtnOPListPreview;
    QPushButton* sbtnZahlPrint;
    QPushButton* sbtnZahlPreview;
    QGroupBox* GroupKtoAusz; // "Kto-Ausz."
    QPushButton* sbtnKtoPrint;
    QPushButton* sbtnKtoPreview;
    QPushButton* sbtnRechPrint;
    QPushButton* sbtnRechPreview;
    QPushButton* sbtnAuslag; // "Auslagern"
    QPushButton* btnInfo; // "&?Info?"
    QPushButton* btnPost; // "Überneh&men"
    QPushButton* btnCancel; // "&Abbrechen"
    DbGrid* GridOpER;
    DbGrid* GridZahlung;
    DbNavigator* Navigator;
    DbNavigator* NavZahlung;
    QLabel* LabelLieferantSaldo; // "Saldo Lieferant"
    QLabel* LabelGesamtSaldo; // "Gesamtsaldo"
    QLabel* LabelRecordPosition;
    QWidget* PanelUnten; // the payments and commands below the list

    Table* payables() const;
    Table* TabZahlung() const { return payments_.get(); }
    const TOpERFilter& filter() const { return filter_; }

    // The filter box's entry; any other index counts as all.
    void ApplyFilter(int kind);
    // Balances of the current payable's supplier, recomputed when another supplier comes up.
    void RefreshSalden(bool force = false);
    void ShowRecordPosition();
    void BitBtnRecalcClick();
    void CheckErledigtClick(bool settled);
    void sbtnAuslagClick();
    // The print groups; the form type picks the entry, preview the output.
    void PrintList(int formType, bool preview);
    void PrintRechnung(bool preview);
    // Post or cancel the payments while their grid has the focus, else the list.
    void btnPostClick();
    void btnCancelClick();
    // Alt+K or a double click on the payment date: the calendar, preset with the date or today.
    void PickPaymentDate();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    QMetaObject::Connection focusConnection_;
    void showSalden(const TERSalden& s);
    void syncPayableControls();
    void applyRights();
    Table* focusedTable() const;

    std::unique_ptr<Table> payments_;
    std::unique_ptr<FormPlacement> placement_;
    DataSource* dsZahlung_ = nullptr;
    GridSearch* search_ = nullptr;
    TOpERFilter filter_;
    int shownLieferant_ = -1;
    // Set while a filter or sort moves the cursor: the balances are counted once afterwards.
    bool holdSalden_ = false;
    bool closed_ = false;
};

// The open window (tests, hooks); null when none exists.
TF_OpER* CurrentOpER();
// Opens the window modally; an empty OERkopf.DB gives "Es sind keine offenen Rechnungen erfasst!".
void ShowOpERForm();
