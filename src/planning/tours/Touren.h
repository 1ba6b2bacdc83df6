#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class QMenu;
class QResizeEvent;

// "Touren": the tours with their objects, the objects' services and the further staff. Created
// once at program start and kept until the end; the main window shows it non-modally. Its
// tables are open while it is shown.
class TF_Tour : public MasterDataWindow
{
    Q_OBJECT
public:
    static constexpr TRightFunction RightFunction = 14;

    explicit TF_Tour(QWidget* parent = nullptr);
    ~TF_Tour() override;

    QWidget* TsObjekte;
    DbGrid* GridTourObj; // objects of the tour
    DbGrid* GridTourTaetig; // services of the current object, read-only
    DbGrid* GridTourPers; // further staff
    QLabel* lbRecordCount;
    QLabel* lbRecordNo;
    QLabel* lbFeiertag;
    QPushButton* sbtnObjPrint; // "Objekte": "Druck"
    QPushButton* sbtnObjPreview; // "Objekte": "Vorschau"
    QMenu* PopupTour;
    QAction* NeueTour1;
    QAction* TourDuplizieren1;
    QMenu* PopupObjekt;
    QAction* NachOben1;
    QAction* NachUnten1;
    QAction* SortUhrzeit1;
    QAction* ObjektHinzu1;
    QMenu* PopupTaetig;
    QAction* Fixtermine1;
    QAction* Terminvorschau1;
    QLabel* lbSortObj; // hidden: the object picker's sort field

    // Every tour's next date brought forward.
    void UpdateAllNextDates();
    void UpdateNextDate();
    void ShowFeiertag();
    void ShowRecordPosition();
    void FocusObjektField(const QString& componentName);
    // The object picker at the active window, starting on the typed number; keeps the sort field.
    int PickTourObjekt(int typed);

    void NeueTourClick();
    void DuplicateTour();
    void MoveObjekt(bool up);
    void SortObjekteByTime();
    void AddObjekt();
    void EditFixTermine();
    void ShowTerminVorschau();
    // By the column of the tour grid: number proposal, calendar or staff picker.
    void GridTourDblClick();
    void PickNextDate();
    void PickPerson();
    void PickTourPers();
    void PickObjekt();
    void printObjekte(bool preview);

protected:
    void applyRights() override;
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void bindNavigator(DbGrid* grid);
    bool taetigHasFixtermine() const;
    void widenForObjectsPage();
    // The window wider by lack, as far as the screen has room.
    void growBy(int lack);
    // The objects page's columns and splitter shared so that the services are read whole.
    void shareObjectsPage();

    QList<DbGrid*> grids_;
    bool sharing_ = false;
};

extern QPointer<TF_Tour> F_Tour;

// The pre-created window (made once).
void CreateTourForm();
void ShowTourForm();
