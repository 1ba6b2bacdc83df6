#pragma once

#include <QString>
#include <QWidget>

class DbGrid;
class QAction;
class QMenu;
class QMimeData;
class Table;

// The object window's services page "T&ätigkeit": the services contracted for the data module's
// current object (TabObjTaetig, linked to TabObjekt). Services come from the catalogue by the
// service picker, by "Tätigkeit hinzufügen", by a drop from the services window's grid or from a
// quotation's service lines.
class ObjTaetigPage : public QWidget
{
    Q_OBJECT
public:
    explicit ObjTaetigPage(QWidget* parent = nullptr);
    ~ObjTaetigPage() override;

    // The object window calls this when its current object changes and when it is activated.
    void ObjectChanged();
    // The object window passes on its rights (function 10) at every activation.
    void ApplyRights(bool canChange, bool canCreate, bool canDelete);

    DbGrid* GridOTaetig;
    DbGrid* GridSelInterv; // hidden; lent to the interval picker
    QMenu* PopupTaetig;
    QAction* nachoben1;
    QAction* nachunten1;
    QAction* Taetigkeithinzufuegen1;
    QAction* TerminVorschau1;
    QAction* Angebotbernehmen1;
    QAction* KontrollListeerstellen1;

    // Opens the picker of the selected column (service, interval, first date, form file).
    void SelectTaetigkeit();
    // Leaving a column of a row whose service is not in the catalogue; false when the column
    // must not be left.
    bool GridOTaetigColExit(int column);
    // A drag is taken only when it carries a service of the catalogue.
    bool GridOTaetigDragOver(const QMimeData* data) const;
    // The current row (a new one in an empty list) takes the dropped service; false when nothing
    // was taken.
    bool GridOTaetigDragDrop(const QMimeData* data);
    void nachoben1Click();
    void nachunten1Click();
    void Taetigkeithinzufuegen1Click();
    // Enables the menu items that fit the selected column and the rights.
    void PopupTaetigPopup();
    void TerminVorschau1Click();
    void Angebotbernehmen1Click();
    void KontrollListeerstellen1Click();

    // Swaps the contents of the current row with its neighbour; the internal IDs stay.
    static void MoveObjTaetigRow(Table* table, bool up);
    // The row's service number is in the catalogue.
    static bool ObjTaetigServiceExists();
    // Takes the service lines of the quotation with that number over into the current object.
    void TakeAngebot(const QString& angebotNr);
    // The service lines of the located quotation (TabAngKopf's current row).
    void TakeAngebotTaetigkeiten();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void selectTaetigkeitColumn(const QString& fieldName);
    void selectService();
    void selectInterval();
    void selectStartDate();
    void selectFormFile();
    QWidget* hostWindow() const;
    bool isServiceColumn(int column) const;
    void selectField(const QString& fieldComponentName);

    bool canChange_ = true;
    bool canCreate_ = true;
    bool canDelete_ = true;
    bool colExitBusy_ = false;
    int lastColumn_ = 0;
};
