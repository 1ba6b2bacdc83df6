#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbEdit;
class DbLookupComboBox;
class QMenu;

// "Mitarbeiter": the firm's staff (TabPersonal) in the master-data frame, with address and bank,
// employment and payroll data, the hourly wage calculation and the cost type of each time kind.
class TF_Personal : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Personal(QWidget* parent = nullptr);
    ~TF_Personal() override;

    enum Page {
        PageGrunddaten,
        PageAdresse,
        PageAnstellung,
        PageLohndaten,
        PageLohnberechnung,
        PageDiverses
    };
    static constexpr int TimeKinds = 8;

    QWidget* TsGrunddaten;
    QWidget* TsAdresse;
    QWidget* TsAnstellung;
    QWidget* TsLohndaten;
    QWidget* TsLohnberechnung;
    QWidget* TsDiverses;
    DbEdit* DBEditPNr;
    DbEdit* DBEditPGeburtsDatum;
    DbEdit* DBEditPGebName;
    DbEdit* DBEditPGebOrt;
    DbEdit* DBEditPEhefrauGebdat;
    DbEdit* DBEditPEhefrauGebOrt;
    DbEdit* DBEditPEintritt;
    DbLookupComboBox* DBLuCbPBankname;
    DbLookupComboBox* DBLuCbPBankBlz;
    QMenu* PopupBanken;
    DbEdit* DBEdKostart[TimeKinds]; // Tag 1 to 8
    QMenu* PopupVorgaben;
    QPushButton* sBtnDoku;

    // The cost-type picker of the time kind in the edit's Tag (1 to 8; others do nothing).
    void DBEdKostartDblClick(QWidget* edit);
    // Every time kind's cost type into the staff member's slot of that kind.
    void Vorgabenbernehmen1Click();
    // The calendar on a date field, at the window's Left + dx and Top + dy.
    void PickPersonalDate(const QString& fieldName, int dx, int dy);
    void sBtnDokuClick();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGrunddaten();
    void buildAdresse();
    void buildAnstellung();
    void buildLohndaten();
    void buildLohnberechnung();
    void buildDiverses();
    // The date field an edit opens the calendar of; empty for other controls.
    QString dateFieldOf(QObject* control) const;
    void pickDateFor(QWidget* edit);

    bool bankMenuOff_ = false;
};

// The pre-created instance; null until CreatePersonalForm.
extern QPointer<TF_Personal> F_Personal;
// Opens the health insurers for the look-up and builds the window.
void CreatePersonalForm();
// Frees the window and closes the health insurers.
void FreePersonalForm();
// Shows the window modelessly; the rights are applied as it becomes active.
void ShowPersonalForm();
