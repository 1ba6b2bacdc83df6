#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QDate>
#include <QPointer>

class DbCheckBox;
class DbEdit;
class DbRichEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;

// "Erfassung Terminaufträge": the one-off jobs at objects (TermObj.DB), with their place in a
// tour's day list, delivery note and announcement. Shown modally.
class TF_TermEdit : public MasterDataWindow
{
    Q_OBJECT
public:
    static constexpr TRightFunction RightFunction = 20;

    explicit TF_TermEdit(QWidget* parent = nullptr);
    ~TF_TermEdit() override;

    QComboBox* CBFilter; // "&Filter"
    QCheckBox* CBNurOffene; // "Nur offene"
    QPushButton* sbtnLieferschein; // "&Liefersch."
    QPushButton* sbtnErlLoeschen; // "Erl. lösch."
    QPushButton* sbtnArbeitsPrint; // "Arbeitssch.": "Drucken"
    QPushButton* sbtnArbeitsPreview; // "Arbeitssch.": "Vorschau"
    QPushButton* sbtnOptionen; // "Optionen"
    QPushButton* sbtnClose; // "S&chließen"
    QFrame* PanelOptionen;
    DbCheckBox* DBCBTaglist; // "Termin übernehmen in Tour"
    DbEdit* DBEdTourNr;
    DbCheckBox* DBCBAlarm; // "Termin melden am"
    DbEdit* DBEdAlarmDate;
    DbEdit* DBEdAlarmTime;
    QWidget* TsTermin;
    DbEdit* DBEdPersNo; // "Mitarbeiter"
    DbEdit* DBEdBetreuer; // "Mitarbeiter-Name"
    DbEdit* DBEdGPreis; // "Brutto-Betrag"
    QLabel* LbArbeitsanweisung; // "Arbeitsanweisung"
    DbRichEdit* DBRichText;
    QMenu* PopupGrid;
    QAction* Mehrfachtermin1;
    QAction* ErledigtSetzen1;
    QAction* OffenSetzen1;
    QAction* EintragHinzu1;
    QAction* Abbrechen1;

    // Defaults of the next new appointment.
    QDate RememberedDate;
    int RememberedObjekt = 0;

    void InitNewTermin();
    void RememberTermin();
    void SetObjekt(int objektNr);
    void ApplyFilter();
    void SetDone(bool done);
    void ToggleDone();
    void PickTerminDate();
    void PickObjekt();
    void PickPerson();
    void PickTour();
    void PickAlarmDate();
    void LieferscheinClick();
    void ErlLoeschenClick();
    void ArbeitsscheineClick(bool preview);
    void MehrfachterminClick();
    void DeleteTermin();
    void GridDblClickAction();
    void printFiltered(bool preview);

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool editable() const;
    QPoint dragStart_;
};

extern QPointer<TF_TermEdit> F_TermEdit;

// The editor on the appointment with that id (0: none located), modal.
void ShowTermEditForm(int terminId);
