#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>
#include <QString>

class DbEdit;
class DbRichEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;

// The drag of a service from the catalogue: the service number T_Nr as decimal ASCII.
inline const QString kTaetigMimeType = QStringLiteral("application/x-verimo-taetig");

// "Tätigkeiten": the catalogue of services the firm performs (TabTaetig) in the master-data
// frame, with the texts for day lists and control reports and the calculation values below.
class TF_Taetig : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Taetig(QWidget* parent = nullptr);
    ~TF_Taetig() override;

    QWidget* TsDetails;
    QWidget* PanelTexte;
    QLabel* Label3; // "Text für Tageslisten"
    QLabel* Label4; // "Text für Kontrollberichte"
    DbRichEdit* DBRETour;
    DbRichEdit* DBREKontroll;
    DbEdit* DBEdCalcBasis;
    DbEdit* DBEdCalcPrs;
    DbEdit* DBEdCalcMin;
    DbEdit* DBEdKostart;
    QLineEdit* EdKostartText;
    QMenu* PopupTaetig;
    QAction* Leistungssatzkopieren1;

    // The data module calls it after every scroll of the services; nothing to show.
    void ShowRecordPosition() { }

    void GridTaetigDblClick();
    // The service the grid stands on, as a drag from the catalogue; null without one.
    QMimeData* taetigDragData() const;
    // A drag is armed by a double click and starts at the next mouse move.
    bool dragArmed() const { return dragArmed_; }
    void PickTaetigDate(const QString& fieldName, int leftOffset, int topOffset);
    void DBEdKostartDblClick();
    void DBEdKostartChange();
    void DBEdCalcBasisDblClick();
    void Label3Click();
    void Label4Click();
    void DBEditEnter();
    void Leistungssatzkopieren1Click();
    // Copies the current service under the next free number and moves to the copy.
    void CopyTaetigRecord();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildDetails();
    void startDrag();

    bool dragArmed_ = false;
    bool popupOff_ = false;
};

// The pre-created instance; null until CreateTaetigForm.
extern QPointer<TF_Taetig> F_Taetig;
void CreateTaetigForm();
void FreeTaetigForm();
void ShowTaetigForm();
