#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DataSource;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbRichEdit;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class Table;

// "Adressen": the firm's central address list (TabAdress) in the master-data frame, with contact
// persons, notes, further data, journal, protocol and free search words on its pages; addresses
// can be filtered by an expression or a phone number, marked, copied into master records and used
// for serial letters.
class TF_Adress : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Adress(QWidget* parent = nullptr);
    ~TF_Adress() override;

    enum Page {
        PageGrunddaten,
        PageAnsprech,
        PageNotizen,
        PageZusatz,
        PageJournal,
        PageProtokoll,
        PageSuchbegriffe
    };

    QWidget* TsGrunddaten;
    QWidget* TsAnsprech;
    QWidget* TsNotizen;
    QWidget* TsZusatz;
    QWidget* TsJournal;
    QWidget* TsProtokoll;
    QWidget* TsSuchbegriffe;

    QLineEdit* EditFilter; // phone filter
    QComboBox* cbAuswahl; // expression filter with its history
    QLabel* lbReccount;
    QPushButton* sbtnMailing;
    QPushButton* sbtnSerbrief;
    QPushButton* sbtnDocview;
    QLabel* lbSortKunde;
    QLabel* lbSortObjekt;
    QLabel* lbSortLieferant;
    QLabel* lbSortPersonal;

    DbEdit* DBEditAPlz;
    DbEdit* DBEditAOrt;
    QList<DbEdit*> linkEdits; // tags 11 .. 15
    DbLookupComboBox* DBLuCbBankname;
    DbLookupComboBox* DBLuCbBLZ;
    DbRichEdit* DBRichAnsprechMemo;
    DbRichEdit* DBRichNotizen;
    DbRichEdit* DBRichBeschreibung;
    DbRichEdit* DBRichJourInfo;
    QPushButton* Button5; // "Neu"
    QPushButton* Button4; // "Löschen"
    DbGrid* DBGrid4;
    DbGrid* DBGrid3;
    DbGrid* GridProto;
    QMenu* pmAdressFuncs;
    QMenu* pmFeldnamen;
    QMenu* pmVerbindung;

    Table* TabAAnsprech;
    Table* TabJour;
    Table* TabProto;
    Table* TabApNames;
    DataSource* DsAAnsprech;
    DataSource* DsJour;
    DataSource* DsProto;

    void OpenAdressTables();
    void CloseAdressTables();
    void ShowRecordPosition(int recNo, int recordCount);

    // Handlers.
    void cbAuswahlExit();
    void EditFilterKeyUp();
    void Feldnamenbernehmen(const QWidget* edit);
    void Verbindungloeschen(int tag);
    void PrefTabsDblClick(int tag);
    void PlzOrtDblClick(bool byPlz);
    void CreateRole(int kind); // the tag of the link: 11 customer .. 15 emergency service
    void nderungenmitteilen1Click();
    void MarkAll(bool flag);
    void Gewhltespeichern1Click();
    void Auswahlladen1Click();
    void PrintPrevClick(int tag);
    void sbtnMailingClick();
    void sbtnSerbriefClick();
    void sbtnDocviewClick();
    void Button5Click();
    void Button4Click();
    void EditRichField(DbRichEdit* control, DbGrid* afterwards);
    void BankChosen(bool byName);

protected:
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildToolBar();
    void buildGrunddaten();
    void buildAnsprech();
    void buildNotizen();
    void buildZusatz();
    void buildJournal();
    void buildProtokoll();
    void buildSuchbegriffe();
    void buildMenus();
    DbEdit* addEdit(
        QGridLayout* g, int row, int column, const QString& label, const QString& field, int span = 1);
    void addFieldNameMenu(QWidget* page);
    void detailKeys(DbGrid* grid, DbRichEdit* memo);

    bool columnsShared_ = false;
};

extern QPointer<TF_Adress> F_Adress;
void CreateAdressForm();
void FreeAdressForm();
void ShowAdressForm();
