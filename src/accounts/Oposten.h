#pragma once

#include "accounts/OpostenRules.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class DataSource;
class DbGrid;
class DbNavigator;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Table;

// "Offene Posten": the open receivables with their payments, filters, balances, dunning and the
// print commands. The rules live in OpostenRules; this window only wires them to its controls.
class TF_Oposten : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Oposten(QWidget* parent = nullptr);
    ~TF_Oposten() override;

    QComboBox* cbSelectRgState; // "&Filter"
    QLineEdit* EditSearch; // "&Suchen"
    QPushButton* btnSuchen;
    QPushButton* BitBtnRecalc; // "Rechnen"
    QPushButton* Button1; // "Ändern"
    QPushButton* btnErledigen;
    QPushButton* btnMahnung; // "Mahnen"
    QCheckBox* CheckErledigt; // "Erledigt / Restbetrag erlassen"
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
    DbGrid* GridOposten;
    DbGrid* GridZahlung;
    DbNavigator* Navigator;
    QLabel* LabelObjektSaldo;
    QLabel* LabelKundeSaldo;
    QLabel* LabelGesamtSaldo;
    QMenu* PopupMahnstatus;
    QAction* MahnstatusVerringern; // Tag -1
    QAction* MahnstatusErhoehen; // Tag +1

    Table* items() const;
    Table* TabZahlung() const { return payments_.get(); }
    QString reportCaption() const { return reportCaption_; }
    int filterKind() const { return filterKind_; }

    // The filter box's entry (0 to 5) or the search (99) with its text.
    void ApplyFilter(int kind, const QString& searchText = QString());
    void RecalcOPosten(bool recount);
    void RefreshSalden();
    void BitBtnRecalcClick();
    void Button1Click();
    void btnErledigenClick();
    void btnMahnungClick();
    void MahnstatusSetzenClick(int tag);
    void CheckErledigtClick(bool settled);
    void btnSuchenClick();
    void sbtnAuslagClick();
    // The print groups; the form type picks the entry, preview the output.
    void PrintList(int formType, bool preview);
    void PrintRechnung(bool preview);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showSalden(const TOPSalden& s);
    void syncItemControls();
    void applyRights();

    std::unique_ptr<Table> payments_;
    DataSource* dsZahlung_ = nullptr;
    DbNavigator* navZahlung_ = nullptr;
    int filterKind_ = 0;
    QString searchText_;
    QString reportCaption_;
    int shownObjekt_ = -1;
    int shownKunde_ = -1;
};

// The open window (tests, hooks); null when none is shown.
TF_Oposten* CurrentOposten();
// Opens the window modally; an empty OpKopf.DB gives "Es sind keine offenen Posten erfasst!".
void ShowOpostenForm();
