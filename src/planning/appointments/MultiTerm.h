#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class DbGrid;
class MonthGrid;
class QMenu;
class QPushButton;
struct MultiTermObjects;

// "Mehrfachtermine erzeugen": copies of the appointment editor's current appointment for the
// selected objects on the days marked in a calendar of twelve months from the appointment's month.
class TF_MultiTerm : public QDialog
{
    Q_OBJECT
public:
    TF_MultiTerm(int objektNr, const QDate& date, QWidget* parent = nullptr);
    ~TF_MultiTerm() override;

    DbGrid* GridObjekte;
    MonthGrid* GridKalender;
    QMenu* PopupObjekte;
    QAction* AlleJa1;
    QAction* AlleNein1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    int SourceObjekt;
    QDate SourceDate;

    // The dates of the marked cells in calendar order.
    QList<QDate> MarkedDates() const;
    void ToggleDay(int col, int row);
    void ToggleObjekt();
    void SetObjektSelected(bool selected, bool moveOn);
    void SetAllSelected(bool selected);
    // For every marked day and selected object a copy; the number made.
    int CreateSelectedTermine();

private:
    std::unique_ptr<MultiTermObjects> objects_;
};

// The window for the appointment (its object and date), modal; copies are made on OK.
void ShowMultiTermForm(int objektNr, const QDate& date);
