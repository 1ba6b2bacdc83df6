/*
 * Creates, copies, filters, completes and deletes appointment rows of TermObj.DB without touching
 * a widget. InitNewTermin and SetTerminDone change the current row of a table the caller passes in
 * and leave the posting to the caller. CopyTermin and DeleteDoneTermine open tables of their own
 * and post there, and CreateSelectedTermine wraps a whole series of copies in one transaction.
 * Appointments and day-list activities in TglTaet.DB point at each other: T_TglID holds an
 * activity's A_TOTID, and A_TermID holds an appointment's T_ID, so completing or deleting an
 * appointment also updates the other side.
 */
#include "planning/appointments/TerminRules.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace
{

const QString kTermObj = QStringLiteral("TermObj.DB");

constexpr int kStateOpen = 0;
constexpr int kStateDone = 4;

QString Condition(const char* field, TFieldType type, const QVariant& value)
{
    return FilterEquals(QLatin1String(field), type, value);
}

} // namespace

void InitNewTermin(Table& termine, const QDate& date, int objektNr)
{
    RowValue::Set(termine, "T_ID", NextFreeID(termine, QStringLiteral("T_ID")));
    RowValue::SetDate(termine, "T_Date", date);
    RowValue::SetDate(termine, "T_SperrDatum", date);
    for (const char* zeroTime : {"T_Time", "T_AlarmTime", "T_AlarmDate"})
        RowValue::Clear(termine, zeroTime);
    RowValue::Set(termine, "T_Objekt", objektNr);
    RowValue::Set(termine, "T_ObjName",
        StoredValue(
            QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_Match")));
    for (const char* empty : {"T_Kurztext", "T_RgNummer", "T_Betreuer", "T_Text"})
        RowValue::Clear(termine, empty);
    RowValue::SetMoney(termine, "T_GPreis", 0);
    for (const char* zero : {"T_PersNo", "T_Druck", "T_MusterID", "T_LsID", "T_TourNr"})
        RowValue::Set(termine, zero, 0);
    for (const char* off : {"T_Buchsperre", "T_Erledigt", "T_Alarm", "T_Taglist", "T_AlarmDone"})
        RowValue::Set(termine, off, false);
}

// The object condition comes before the date condition, and the open-only one comes last. With
// kind None and onlyOpen false the list stays empty, so the joined text is empty too.
QString TerminFilterText(TerminFilterKind kind, const QDate& date, int objektNr, bool onlyOpen)
{
    QStringList parts;
    if (kind == TerminFilterKind::Objekt || kind == TerminFilterKind::DateObjekt)
        parts << Condition("T_Objekt", ftInteger, objektNr);
    if (kind == TerminFilterKind::Date || kind == TerminFilterKind::DateObjekt)
        parts << Condition("T_Date", ftDate, date);
    if (onlyOpen)
        parts << Condition("T_Erledigt", ftBoolean, false);
    return parts.join(QStringLiteral(" AND "));
}

void SetTerminDone(Table& termine, bool done)
{
    EnsureEditState(&termine);
    RowValue::Set(termine, "T_Erledigt", done);
    // A T_TglID of 0 means that the appointment is in no day list, so there is no activity to
    // update.
    const int activity = RowValue::Int(termine, "T_TglID");
    if (activity == 0)
        return;
    Table rows(kTuloDB, QStringLiteral("TglTaet.DB"));
    if (!OpenFirstStoredRow(rows, {QStringLiteral("A_TOTID")}, {activity}))
        return;
    // The activity is posted at once, while the appointment itself stays in edit state until the
    // caller posts it.
    rows.edit();
    RowValue::Set(rows, "A_State", done ? kStateDone : kStateOpen);
    rows.post();
}

int DeleteDoneTermine(const QDate& date)
{
    // The ids are collected first and the reading table goes out of scope, so no delete can
    // disturb the cursor that is being walked.
    QList<int> done;
    {
        Table rows(kTuloDB, kTermObj);
        if (!OpenStoredRows(rows, {QStringLiteral("T_Erledigt")}, {true}))
            return 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            const QDate d = RowValue::Date(rows, "T_Date");
            // A done appointment without a valid date counts as past and goes too. With a limit of
            // 31 March, one dated 31 March is deleted and one dated 1 April stays.
            if (!d.isValid() || d <= date)
                done.append(RowValue::Int(rows, "T_ID"));
        }
    }
    if (done.isEmpty())
        return 0;
    Transaction tx(Session::instance().database(kTuloDB));
    Table rows(kTuloDB, kTermObj);
    rows.open();
    int count = 0;
    for (const int id : done) {
        // An id that can no longer be found is skipped and does not count towards the result.
        if (!rows.locate(QStringLiteral("T_ID"), id))
            continue;
        rows.deleteRecord();
        ++count;
        // Clearing A_TermID changes the field these rows are selected by, so their ids are
        // gathered before the first one is edited.
        QList<int> linked;
        {
            Table activities(kTuloDB, QStringLiteral("TglTaet.DB"));
            if (OpenStoredRows(activities, {QStringLiteral("A_TermID")}, {id}))
                for (activities.first(); !activities.eof(); activities.next())
                    linked << RowValue::Int(activities, "A_TOTID");
        }
        for (const int toTId : linked) {
            Table activity(kTuloDB, QStringLiteral("TglTaet.DB"));
            if (!OpenFirstStoredRow(activity, {QStringLiteral("A_TOTID")}, {toTId}))
                continue;
            activity.edit();
            RowValue::Set(activity, "A_TermID", 0);
            activity.post();
        }
    }
    tx.commit();
    return count;
}

QDate MultiTermDate(const QDate& source, int row, int day)
{
    if (!source.isValid() || row < 1 || day < 1)
        return {};
    // Counting from the first of the month keeps addMonths from shortening the day. From 15
    // November 2024, row 3 gives 1 January 2025; from 31 January 2025, row 2 gives 1 February,
    // where day 30 is then refused.
    const QDate first = QDate(source.year(), source.month(), 1).addMonths(row - 1);
    if (day > first.daysInMonth())
        return {};
    return QDate(first.year(), first.month(), day);
}

int CopyTermin(const Table& source, int objektNr, const QDate& date)
{
    Table copy(kTuloDB, kTermObj);
    copy.open();
    copy.append();
    // The new id is taken before the fields are filled, and the copy loop leaves T_ID out so that
    // the source's id cannot get into the new row.
    const int id = NextFreeID(copy, QStringLiteral("T_ID"));
    // Fields are matched by name. Anything that is not a stored data field, is null in the source
    // or has no counterpart in the target is passed over.
    for (const Field* f : source.fields()) {
        if (f->fieldKind() != fkData || f->isNull())
            continue;
        Field* target = copy.findField(f->fieldName());
        if (target && f->fieldName().compare(QStringLiteral("T_ID"), Qt::CaseInsensitive) != 0)
            target->setValue(f->value());
    }
    // All assignments from here on must follow the loop, because they replace values just copied
    // from the source. A T_TglID left in place, for instance, would let SetTerminDone on the copy
    // change the source's activity.
    RowValue::Set(copy, "T_ID", id);
    RowValue::Set(copy, "T_Objekt", objektNr);
    RowValue::SetDate(copy, "T_Date", date);
    RowValue::Set(copy, "T_ObjName",
        StoredValue(
            QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_Match")));
    RowValue::Set(copy, "T_Kunde",
        StoredValue(QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_Kunde"))
            .toInt());
    for (const char* zero : {"T_LsID", "T_TglID", "T_MusterID", "T_Druck", "T_TourNr"})
        RowValue::Set(copy, zero, 0);
    RowValue::Clear(copy, "T_RgNummer");
    RowValue::SetMoney(copy, "T_GPreis", 0);
    for (const char* off : {"T_Taglist", "T_Erledigt", "T_Alarm", "T_AlarmDone", "T_Buchsperre"})
        RowValue::Set(copy, off, false);
    for (const char* empty : {"T_AlarmDate", "T_AlarmTime", "T_SperrDatum"})
        RowValue::Clear(copy, empty);
    copy.post();
    return id;
}

int CreateSelectedTermine(const Table& source, const QList<QDate>& dates, const QList<int>& objekte)
{
    const int sourceObjekt = RowValue::Int(source, "T_Objekt");
    const QDate sourceDate = RowValue::Date(source, "T_Date");
    Transaction tx(Session::instance().database(kTuloDB));
    int count = 0;
    for (const QDate& date : dates) {
        for (int objekt : objekte) {
            // Only the pair of own object and own date is left out; the same object on another
            // date is still copied. Three dates and two objects that include the source's pair
            // give 3 * 2 - 1 = 5 copies.
            if (objekt == sourceObjekt && date == sourceDate)
                continue;
            CopyTermin(source, objekt, date);
            ++count;
        }
    }
    tx.commit();
    return count;
}

QList<int> SelectedObjekte()
{
    QList<int> objekte;
    Table rows(kTuloDB, QStringLiteral("Objekte.DB"));
    // With no marked object the list is empty, and CreateSelectedTermine then creates nothing.
    if (!OpenStoredRows(rows, {QStringLiteral("O_Selected")}, {true}))
        return objekte;
    for (rows.first(); !rows.eof(); rows.next())
        objekte.append(RowValue::Int(rows, "O_Nr"));
    std::sort(objekte.begin(), objekte.end());
    return objekte;
}
