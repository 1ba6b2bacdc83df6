#pragma once

#include "accounts/OpostenRules.h"
#include "core/base/DateValue.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/dialogs/SearchSorted.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DataSource;
class DbGrid;
class DbNavigator;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class Table;

// "Offene Posten": the open receivables with their payments, filters, balances, dunning and the
// print commands. The rules live in OpostenRules; this window only wires them to its controls.
class TF_Oposten : public QDialog, public SearchSorted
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
    QLabel* DBTextFaelligDatum; // "Fällig am"
    QLabel* DBTextSkonto; // "Skonto %"
    QLabel* DBTextSkontoTage; // "Skonto Tage"
    QLabel* LabelObjektSaldo;
    QLabel* LabelKundeSaldo;
    QLabel* LabelGesamtSaldo;
    QMenu* PopupMahnstatus;
    QAction* MahnstatusVerringern; // Tag -1
    QAction* MahnstatusErhoehen; // Tag +1
    QPushButton* btnInfo; // "&?Info?"
    QPushButton* btnPost; // "Überneh&men" (F10)
    QPushButton* btnCancel; // "&Abbrechen" (Alt+Backspace)
    QLabel* lbSort; // hidden: the field last sorted by, kept in the ini file
    QLabel* LabelRecCount;
    QLabel* LabelRecNo;
    QSplitter* Splitter;
    QWidget* PanelUnten; // the lower panel, its height kept in the ini file
    QMenu* PopupZahlung;
    QAction* ZahlungenAuflisten; // "Zahlungseingänge auflisten"
    QFrame* PanelZahlListe;
    QPlainTextEdit* MemoZahlListe;
    QPushButton* btnZahlListeSpeichern; // "Speichern"
    QPushButton* btnZahlListeDrucken; // "Drucken"
    QPushButton* btnZahlListeSchliessen; // "Schließen"
    // Shown while "Auslagern" marks and restores; a window of its own over this one's middle that
    // alone takes input meanwhile, also above the move's window.
    QFrame* PanelProgress;
    QLabel* LabelProgress;
    QProgressBar* ProgressBar;
    QPushButton* btnAbbruch; // "Abbruch"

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
    void btnAbbruchClick();
    // The print groups; the form type picks the entry, preview the output.
    void PrintList(int formType, bool preview);
    void PrintRechnung(bool preview);

    QString sortField() const { return sortedField(); }

    // "Zahlungseingänge auflisten": asks the period, then shows the list.
    void ZahlungenAuflistenClick();
    void ShowPaymentList(TDateTime from, TDateTime to);
    bool SavePaymentListTo(const QString& path);
    void btnZahlListeSpeichernClick();
    void btnZahlListeDruckenClick();
    void btnZahlListeSchliessenClick();

    // Post or cancel the payment grid's edit while it has the focus, else the list's.
    void PostClick();
    void CancelClick();
    // The calendar for the current payment's date.
    void PickPaymentDate();
    void ShowRecordPosition();
    void savePlacement();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lower panel at its stored height, once the splitter has its own.
    void placeLowerPanel();
    void FormActivate();
    void sorted(int column, const QString& field);
    void addPaymentListLine(const QString& line);
    // Counts, then moves what is settled up to the cut-off; false when a refusal ended the road.
    bool runAuslagerung(TDateTime cutoff);
    // The marks of the move inside its transaction, under the panel; nothing when "Abbruch" ended
    // the walk.
    std::optional<QStringList> markForAuslagerung(TDateTime cutoff);
    void showProgress(const QString& text);
    Table* focusedTable() const;
    // The current item when there is one and the change right is held (else said), or null.
    Table* changeableItem();
    void showSalden(const TOPSalden& s);
    // After a payment was booked: the item's row and the balances as stored.
    void showBookedPayment();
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
    FormPlacement placement_;
    bool activated_ = false;
    int storedLowerHeight_ = 0;
    bool paymentsFocused_ = false;
    bool cancelled_ = false;
};

// The list's sort column; it outlives the window for the whole run (-1: none yet).
int& OpostenSortColumn();

// The open window (tests, hooks); null when none is shown.
TF_Oposten* CurrentOposten();
// Opens the window modally; an empty OpKopf.DB gives "Es sind keine offenen Posten erfasst!".
void ShowOpostenForm();
