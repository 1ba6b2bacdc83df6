#pragma once

#include "platform/ui/window/RunGuardedDialog.h"

#include <QSet>
#include <QString>

#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Table;

// Builds the address book (Adress.DB with its contact persons in AAnsp.DB) from customers,
// objects, suppliers, staff and emergency services. The grid shows each group's number range and
// takes an offset per group so the address numbers do not collide.
class TF_CnvAdress : public RunGuardedDialog
{
    Q_OBJECT
public:
    explicit TF_CnvAdress(QWidget* parent = nullptr);
    ~TF_CnvAdress() override;

    // State of one run: the keys of the addresses seen so far and the current group's offset.
    struct RunState {
        QSet<QString> seenKeys;
        qint64 offset = 0;
    };

    void FillNumberRanges();
    void RecalcNumberGrid();
    bool NumberRangesOk();
    // "Starten".
    void btnStartClick();
    // The run; one transaction: an error or a refused address leaves the address book as it was
    // and raises (EAbort when a rule has shown its message already).
    void ConvertAddresses();
    void TransferRoleAddresses(const QString& tableName, int row, RunState& state);
    void CopyContactPersons(const QString& tableName, const QString& prefix, int adressId, int sourceId);

    // Grid cells, row 1 to 5 and column 1 to 6 as the titles count them.
    QString GridText(int row, int column) const;
    void SetGridText(int row, int column, const QString& text);
    qint64 GridInt(int row, int column) const;

    QTableWidget* TheGrid = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnClose = nullptr;
    Table* TabAAnsp = nullptr;
    Table* TabJour = nullptr;
    Table* TabProto = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLine(const QString& line);
    void emptyAddressTables();
    void addExistingKeys(RunState& state);
    void setRunning(bool running);

    bool recalculating_ = false;
    // A second cursor on the group being copied, for its contact persons.
    std::unique_ptr<Table> contactSource_;
};

// When the master tables hold records: the window, placed below the main window, modal.
void ShowCnvAdressForm();
// The main-window command: asks before it works on an address book that holds records.
void StartCnvAdressFromMenu();
