// The period and scope dialog of the printed posting-journal list.
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/DataModuleHooks.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

#include <QApplication>
#include <QDate>
#include <QWidget>

#include <cmath>

namespace
{

using RowValue::Today;

// An empty print date reads as today.
TDateTime PrintDateOr(const Table& table)
{
    // The floor drops the time of day, leaving whole days for the month limits.
    const TDateTime date = std::floor(FieldAsDateDef(&table, QStringLiteral("R_DatumDruck"), NoDate));
    return date == NoDate ? Today() : date;
}

QPoint OptionPickerPlace()
{
    if (const QWidget* w = FindMainForm()) {
        const QRect r = w->frameGeometry();
        return {r.left() + 400, r.bottom() + 200};
    }
    return {400, 200};
}

} // namespace

// Offers the current month, whatever from and to held before, and returns true once range and
// scope are chosen. After a cancel both dates may already be changed.
bool RAListeZeitraum(TDateTime& from, TDateTime& to, int& scope)
{
    // A table object of its own: the list window's cursor and order stay as they are.
    TDateTime first = NoDate;
    TDateTime last = NoDate;
    {
        Table journal(QStringLiteral("TuloDB"), QStringLiteral("raliste.db"));
        // Ordered by print date, so the first and last rows give the journal's span without a full
        // read.
        journal.setIndexName(QStringLiteral("R_IDatumDruck"));
        journal.open();
        if (journal.isEmpty()) {
            ShowErrorBox(QStringLiteral("Keine Datensätze vorhanden!"));
            return false;
        }
        journal.first();
        first = FirstOfMonth(PrintDateOr(journal));
        journal.last();
        last = LastOfMonth(PrintDateOr(journal));
    }
    // An empty print date counts as today and can put the first row after the last: with 1 June
    // and 31 March, first becomes 31 March.
    if (first > last)
        first = last;
    const QString range = QStringLiteral("[") + DateToText(first) + QStringLiteral(" - ") + DateToText(last)
        + QStringLiteral("]");

    from = FirstOfMonth(Today());
    to = LastOfMonth(Today());
    if (!DataModuleUi().EnterDateRange(from, to, 122, 128,
            QStringLiteral("RA-Liste erstellen für den Zeitraum") + QStringLiteral("   ") + range))
        return false;
    // Only a range wholly outside the journal is refused. For a journal from 1 March to 31 May, 15
    // May to 30 June passes and 1 to 30 June does not.
    if (from > last || to < first) {
        ShowErrorBox(QStringLiteral("Ungültiger Datumsbereich!"));
        return false;
    }
    // A negative scope on entry skips the picker and means 0; a negative one coming back from the
    // picker makes the function return false.
    if (scope < 0) {
        scope = 0;
    } else {
        const QPoint place = OptionPickerPlace();
        scope = DataModuleUi().SelectRadioOption(place.x(), place.y(), scope,
            QStringLiteral("Ausgangsrechnungen|Gutschriften|Eingangsrechnungen|Alle Satzarten|"),
            QStringLiteral("Druckumfang wählen"));
    }
    return scope >= 0;
}
