#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbEdit;
class DbGrid;
class DbLookupComboBox;
class QLabel;
class QMenu;

// "Notdienste": the contractors called in emergencies (TabNotdienst) in the master-data frame,
// with address, trade and contact on the first page, bank and memo on the second. Objects list
// the emergency services responsible for them.
class TF_Notdienst : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Notdienst(QWidget* parent = nullptr);

    QWidget* TsGrunddaten;
    QWidget* TsBankMemo;
    DbEdit* DBEditNdNr;
    DbLookupComboBox* DBLuCbNdBankname;
    DbLookupComboBox* DBLuCbNdBankBlz;
    QMenu* PopupBanken;
    QLabel* lbRecordCount; // right-aligned in at least 5 characters
    QLabel* lbRecordNo;
    // Hidden: the columns the emergency-service picker lends to the record picker.
    DbGrid* GridSelND;

    // Record count and current record number of TabNotdienst into the two labels.
    void ShowRecordPosition();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;

private:
    void buildGrunddaten();
    void buildBankMemo();
    // The create right of the emergency services, before a new row is started.
    void guardInsert();

    bool bankMenuOff_ = false;
};

// The pre-created instance; null until CreateNotdienstForm.
extern QPointer<TF_Notdienst> F_Notdienst;
// Creates the instance and lets the data module reach its record position.
void CreateNotdienstForm();
void FreeNotdienstForm();
// Shows the pre-created window modelessly.
void ShowNotdienstForm();
// The modal choice of an emergency service through a separate, never shown instance of the
// window; the pre-created one is neither used nor changed. The chosen ND_Nr, the start number
// on cancel.
int SelectNotdienst(int startNr, int left, int top);
