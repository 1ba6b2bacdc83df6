#pragma once

#include "masterdata/MasterDataWindow.h"
#include "platform/ui/window/ScopedConnections.h"

#include <QPointer>

class DataSource;
class DbEdit;
class DbGrid;
class DbRichEdit;
class ObjTaetigPage;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class Table;

// "Objekte": the objects the firm services (TabObjekt) in the master-data frame, with address,
// contacts, site data, services, control-report settings, billing, emergency services, tenants
// and open items on its pages. The services page (ObjTaetigPage) is embedded and told of every
// change of the current object and of the rights. Renumbering and deleting an object are left to
// the core's master rules, each a cascade in one transaction.
class TF_Objekt : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Objekt(QWidget* parent = nullptr);
    ~TF_Objekt() override;

    // Pages by index, as the user sees them.
    enum Page {
        PageGrunddaten,
        PageAnsprech,
        PageObjektdaten,
        PageTaetigkeit,
        PageBerichte,
        PageFaktura,
        PageNotdienste,
        PageMieter,
        PageOposten
    };

    QCheckBox* cbFilter; // "nur Aktive"
    QWidget* TsGrunddaten;
    QWidget* TsAnsprech;
    QWidget* TsObjektdaten;
    ObjTaetigPage* TsTaetigkeit;
    QWidget* TsBerichte;
    QWidget* TsFaktura;
    QWidget* TsNotdienste;
    QWidget* TsMieter;
    QWidget* TsOposten;
    DbEdit* DBEditONr;
    QMenu* PopupKundenAdresse;
    DbRichEdit* DBMemoOBeschreibung;
    QLineEdit* edBerichtformName;
    QPushButton* Button1; // "Druckf&ormular"
    DbGrid* GridTouren;
    DbGrid* DBGridNotdienst;
    DbRichEdit* DBRichEditONDInfo;
    DbGrid* DBGridMieter;
    DbGrid* GridOp;
    QPushButton* sbtnNotes;
    QPushButton* sbtnLager;
    QPushButton* sBtnDoku;
    QGroupBox* GroupObjAdr;
    QPushButton* sbtnPrintObjAdr;
    QPushButton* sbtnPreviewObjAdr;
    QGroupBox* GroupTaetig;
    QPushButton* sbtnPrintTaetig;
    QPushButton* sbtnPreviewTaetig;
    QGroupBox* GroupMieter;
    QPushButton* SpeedButton3; // "Druck" of tenants / emergency services
    QPushButton* SpeedButton4; // its "Vorschau"

    // The window's own tables.
    Table* TabLUNd;
    DataSource* DsLUNd;
    Table* TabLUKunde;
    DataSource* DsLUKunde;
    Table* TabOP;
    DataSource* DsOP;

    void ShowBerichtFormName();

    void FormShow();
    void FormHide();
    void cbFilterClick();
    void SelectKunden();
    void DBEditOVertragsbeginnClick();
    void btnGetKundenAdrClick();
    void btnGetObjektadrClick();
    void btnSelAdressClick();
    void Kundenadressebernehmen1Click();
    void sbtnNotesClick();
    void sbtnLagerClick();
    void sBtnDokuClick();
    void sbtnPrintObjAdrClick(int tag);
    void sbtnPrintTaetigClick(int tag);
    void SpeedButton3Click(int tag);
    void Button1Click();
    void DBGridNotdienstDblClick();
    void LbOBeschreibungClick();
    void Panel13Click();
    void NotdiensteShow();
    void NotdiensteHide();

    void OpenObjektDetailTables();
    void CloseObjektDetailTables();
    void TakeKundenAdresse(const QString& prefix);
    bool ObjNotdienstListed(int notdienstNr);
    // The table the navigator and the post / cancel actions serve now.
    Table* servedTable() const;

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildGrunddaten();
    void buildAnsprech();
    void buildObjektdaten();
    void buildBerichte();
    void buildFaktura();
    void buildNotdienste();
    void buildMieter();
    void buildOposten();
    void buildSideButtons();
    void wireDetailFocus(QWidget* control, DataSource* source, DbGrid* grid);
    void detailEntered(DataSource* source, DbGrid* grid);
    void detailExited(DbGrid* grid);
    void syncActions();
    void currentObjectChanged();
    // Prints a group of the side panel: variant choice, family check, layout file.
    void printGroup(
        int formType, int tag, QPushButton* pressed, const std::function<void(bool, const QString&)>& print);
    void PickObjektDate(const QString& field, int dx, int dy);
    // Reads an address and writes it, search key left alone, into the current object; not posted.
    void copyAddressInto(Table& from, const QVariant& key, const QString& keyField, const QString& fromPrefix,
        const QString& toPrefix, const QString& notFound);
    void lookUpTaetigGrid();

    DataSource* served_ = nullptr;
    bool refreshWasOn_ = false;
    bool detailFocused_ = false;
    bool popupsOff_ = false;
    QPointer<DbGrid> taetigGrid_;
    ScopedConnections detailFocus_; // last: ends before QWidget's destructor moves the focus
};

// The pre-created instance; null until CreateObjektForm.
extern QPointer<TF_Objekt> F_Objekt;
void CreateObjektForm();
void FreeObjektForm();
// Shows the window modelessly.
void ShowObjektForm();
