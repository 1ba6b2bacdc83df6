/*
 * Supplies the building blocks of a working-time window: the linked records table, the staff grid,
 * the day picker, the record columns, the day and month filters and the focus shortcuts.
 * SetUpZeiterfRecords ties the records to the employee table of DataModule1 and adds the lookup
 * fields that ZeiterfRecordColumns refers to, so those columns need a table prepared by it. The
 * filters work on top of that link and are set again whenever another day or employee is to be
 * shown.
 */
#include "worktime/entry/ZeiterfParts.h"

#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridColumn.h"

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QShortcut>

void SetUpZeiterfRecords(Table& records, Table& kinds, Table& objects)
{
    records.setObjectName(QStringLiteral("TabZeiterf"));
    records.setMasterSource(DataModule1->TabPersonal);
    records.setMasterFields(QStringLiteral("P_Nr"));
    records.setIndexFieldNames(QStringLiteral("Z_PersNr"));
    // Z_Art is matched with ZA_Type in kinds and yields ZA_Kurztext; the object's name is found
    // the same way through Z_ObjNr.
    records.addLookupField(QStringLiteral("ZeitartKurz"), ftString, 10, QStringLiteral("Z_Art"), &kinds,
        QStringLiteral("ZA_Type"), QStringLiteral("ZA_Kurztext"));
    records.addLookupField(QStringLiteral("ObjektMatch"), ftString, 40, QStringLiteral("Z_ObjNr"), &objects,
        QStringLiteral("O_Nr"), QStringLiteral("O_Match"));
}

DbGrid* CreateZeiterfStaffGrid(QWidget* parent)
{
    auto* grid = NewNamed<DbGrid>("GridPersonal", parent);
    grid->setDataSource(DataModule1->DsPersonal);
    grid->setColumns({{QStringLiteral("P_Nr"), QStringLiteral("P-Nr."), 50},
        {QStringLiteral("P_Match"), QStringLiteral("Mitarbeiter-Name"), 160}});
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setAutoSort(false);
    grid->setMinimumWidth(250);
    grid->setMaximumWidth(270);
    return grid;
}

QDateEdit* CreateZeiterfDayPicker(QWidget* parent)
{
    auto* picker = NewNamed<QDateEdit>("DateTimePicker1", parent);
    picker->setLocale(QLocale(QLocale::German, QLocale::Germany));
    picker->setDisplayFormat(QStringLiteral("dddd, d. MMMM yyyy"));
    picker->setMinimumWidth(230);
    picker->setDateRange(QDate(2002, 1, 1), QDate(2100, 12, 31));
    return picker;
}

QVector<DbGridColumn> ZeiterfRecordColumns()
{
    DbGridColumn objektName{QStringLiteral("ObjektMatch"), QStringLiteral("Obj.-Bezeich"), 150};
    // The name is derived from Z_ObjNr, so it is changed by editing the number in the column
    // before it.
    objektName.readOnly = true;
    return {{QStringLiteral("ZeitartKurz"), QStringLiteral("Art"), 70},
        {QStringLiteral("Z_Stunden"), QStringLiteral("Stunden"), 70},
        {QStringLiteral("Z_ObjNr"), QStringLiteral("Objekt"), 60}, objektName,
        {QStringLiteral("Z_Text"), QStringLiteral("Text"), 200},
        {QStringLiteral("Z_EkPreis"), QStringLiteral("Std-Satz"), 80},
        {QStringLiteral("Z_Kostart"), QStringLiteral("Kostart"), 60}};
}

void FilterZeiterfToDay(Table& records, const QDate& day)
{
    // 3 May 2024 becomes the condition Z_Datum=03.05.2024.
    records.setFilter(QStringLiteral("Z_Datum=") + day.toString(QStringLiteral("dd.MM.yyyy")));
    records.setFiltered(true);
}

void FilterZeitsumMonth(Table& totals, int personalNr, const QDate& day)
{
    totals.setFilter(QStringLiteral("ZS_PersNo=%1 AND ZS_Monat=%2 AND ZS_Jahr=%3")
                         .arg(personalNr)
                         .arg(day.month())
                         .arg(day.year()));
    totals.setFiltered(true);
    totals.first();
}

void AddFocusRing(QWidget* window, const QList<QWidget*>& ring)
{
    // The lambda keeps its own copy of the ring, so the caller's list may go; the widgets in it
    // must live as long as the window's shortcuts.
    const auto step = [window, ring](int delta) {
        int at = ring.indexOf(window->focusWidget());
        // Adding the size before the modulo keeps a backward step from going negative: with three
        // widgets, stepping back from 0 gives (0 - 1 + 3) % 3 = 2. When the focus is outside the
        // ring, either key goes to its first widget. The ring must hold at least one widget.
        at = at < 0 ? 0 : (at + delta + ring.size()) % ring.size();
        ring[at]->setFocus();
    };
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), window), &QShortcut::activated,
        window, [step] { step(1); });
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), window), &QShortcut::activated,
        window, [step] { step(-1); });
}
