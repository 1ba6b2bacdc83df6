#pragma once

#include "masterdata/reference/RefTableWindow.h"

#include <QPointer>

class QAction;
class QMenu;
class Table;

// "Berichtsintervalle": the named interval patterns (ZahlIV.DB) on which control reports are
// printed. The definition is written only by the two pattern editors (shorter than a month, a
// month or more); objects name a pattern as their report interval.
class TF_ZahlInterv : public TF_RefTable
{
    Q_OBJECT
public:
    explicit TF_ZahlInterv(QWidget* parent = nullptr);

    QPushButton* btnSmallerMonth; // "&< Monat"
    QPushButton* btnGreaterMonth; // "&>= Monat"
    QMenu* PopupMenu1; // the grid's pop-up menu

    // The pattern editor on the current row's definition; OK stores the new definition.
    void btnSmallerMonthClick();
    void btnGreaterMonthClick();

private:
    void editPattern(bool longInterval);
};

// The rules of the window's table: a new row's key and empty texts (with the create right), and
// the refusal to delete a pattern that an object uses as its report interval.
void ZahlIntervNewRecord(Table& t);
void ZahlIntervBeforeDelete(Table& t);

// The open window while ShowZahlIntervForm runs; null otherwise.
extern QPointer<TF_ZahlInterv> F_ZahlInterv;
// Opens the window's table and shows the window modally; the table closes with the window.
void ShowZahlIntervForm();
