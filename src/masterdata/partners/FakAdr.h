#pragma once

#include "platform/ui/window/FormPlacement.h"

#include <QDialog>
#include <QString>

#include <memory>

class DeferredClick;
class DataSource;
class DbEdit;
class DbMemo;
class DbRichEdit;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class Table;

// "Adressdaten ändern": address block, description, contact, memo and the four texts of one
// document header, edited in place through a second cursor on the header's table; number, object,
// date and amounts are shown read-only.
class TF_FakAdr : public QDialog
{
    Q_OBJECT
public:
    // The cursor is on the caller's database and table; dateField is the date shown.
    TF_FakAdr(const QString& databaseName, const QString& tableName, const QString& dateField,
        QWidget* parent = nullptr);
    ~TF_FakAdr() override;

    Table* TabEdit;
    DataSource* DsEdit;
    DbEdit* DBEditNr; // R_Nr
    DbEdit* DBEditObjektNr; // R_ObjektNr
    DbEdit* DBEditOMatch;
    DbEdit* DBEditName1;
    DbEdit* DBEditName2;
    DbEdit* DBEditName3;
    DbEdit* DBEditStrasse;
    DbEdit* DBEditPlz;
    DbEdit* DBEditOrt;
    DbEdit* DBEditDatum;
    DbEdit* DBEditBeschreibung;
    DbEdit* DBEditBetreuer;
    DbMemo* DBMemo1; // R_Memo
    DbRichEdit* DBReKopf;
    DbRichEdit* DBReFuss;
    DbRichEdit* DBReVorspann;
    DbRichEdit* DBReNachspann;
    QPushButton* btnKopfWaehlen; // "Wählen"
    QPushButton* btnFussWaehlen; // "Wählen"
    QMenu* PopupAdresse;
    QSplitter* SplitterTexts;
    QAction* ActionPost; // "Überneh&men" (F10)
    QAction* ActionCancel; // "&Abbrechen" (Alt+Backspace)
    QPushButton* btnPost;
    QPushButton* btnCancel;

    QString dateField() const { return dateField_; }

    // The address take-over of the menu item with that tag.
    void AdresseWaehlenClick(int tag);
    // The head/foot chooser from R_KFID; the definition's texts replace the row's only when a
    // definition other than 0 was confirmed with OK.
    void PanelKFDblClick();
    void Label13Click(); // head text
    void Label14Click(); // foot text
    void Panel4Click(); // lead-in text
    void Panel10Click(); // closing text

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void editText(DbRichEdit* control);

    std::unique_ptr<Table> table_;
    FormPlacement placement_;
    QString dateField_;
    QLabel* labelKopf_ = nullptr;
    QLabel* labelFuss_ = nullptr;
    QLabel* labelVorspann_ = nullptr;
    QLabel* labelNachspann_ = nullptr;
    DeferredClick* textClick_; // the head and foot texts take a double click as well
};

// The date a header shows: R_DatumDruck for open items, invoices and credit notes, R_DatumErstell
// for the other documents.
QString FakAdrDateField(const QString& tableName);
// Shows the dialog on the header's current row (located by R_ID in a cursor of its own);
// nothing is shown when the row is not found. Changes reach the caller's cursor when it re-reads.
void ShowFakAdrDialog(Table& header);
// The open dialog (tests); null when none is shown.
TF_FakAdr* CurrentFakAdr();
