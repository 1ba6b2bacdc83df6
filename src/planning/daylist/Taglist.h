#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>

class DbGrid;
class DbNavigator;
class DbRichEdit;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "Tageslisten": the tour days of one date, the objects of the current tour day and their
// activities, with what is done on them, printing and the day's appointments.
class TF_Taglist : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Taglist(QWidget* parent = nullptr);
    ~TF_Taglist() override;

    QLineEdit* EditDatum = nullptr;
    QToolButton* btnDayUp = nullptr;
    QToolButton* btnDayDown = nullptr;
    DbNavigator* DBNavigator = nullptr;
    QPushButton* btnPost = nullptr; // "Überneh&men"
    QPushButton* btnCancel = nullptr; // "&Abbrechen"
    QPushButton* btnInfo = nullptr;
    QPushButton* btnErzeugen = nullptr;
    QPushButton* btnDruck = nullptr;
    QPushButton* btnVorschau = nullptr;
    QPushButton* btnLiefersch = nullptr;
    QPushButton* btnUebersicht = nullptr;
    QPushButton* btnTermAnsehen = nullptr;
    QPushButton* btnTermVorschau = nullptr;
    QPushButton* btnTermDrucken = nullptr;
    DbGrid* GridTour = nullptr;
    DbGrid* GridObjekt = nullptr;
    DbGrid* GridTaetig = nullptr;
    QPushButton* LbTourText = nullptr; // "Text Tagesliste"
    QPushButton* LbKontrollText = nullptr; // "Text  Kontrollbericht"
    DbRichEdit* RichTourText = nullptr;
    DbRichEdit* RichKontrollText = nullptr;

    QMenu* MenuTour = nullptr;
    QAction* AlleTourenErledigen = nullptr;
    QAction* TourOffeneErledigt = nullptr;
    QAction* AlleTourenBisDatum = nullptr;
    QAction* OffenlisteAlleTouren = nullptr;
    QMenu* MenuObjekt = nullptr;
    QAction* ObjektOffeneErledigt = nullptr;
    QAction* ObjektHinzufuegen = nullptr;
    QMenu* MenuObjektVerlegen = nullptr;
    QAction* VerlegenGleichesDatum = nullptr;
    QAction* VerlegenAnderesDatum = nullptr;
    QMenu* MenuTaetig = nullptr;
    QAction* TaetigkeitHinzufuegen = nullptr;
    QAction* FormularZuweisen = nullptr;
    QAction* ErledigtSetzen = nullptr;
    QAction* UebertragenFolgetour = nullptr;
    QAction* VerlegenAndereTour = nullptr;
    QAction* Auslassen = nullptr;
    QAction* OffenSetzen = nullptr;

    QDate currentDate() const { return date_; }
    bool isPlanningDay() const { return planningDay_; }
    bool closeReminder() const { return closeReminder_; }

    // Shows the date: planning-day flag, rights of the window, tour days of the date.
    void SetCurrentDate(const QDate& date);
    // Object and activity grids usable exactly when the date has a tour day.
    void EnableGrids();
    // The enabled state of the grid menus for the current rows.
    void UpdateMenus();

    void AddObjektToTour();
    void AddTaetigkeit();
    // "E", "A", "O", "V", "Ü" (also as the activity menu sends them); other keys do nothing.
    void ChangeTaetigkeitState(QChar key);
    void MoveObjekt(bool sameDate);
    void SetObjektTaetigkeitenDone(bool wholeTour);
    void SetAllToursDone();
    void SetAllToursDoneUntil();
    void ShowOpenlist();
    void EditLieferscheinClick();
    void ShowUebersicht();
    void FormularZuweisenClick();
    // The navigator's delete on the grid that has the focus; asks first.
    void DeleteCurrent(DbGrid* grid);

    // Printing and the day's appointments.
    void sbtnPrintClick(bool preview);
    void PrintTaglistRange(const QDate& from, const QDate& to);
    void ShowTerminList();
    void PrintTerminSheets(bool preview);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    void applyRights();
    void stepDay(int days);
    void dateEdited();
    void refreshLists();
    void bindNavigator(DbGrid* grid);
    bool confirmMoveDate(QDate& date);
    void editText(DbRichEdit* view);
    int currentTourNr() const;
    QDate tourDayDate() const;

    QDate date_;
    bool planningDay_ = true;
    bool closeReminder_ = false;
    bool canChange_ = false;
    QPointer<QWidget> savedControl_;
    DbGrid* navigatorGrid_ = nullptr;
};

// Opens the day-list window on today, modally (menu item "Tageslisten", right of function 15).
void ShowTaglistForm();
