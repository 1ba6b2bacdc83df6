#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbRichEdit;
class UmsatzBarChart;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class Table;

// "Material": the articles of one stock (TabArtikel filtered on A_ObjID; 0 is the central stock)
// in the master-data frame, with stock, suppliers and turnover on its pages, the copy of an
// article, the import of central articles into an object's stock and the article list.
class TF_Artikel : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Artikel(QWidget* parent = nullptr);
    ~TF_Artikel() override;

    enum Page { PageGrunddaten, PageLager, PageLieferanten, PageUmsatz };

    // The shown stock: the object's internal id and number, both 0 for the central stock.
    int objId() const { return objId_; }
    int objNr() const { return objNr_; }
    bool setStock(int objId, int objNr); // false when the stock could not be read

    QWidget* TsGrunddaten;
    QWidget* TsLager;
    QWidget* TsLieferanten;
    QWidget* Umsatzstatistik;
    DbEdit* DBEditArtNo;
    DbEdit* DBEditEkPreis;
    DbEdit* DBEditAufschlag;
    DbEdit* DBEditVk1;
    DbEdit* DBEditLagermenge;
    DbEdit* DBEditKostart;
    DbEdit* DBEditKostartText;
    DbEdit* DBEditHauptLief;
    DbEdit* DBEditVormerkung;
    QLabel* lbBeschreibung;
    DbRichEdit* DBRichEditBeschreibung;
    DbLookupComboBox* DBLuCbMwst;
    DbLookupComboBox* DBLuCbVE;
    DbLookupComboBox* DBLuCbBestMode;
    DbCheckBox* DBCbBestand;
    QWidget* PanelVormerk;
    DbMemo* DBMemoVormerk;
    QPushButton* btnVormerkOK;
    DbGrid* GridLiefArt;
    DbGrid* GridUmsatzA;
    UmsatzBarChart* DBChartUmsatz;
    QLineEdit* EditAktJahr;
    QSpinBox* UpDown1;
    QPushButton* sbtnImport;
    QPushButton* sbtnDelObjArt;
    QLabel* lbRecordCount;
    QLabel* lbRecordNo;
    QMenu* PopupArtikel;
    QAction* ArtikelsatzKopieren;
    QAction* TextbausteinLaden;
    Table* Qmwst;

    void ShowRecordPosition();
    // The pop-up menu of the list opens only for a user who may change articles.
    bool popupAllowed() const { return !popupOff_; }

    // Handlers.
    void DBEditEkPreisExit();
    void DBEditVk1Exit();
    void DBEditLagermengeExit();
    void lbBeschreibungClick();
    void DBEditHauptLiefDblClick();
    void KostartDblClick();
    void DBEditVormerkungDblClick();
    void EditAktJahrChange();
    void PageControl1Change();
    bool umsatzPageShown() const;
    void refreshChart();
    // "Artikelsatz kopieren": the new number, "" when nothing was copied.
    QString CopyArticle();
    void TextbausteinLadenClick();
    void ImportFromCentralStock();
    void DeleteObjectStocks();

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGrunddaten();
    void buildLager();
    void buildLieferanten();
    void buildUmsatz();
    void buildVormerkPanel();
    void buildPopup();
    void closeAuxTables();
    void reopenMwstQuery();

    int objId_ = 0;
    int objNr_ = 0;
    bool popupOff_ = false;
};

// The pre-created instance; null until CreateArtikelForm.
extern QPointer<TF_Artikel> F_Artikel;
void CreateArtikelForm();
void FreeArtikelForm();
// Shows the stock of the object (0, 0: the central stock) modelessly, with the statistics year
// set to the current year; "del ObjArt" only in service mode.
void ShowArtikelForm(int objId, int objNr);
