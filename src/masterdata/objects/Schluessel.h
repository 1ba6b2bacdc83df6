#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbMemo;

// "Schlüsselverwaltung": the register of the keys the firm holds for its objects (TabSchluessel):
// which key of which object, which staff member holds it since when. Shown modally.
class TF_Schluessel : public MasterDataWindow
{
    Q_OBJECT
public:
    // The keys are object data: viewing, creating, changing and deleting follow the objects' rights.
    static constexpr TRightFunction RightFunction = 10;

    explicit TF_Schluessel(QWidget* parent = nullptr);
    ~TF_Schluessel() override;

    QWidget* TsGrunddaten;
    DbMemo* DBMemoBemerkung;
    QLabel* lbRecordCount;
    QLabel* lbRecordNo;
    QLabel* lbSortObj; // hidden: the object picker's sort field

    // Record count and current record number, each right-aligned to five places.
    void ShowRecordPosition();
    // By the grid's selected column: object picker, staff picker or calendar.
    void GridSchluesselDblClick();
    void SelectKeyObjekt();
    void SelectKeyHolder();
    void PickKeyDate();

    // The object number an S_Objekt text starts with (leading blanks skipped); 0 when none.
    static int ObjektNrOfText(const QString& text);

protected:
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mayInsert() const;
};

// The window while it is shown; null otherwise.
extern QPointer<TF_Schluessel> F_Schluessel;
// Creates the window, opens the key table, shows the window modally, then closes the table and
// frees the window (also when showing fails).
void ShowSchluesselForm();
