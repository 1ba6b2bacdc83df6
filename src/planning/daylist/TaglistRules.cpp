/*
 * Holds the stored-data rules behind the day-list window: moving, finishing and deleting
 * activities, and the queries its lists and printouts need. An activity row is tied to its object
 * row, its tour day, its special-function rows and possibly an appointment, and the changing
 * functions keep these in step. They first read the keys they need, open a transaction on the
 * working database, write, and commit last; a return before the commit gives the work up. The
 * helpers in the unnamed namespace open no transaction themselves and rely on their caller's. Ids
 * are gathered into lists before rows are rewritten, since a changed key would take a row out of
 * the range being walked.
 */
#include "planning/daylist/TaglistRules.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "planning/daylist/TglActivityAppend.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDir>
#include <QFileInfo>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::Set;
using RowValue::Str;

const QString kDlTermin = QStringLiteral("TermObj.DB");

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

std::shared_ptr<Database> WorkDatabase()
{
    return Session::instance().database(kTuloDB);
}

// The tour number and date of a tour day; false when it does not exist.
bool TourDayOf(int tourId, int& tourNr, QDate& date)
{
    Table tour(kTuloDB, kTglTourDB);
    if (!OpenFirstStoredRow(tour, {S("A_TourID")}, {tourId}))
        return false;
    tourNr = Int(tour, "A_TourNr");
    date = Date(tour, "A_Date");
    return true;
}

void SetTerminErledigt(int terminId, bool done)
{
    Table termin(kTuloDB, kDlTermin);
    if (!OpenFirstStoredRow(termin, {S("T_ID")}, {terminId}))
        return;
    // An equal value is not written again. A null is written even when done is false, so the field
    // holds an explicit value afterwards.
    if (RowValue::Bool(termin, "T_Erledigt") == done && !RowValue::IsNull(termin, "T_Erledigt"))
        return;
    termin.edit();
    Set(termin, "T_Erledigt", done);
    termin.post();
}

// Ids of the rows holding the values, read before any of them is rewritten.
QList<int> StoredIds(
    const QString& table, const char* idField, const QStringList& fields, const QVariantList& values)
{
    QList<int> ids;
    Table rows(kTuloDB, table);
    if (!OpenStoredRows(rows, fields, values))
        return ids;
    for (rows.first(); !rows.eof(); rows.next())
        ids << Int(rows, idField);
    return ids;
}

// The row with that id, opened alone for one write.
bool OpenById(Table& rows, const char* idField, int id)
{
    return OpenFirstStoredRow(rows, {S(idField)}, {id});
}

// The special-function row of a service goes with it to the target day; a target that has one
// already keeps its own, so no row is doubled.
void MoveTglFunction(
    const QDate& fromDate, int fromTour, const QDate& toDate, int toTour, int objektNr, int taetigNr)
{
    const QStringList keys{S("FL_Date"), S("FL_TourNr"), S("FL_ObjNr"), S("FL_TaetigNr")};
    const QList<int> ids = StoredIds(kTglFuncDB, "FL_ID", keys, {fromDate, fromTour, objektNr, taetigNr});
    // When source and target are the same day the function must stop here: the check below would
    // find the source row itself and the loop would delete it.
    if (ids.isEmpty() || (fromDate == toDate && fromTour == toTour))
        return;
    // The flag also covers duplicates at the source. With two source rows and none at the target,
    // the first is moved and sets the flag, and the second is deleted.
    bool targetHasOne = StoredRowExists(kTglFuncDB, keys, {toDate, toTour, objektNr, taetigNr});
    for (int id : ids) {
        Table row(kTuloDB, kTglFuncDB);
        if (!OpenById(row, "FL_ID", id))
            continue;
        if (targetHasOne) {
            row.deleteRecord();
            continue;
        }
        row.edit();
        row.fieldByName(S("FL_Date"))->setAsDate(toDate);
        Set(row, "FL_TourNr", toTour);
        row.post();
        targetHasOne = true;
    }
}

// The target's row of the same service, or a new one; its A_TOTID.
int CopyTaetigkeitTo(const Table& src, int tourId, int objektNr)
{
    const int taetigNr = Int(src, "A_TaetigNr");
    Table target(kTuloDB, kTglTaetDB);
    // An activity with service number 0 is not merged, as the number could not tell two such
    // activities apart; it gets a row of its own.
    if (taetigNr != 0
        && OpenFirstStoredRow(
            target, {S("A_TourID"), S("A_ObjNr"), S("A_TaetigNr")}, {tourId, objektNr, taetigNr})) {
        target.edit();
        // The extra 1 counts the run that is now postponed: a target backlog of 1 and a moved
        // backlog of 2 give 1 + 2 + 1 = 4.
        Set(target, "A_Rueckstand", Int(target, "A_Rueckstand") + Int(src, "A_Rueckstand") + 1);
        // The target keeps an appointment it already has and takes over the moved one only if it
        // has none.
        if (Int(target, "A_TermID") == 0 && Int(src, "A_TermID") != 0)
            Set(target, "A_TermID", Int(src, "A_TermID"));
        target.post();
        return Int(target, "A_TOTID");
    }
    // The appointment follows its activity.
    TglNewActivity add{.tourId = tourId,
        .objektNr = objektNr,
        .taetigNr = taetigNr,
        .source = kTglSourceMoved,
        .rueckstand = Int(src, "A_Rueckstand"),
        .lsId = Int(src, "A_LsID"),
        .termId = Int(src, "A_TermID")};
    const QString service = Str(src, "A_ServiceID");
    // Without a stored service id the member keeps the default of TglNewActivity.
    if (!service.isEmpty())
        add.serviceId = service;
    add.param = RowValue::Value(src, "A_Param");
    add.zusatzText = RowValue::Value(src, "A_ZusatzText");
    add.tourText = RowValue::Value(src, "A_TourText");
    add.kontrollText = RowValue::Value(src, "A_KontrollText");
    return AppendTglActivity(add);
}

// Deletes the activity row and the object row it leaves empty; no rule of the window's tables runs,
// so appointment and special functions stay as the caller left them.
void RemoveTaetigkeitRow(int toTId, bool dropEmptyTour)
{
    Table rows(kTuloDB, kTglTaetDB);
    if (!OpenFirstStoredRow(rows, {S("A_TOTID")}, {toTId}))
        return;
    // Both keys are read before the delete, because the check for remaining activities needs them
    // once the row is gone.
    const int tourId = Int(rows, "A_TourID");
    const int objektNr = Int(rows, "A_ObjNr");
    rows.deleteRecord();
    if (!StoredRowExists(kTglTaetDB, {S("A_TourID"), S("A_ObjNr")}, {tourId, objektNr}))
        DeleteTglObjekt(tourId, objektNr, dropEmptyTour);
}

QList<int> ActivityIds(int tourId, int objektNr)
{
    // A list instead of an open cursor lets callers move or delete these activities while they
    // loop.
    QList<int> ids;
    Table rows(kTuloDB, kTglTaetDB);
    if (!OpenStoredRows(rows, {S("A_TourID"), S("A_ObjNr")}, {tourId, objektNr}))
        return ids;
    for (rows.first(); !rows.eof(); rows.next())
        ids << Int(rows, "A_TOTID");
    return ids;
}

QList<int> ObjectNumbers(int tourId)
{
    QList<int> numbers;
    Table rows(kTuloDB, kTglObjDB);
    if (!OpenStoredRows(rows, {S("A_TourID")}, {tourId}))
        return numbers;
    for (rows.first(); !rows.eof(); rows.next())
        numbers << Int(rows, "A_ObjektNr");
    return numbers;
}

int SetDoneWithoutTransaction(int tourId, int objektNr)
{
    // Only open activities are picked, so moved, skipped and transferred ones keep their state.
    // The callers hold the transaction, which lets many objects share one.
    const QList<int> ids = StoredIds(kTglTaetDB, "A_TOTID", {S("A_TourID"), S("A_ObjNr"), S("A_State")},
        {tourId, objektNr, int(kTglOpen)});
    for (int id : ids) {
        Table row(kTuloDB, kTglTaetDB);
        if (!OpenById(row, "A_TOTID", id))
            continue;
        row.edit();
        Set(row, "A_State", int(kTglDone));
        row.post();
    }
    return int(ids.size());
}

} // namespace

QDate NextTourDateAfter(int tourNr, const QDate& date)
{
    Table tour(kTuloDB, QStringLiteral("Touren.DB"));
    if (!OpenFirstStoredRow(tour, {S("TO_Nr")}, {tourNr}))
        return date;
    QDate next = Date(tour, "TO_NextDate");
    if (!next.isValid())
        return date;
    // Steps whole weeks so that the weekday stays and the result lies after the date. With the
    // next run on 1 March and the date 10 March, 9 / 7 + 1 = 2 weeks give 15 March; if both are
    // equal, the result is one week later.
    if (next <= date)
        next = next.addDays(7 * ((next.daysTo(date) / 7) + 1));
    return next;
}

int MoveTaetigkeitTo(int toTId, int tourNr, const QDate& date)
{
    Table src(kTuloDB, kTglTaetDB);
    if (!OpenFirstStoredRow(src, {S("A_TOTID")}, {toTId}))
        return 0;
    const int srcTourId = Int(src, "A_TourID");
    const int objektNr = Int(src, "A_ObjNr");
    int srcTourNr = 0;
    QDate srcDate;
    // The source day's number and date are needed later, because special-function rows are keyed
    // by them and not by the tour id.
    TourDayOf(srcTourId, srcTourNr, srcDate);
    QString objektBez;
    {
        Table obj(kTuloDB, kTglObjDB);
        if (OpenFirstStoredRow(obj, {S("A_TourID"), S("A_ObjektNr")}, {srcTourId, objektNr}))
            objektBez = Str(obj, "A_ObjektBez");
    }

    Transaction tx(WorkDatabase());
    const int tourId = GetOrAddTglTour(tourNr, date);
    // Moving onto the same tour day also returns 0. Going on would make the activity find itself
    // as the target, raise its own backlog and then be deleted.
    if (tourId == 0 || tourId == srcTourId)
        return 0;
    const int toId = GetOrAddTglObjekt(tourNr, tourId, objektNr, 0);
    if (toId == 0)
        return 0;
    // An object name kept in the source row goes along, while an empty one does not overwrite the
    // name at the target.
    if (!objektBez.isEmpty())
        SetTglObjektBez(toId, objektBez);
    // The copy must come first: it supplies the A_TOTID that the appointment is pointed to, and it
    // still needs the source row that is deleted at the end.
    const int target = CopyTaetigkeitTo(src, tourId, objektNr);
    MoveTglFunction(srcDate, srcTourNr, date, tourNr, objektNr, Int(src, "A_TaetigNr"));
    const int terminId = Int(src, "A_TermID");
    if (terminId != 0)
        SetTerminTagliste(terminId, target, tourNr, date);
    // The values of src are no longer needed, so its cursor is closed before another table object
    // deletes that row.
    src.close();
    // The source object row goes if this was its last activity, but the false keeps the tour day
    // even when it is left empty.
    RemoveTaetigkeitRow(toTId, false);
    tx.commit();
    return target;
}

void SetTaetigkeitState(int toTId, int state)
{
    Table rows(kTuloDB, kTglTaetDB);
    if (!OpenFirstStoredRow(rows, {S("A_TOTID")}, {toTId}))
        return;
    Transaction tx(WorkDatabase());
    rows.edit();
    Set(rows, "A_State", state);
    rows.post();
    const int terminId = Int(rows, "A_TermID");
    // Setting an activity back to open therefore makes its appointment not done again, just as
    // kTglDone marks it done.
    if (terminId != 0)
        SetTerminErledigt(terminId, state == kTglSkipped || state == kTglDone);
    tx.commit();
}

int SetObjektTaetigkeitenDone(int tourId, int objektNr)
{
    Transaction tx(WorkDatabase());
    const int changed = SetDoneWithoutTransaction(tourId, objektNr);
    tx.commit();
    return changed;
}

int SetTourDayDone(int tourId)
{
    Transaction tx(WorkDatabase());
    int changed = 0;
    for (int objektNr : ObjectNumbers(tourId))
        changed += SetDoneWithoutTransaction(tourId, objektNr);
    tx.commit();
    return changed;
}

int SetAllToursDone(const QDate& date)
{
    QList<int> tourIds;
    {
        Table tours(kTuloDB, kTglTourDB);
        if (OpenStoredRows(tours, {S("A_Date")}, {date}))
            for (tours.first(); !tours.eof(); tours.next())
                tourIds << Int(tours, "A_TourID");
    }
    // All tours of the date share one transaction, so the day is finished as a whole or not at
    // all.
    Transaction tx(WorkDatabase());
    int changed = 0;
    for (int tourId : tourIds)
        for (int objektNr : ObjectNumbers(tourId))
            changed += SetDoneWithoutTransaction(tourId, objektNr);
    tx.commit();
    return changed;
}

MoveObjektResult MoveObjekt(int tourId, int objektNr, int targetTourNr, const QDate& date)
{
    Transaction tx(WorkDatabase());
    const int target = GetOrAddTglTour(targetTourNr, date);
    // A target of 0, meaning that no tour day could be had, is reported as SameTour as well, so
    // callers cannot tell the two cases apart.
    if (target == 0 || target == tourId)
        return MoveObjektResult::SameTour;
    // The target may hold the same services already, so each activity goes through
    // MoveTaetigkeitTo, which merges and adds up the backlog. Without an object row there, the
    // rows are simply rewritten to the new tour id below.
    if (StoredRowExists(kTglObjDB, {S("A_TourID"), S("A_ObjektNr")}, {target, objektNr})) {
        for (int id : ActivityIds(tourId, objektNr))
            MoveTaetigkeitTo(id, targetTourNr, date);
        // An object without activities never enters the loop above, so its row is removed here.
        if (!StoredRowExists(kTglTaetDB, {S("A_TourID"), S("A_ObjNr")}, {tourId, objektNr}))
            DeleteTglObjekt(tourId, objektNr, false);
        tx.commit();
        return MoveObjektResult::Merged;
    }
    int fromTourNr = 0;
    QDate fromDate;
    TourDayOf(tourId, fromTourNr, fromDate);
    Table obj(kTuloDB, kTglObjDB);
    if (OpenFirstStoredRow(obj, {S("A_TourID"), S("A_ObjektNr")}, {tourId, objektNr})) {
        obj.edit();
        Set(obj, "A_TourID", target);
        obj.post();
    }
    // These rows keep their A_TOTID, state and backlog; only the tour id changes. The special
    // functions and the appointment do not follow by themselves, as they carry tour number and
    // date.
    for (int id : ActivityIds(tourId, objektNr)) {
        Table row(kTuloDB, kTglTaetDB);
        if (!OpenById(row, "A_TOTID", id))
            continue;
        const int terminId = Int(row, "A_TermID");
        MoveTglFunction(fromDate, fromTourNr, date, targetTourNr, objektNr, Int(row, "A_TaetigNr"));
        row.edit();
        Set(row, "A_TourID", target);
        row.post();
        // The activity id is unchanged, but the appointment also records tour number and date,
        // which have to follow.
        if (terminId != 0)
            SetTerminTagliste(terminId, id, targetTourNr, date);
    }
    tx.commit();
    return MoveObjektResult::Moved;
}

void DeleteTaetigkeitCascade(int toTId)
{
    Table rows(kTuloDB, kTglTaetDB);
    if (!OpenFirstStoredRow(rows, {S("A_TOTID")}, {toTId}))
        return;
    const int tourId = Int(rows, "A_TourID");
    const int objektNr = Int(rows, "A_ObjNr");
    const int taetigNr = Int(rows, "A_TaetigNr");
    const int terminId = Int(rows, "A_TermID");
    int tourNr = 0;
    QDate date;
    // Tour number and date have to be read now: they find the special-function rows, and the tour
    // day itself may be deleted at the end.
    TourDayOf(tourId, tourNr, date);
    rows.close();
    Transaction tx(WorkDatabase());
    if (terminId != 0) {
        // The zeros detach the appointment from activity and tour. It is then marked not done, so
        // it counts as open again after its activity is gone.
        SetTerminTagliste(terminId, 0, 0, date);
        SetTerminErledigt(terminId, false);
    }
    for (int id :
        StoredIds(kTglFuncDB, "FL_ID", {S("FL_Date"), S("FL_TourNr"), S("FL_ObjNr"), S("FL_TaetigNr")},
            {date, tourNr, objektNr, taetigNr})) {
        Table row(kTuloDB, kTglFuncDB);
        if (OpenById(row, "FL_ID", id))
            row.deleteRecord();
    }
    // Unlike a move, a deletion passes true, so a tour day left without objects goes too.
    RemoveTaetigkeitRow(toTId, true);
    tx.commit();
}

bool GetTaglistDateSpan(QDate& earliest, QDate& latest)
{
    Table tours(kTuloDB, kTglTourDB);
    // The index puts the rows in date order, so the first and last row give the span without a
    // full scan. With an empty table both output dates stay as they were.
    tours.setIndexName(S("I_DateTour"));
    tours.open();
    if (tours.isEmpty())
        return false;
    tours.first();
    earliest = Date(tours, "A_Date");
    tours.last();
    latest = Date(tours, "A_Date");
    return true;
}

QDate ProposedPrintFrom(const QDate& earliest, const QDate& latest)
{
    // A difference of 182 days is 183 days with both ends counted. For 1 January to 31 December
    // 2023 the difference is 364, so the proposal starts on 2 July.
    return earliest.daysTo(latest) > 182 ? latest.addDays(-182) : earliest;
}

bool HasTglFunctions(int tourNr, const QDate& date)
{
    return StoredRowExists(kTglFuncDB, {S("FL_TourNr"), S("FL_Date")}, {tourNr, date});
}

bool HasTglFunction(const QDate& date, int tourNr, int objektNr, int taetigNr)
{
    return StoredRowExists(kTglFuncDB, {S("FL_Date"), S("FL_TourNr"), S("FL_ObjNr"), S("FL_TaetigNr")},
        {date, tourNr, objektNr, taetigNr});
}

QList<TglFunction> TglFunctionsOf(int tourNr, const QDate& date)
{
    QList<TglFunction> list;
    Table funcs(kTuloDB, kTglFuncDB);
    funcs.setIndexName(S("I_DTOT"));
    if (!OpenStoredRows(funcs, {S("FL_Date"), S("FL_TourNr")}, {date, tourNr}))
        return list;
    // Form views and reminder lines keep the order in which the rows are read here.
    for (funcs.first(); !funcs.eof(); funcs.next())
        list.append({Int(funcs, "FL_Type"), Int(funcs, "FL_ObjNr"), Str(funcs, "FL_Param")});
    return list;
}

QString ReminderHeading(int tourNr, const QDate& date)
{
    return QStringLiteral("Erinnerungsliste Tour %1 für den %2")
        .arg(tourNr)
        .arg(date.toString(QStringLiteral("dd.MM.yyyy")));
}

QStringList TerminListLines(const QDate& date)
{
    QStringList lines;
    Table termine(kTuloDB, kDlTermin);
    termine.setIndexName(S("M_IDateObj"));
    if (!OpenStoredRows(termine, {S("T_Date")}, {date}))
        return lines;
    for (termine.first(); !termine.eof(); termine.next()) {
        QString line = PadLeft(QString::number(Int(termine, "T_Objekt")), 6) + QLatin1Char(' ')
            + PadRight(Str(termine, "T_ObjName"), 30) + QLatin1Char(' ')
            + PadRight(Str(termine, "T_Kurztext"), 30);
        // For texts that fit their columns a line is 6 + 1 + 30 + 1 + 30 = 68 characters long, so
        // the mark stands in a column of its own behind them.
        if (Int(termine, "T_LsID") != 0)
            line += QStringLiteral(" LS");
        lines << line;
    }
    return lines;
}

QString ObjektAddressText(int objektNr)
{
    Table objekt(kTuloDB, QStringLiteral("Objekte.DB"));
    if (objektNr == 0 || !OpenFirstStoredRow(objekt, {S("O_Nr")}, {objektNr}))
        return QStringLiteral("Kein Objekt angegeben");
    return Str(objekt, "O_Strasse") + QStringLiteral(", ") + Str(objekt, "O_Plz") + QLatin1Char(' ')
        + Str(objekt, "O_Ort");
}

QList<TerminSheet> TerminSheetsOf(const QDate& date)
{
    QList<TerminSheet> list;
    Table termine(kTuloDB, kDlTermin);
    termine.setIndexName(S("M_IDateObj"));
    if (!OpenStoredRows(termine, {S("T_Date")}, {date}))
        return list;
    for (termine.first(); !termine.eof(); termine.next())
        list.append({Int(termine, "T_ID"), Int(termine, "T_Objekt"), Str(termine, "T_ObjName"),
            Int(termine, "T_LsID")});
    return list;
}

QString ArbeitsscheinFilter(int objektNr, const QDate& date)
{
    // Object and date select the rows, not the appointment id, and an appointment already done is
    // left out of the sheet.
    return FilterEquals(S("T_Objekt"), ftInteger, objektNr) + QStringLiteral(" AND ")
        + FilterEquals(S("T_Date"), ftDate, date) + QStringLiteral(" AND T_Erledigt=false");
}

QString FormFileInFolder(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty() || folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QString base = QDir::cleanPath(dir.absolutePath());
    // An absolute name stays as it is and ".." is resolved: in the folder /forms the name ../a.rtf
    // becomes /a.rtf, which the prefix test below turns down.
    QString path = QDir::cleanPath(dir.absoluteFilePath(name));
    const QFileInfo info(path);
    // Links are followed only for an existing file, since canonicalFilePath returns an empty
    // string for a missing one. A link inside the folder that points elsewhere thus fails the test
    // too.
    if (info.exists())
        path = info.canonicalFilePath();
    const QString canonicalBase = QFileInfo(base).exists() ? QFileInfo(base).canonicalFilePath() : base;
    // The added slash keeps out neighbours with the same beginning: /forms2/a.rtf starts with
    // /forms but not with /forms/.
    if (!path.startsWith(canonicalBase + QLatin1Char('/')))
        return QString();
    return path;
}

QStringList ReminderLines(int tourNr, const QDate& date, const QList<TglFunction>& functions)
{
    QStringList lines;
    for (const TglFunction& f : functions) {
        if (f.type != 2)
            continue;
        // The heading waits for the first reminder, so the list stays empty without one and
        // callers can test for that. Two reminders give four lines.
        if (lines.isEmpty())
            lines << ReminderHeading(tourNr, date) << QString();
        lines << f.param;
    }
    return lines;
}

void SetTaetigkeitForm(int toTId, const QDate& date, int tourNr, const QString& fileName)
{
    Table row(kTuloDB, kTglTaetDB);
    if (!OpenById(row, "A_TOTID", toTId))
        return;
    const int objektNr = Int(row, "A_ObjNr");
    const int taetigNr = Int(row, "A_TaetigNr");
    Transaction tx(WorkDatabase());
    row.edit();
    Set(row, "A_Param", fileName);
    row.post();
    for (int id :
        StoredIds(kTglFuncDB, "FL_ID", {S("FL_Date"), S("FL_TourNr"), S("FL_ObjNr"), S("FL_TaetigNr")},
            {date, tourNr, objektNr, taetigNr})) {
        Table func(kTuloDB, kTglFuncDB);
        // In a row of type 2 the parameter is the text of a reminder, so only form rows of type 1
        // take the file name.
        if (!OpenById(func, "FL_ID", id) || Int(func, "FL_Type") != 1)
            continue;
        func.edit();
        Set(func, "FL_Param", fileName);
        func.post();
    }
    tx.commit();
}

QDate SetAllToursDoneUntil(const QDate& first, const QDate& cutOff, const QDate& today,
    const std::function<void(const QDate&)>& eachDay)
{
    // With today on 10 May, a cut-off of 9 May becomes 8 May, while 3 May stays. If the first date
    // lies after the result, the loop does nothing and the date is still returned.
    const QDate last = std::min(cutOff, today.addDays(-2));
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // Each day commits on its own before eachDay is called, so days already finished stay done
        // if a later one fails.
        SetAllToursDone(d);
        if (eachDay)
            eachDay(d);
    }
    return last;
}
