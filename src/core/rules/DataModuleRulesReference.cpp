/*
 * Installs the event rules of the object services, the VAT rates and several small tables, and
 * runs the appointment reminders. InstallReferenceRules chains the handlers onto the module's
 * tables and gives the module CheckTerminAlarms as a callback. Defaults of a new service are
 * filled under NewRecordScope while its validation stands aside, and beforePost checks the
 * finished row instead. Refusals leave as EDatabaseError with a text or, once a message box has
 * been shown, as EAbort.
 */
#include "core/rules/DataModuleRulesReference.h"

#include "core/base/Common.h"
#include "core/base/GermanFormat.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <exception>

namespace
{

const QString kInvalidTaetig = QStringLiteral("Objekt-Tätigkeit: Sie müssen eine gültige Nummer eingeben");

// The function code of the service with that number; false when there is no such service.
bool FindTaetigFunc(int taetigNr, int& func)
{
    Table services(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenFirstStoredRow(services, {QStringLiteral("T_Nr")}, {taetigNr}))
        return false;
    // A service without a function code still counts as found, with code 0. When no row is found,
    // func keeps the caller's value.
    func = FieldAsIntDef(&services, QStringLiteral("T_Func"), 0);
    return true;
}

// ---- Object services ----

void TabObjTaetigNewRecord(TDataModule1& dm, Table& t)
{
    {
        // The inner block ends the scope before the window is called below, so whatever the column
        // selection sets off is validated normally again.
        NewRecordScope scope(dm);
        SetNextFreeID(t, QStringLiteral("TS_ID"));
        t.fieldByName(QStringLiteral("TS_Modus"))->setAsInteger(1);
        t.fieldByName(QStringLiteral("TS_Taetigkeit"))->setAsInteger(0);
        t.fieldByName(QStringLiteral("TS_StartDatum"))->setAsDate(QDate::currentDate());
        t.fieldByName(QStringLiteral("TS_Func"))->setAsInteger(0);
        t.fieldByName(QStringLiteral("TS_Param"))->clear();
    }
    ReferenceUiHooks& ui = ReferenceUi();
    if (ui.SelectObjektTaetigField.isSet())
        ui.SelectObjektTaetigField(QStringLiteral("TabObjTaetigTS_Taetigkeit"));
}

// Bound to the validation: an unknown service number is not taken into the record.
void TabObjTaetigTS_TaetigkeitValidate(TDataModule1& dm, Field& sender)
{
    // Null passes here and is caught by beforePost, which reads it as 0. During the new-record
    // rule the default 0 must not be looked up, or the insert could fail on its own default.
    if (sender.isNull() || dm.NewRecordFlag)
        return;
    int func = 0;
    if (!FindTaetigFunc(sender.asInteger(), func))
        throw EDatabaseError(kInvalidTaetig);
    // Copying the service's code keeps TS_Func in step with the number just entered.
    Table* t = sender.dataSet();
    EnsureEditState(t);
    t->fieldByName(QStringLiteral("TS_Func"))->setAsInteger(func);
}

// Catches the row whose number was never entered: the default 0 and a null both got past the
// validation. Only the existence counts here, so the code found is dropped.
void TabObjTaetigBeforePost(Table& t)
{
    int func = 0;
    if (!FindTaetigFunc(FieldAsIntDef(&t, QStringLiteral("TS_Taetigkeit"), 0), func))
        throw EDatabaseError(kInvalidTaetig);
}

// ---- VAT rates ----

void TabMwstNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("Mwst_ID"));
    // The validation of this field makes no exception for new records, so the default must stay
    // within its range of 0 to 2.
    t.fieldByName(QStringLiteral("Mwst_Nr"))->setAsInteger(0);
    t.fieldByName(QStringLiteral("Mwst_Kurz"))->clear();
    t.fieldByName(QStringLiteral("Mwst_Lang"))->clear();
    t.fieldByName(QStringLiteral("Mwst_Satz"))->setAsFloat(0);
    t.fieldByName(QStringLiteral("Mwst_GueltigVon"))->setAsDate(QDate(2000, 1, 1));
    t.fieldByName(QStringLiteral("Mwst_GueltigBis"))->setAsDate(QDate(2100, 12, 31));
}

void TabMwstBeforeDelete(Table& t)
{
    // IDs below 4 are protected, and so is a row without an ID, which reads as 0. The message
    // points the user to the validity dates instead.
    if (FieldAsIntDef(&t, QStringLiteral("Mwst_ID"), 0) >= 4)
        return;
    throw EDatabaseError(QStringLiteral("Dieser Mehrwertsteuereintrag kann nicht gelöscht werden!\r\r"
                                        "Verwenden Sie die Datumsfelder, um nicht benötigte\r"
                                        "Einträge zu deaktivieren."));
}

// Bound to the validation, so that a refused code does not stay in the record.
void TabMwstMwst_NrChange(Field& sender)
{
    // Null reads as 0 and is therefore accepted.
    const int code = FieldAsIntDef(&sender, 0);
    if (code >= 0 && code <= 2)
        return;
    // The box has already told the reason; the EAbort carries no text and only stops the
    // assignment.
    ShowErrorBox(InvalidMwstKzText());
    throw EAbort();
}

// ---- Appointment reminders ----

void ShowReminder(const QString& text)
{
    ReferenceUiHooks& ui = ReferenceUi();
    if (ui.ShowMessageWithSound.isSet())
        ui.ShowMessageWithSound(text, 1);
    else
        ShowNoticeBox(text);
}

} // namespace

ReferenceUiHooks& ReferenceUi()
{
    static ReferenceUiHooks hooks;
    return hooks;
}

void CheckTerminAlarms(TDataModule1& dm)
{
    Table* t = dm.TabTermObj;
    // The walk would post an appointment the user is still typing; the next check sees it.
    if (t->isActive() && t->state() != dsBrowse)
        return;
    ScopedTableOpen open(t);
    // Taken once the table is open and before the walk, which moves the cursor.
    const TBookmark mark = t->getBookmark();
    const TDateTime now = DateValueFromDateTime(QDateTime::currentDateTime());
    // A date value holds the day in its whole part and the time in its fraction: 45000.75 is 18:00
    // on day 45000, and floor leaves 45000.
    const TDateTime today = std::floor(now);
    QString text;
    int count = 0;
    std::exception_ptr firstError;
    // Needed on both ways out, the normal end and an exception. The bookmark is tested first
    // because its row may be gone by then.
    auto restorePosition = [&] {
        if (mark >= 0 && t->bookmarkValid(mark))
            t->gotoBookmark(mark);
    };
    try {
        for (t->first(); !t->eof(); t->next()) {
            // A missing alarm flag counts as no alarm, a missing done flag as not yet done.
            if (!FieldAsBoolDef(t, QStringLiteral("T_Alarm"), false)
                || FieldAsBoolDef(t, QStringLiteral("T_AlarmDone"), false))
                continue;
            const TDateTime date = std::floor(FieldAsDateDef(t, QStringLiteral("T_Date"), NoDate));
            TDateTime alarmDate = std::floor(FieldAsDateDef(t, QStringLiteral("T_AlarmDate"), NoDate));
            // An alarm without a day of its own falls on the day of the appointment.
            if (alarmDate == NoDate)
                alarmDate = date;
            const TDateTime time = FieldAsTimeDef(t->findField(QStringLiteral("T_AlarmTime")), NoDate);
            // Only the fraction is kept, so a day stored along with the time cannot shift the
            // alarm.
            const TDateTime timeOfDay = time - std::floor(time);
            // Day 45000 at .5 is due once now has passed 45000.5. There is no lower bound, so
            // alarms missed while the program was not running are still reminded.
            if (!(now > alarmDate + timeOfDay))
                continue;
            // Marked done through the table's post, so the appointment's own rules run. A row that
            // cannot be marked (another session holds it) is reminded at a later check instead of
            // being marked without a reminder or keeping the others from theirs.
            try {
                t->edit();
                t->fieldByName(QStringLiteral("T_AlarmDone"))->setAsBoolean(true);
                t->post();
            } catch (const EAbort&) {
                // Without the cancel the row would stay in edit, and the step to the next row
                // would try to post it.
                t->cancel();
                continue;
            } catch (const EDatabaseError& e) {
                t->cancel();
                // A lock is expected and stays silent. Of the other errors the first is kept and
                // thrown after the walk, so one bad row does not stop the rest.
                if (!IsLockError(e) && !firstError)
                    firstError = std::current_exception();
                continue;
            }
            // All due appointments share one message: the heading once, then one line for each.
            if (count == 0)
                text = QStringLiteral("Termin-Erinnerung:\r");
            const TDateTime moment = (date == NoDate ? today : date) + timeOfDay;
            text += FormatDateTime(QStringLiteral("dddddd tt "), moment)
                + FieldAsStrDef(t, QStringLiteral("T_Kurztext"), QString()) + u'\r';
            ++count;
        }
    } catch (...) {
        restorePosition();
        throw;
    }
    restorePosition();
    // The reminders come before the rethrow: their rows are already marked done, so a text lost
    // here would not be shown again.
    if (count > 0)
        ShowReminder(text);
    if (firstError)
        std::rethrow_exception(firstError);
}

void InstallReferenceRules(TDataModule1& dm)
{
    // The handlers keep this pointer, so the module must live as long as its tables raise events.
    TDataModule1* m = &dm;

    Table* objTaetig = dm.TabObjTaetig;
    ChainHandler(objTaetig->onNewRecord, [m](Table& t) { TabObjTaetigNewRecord(*m, t); });
    ChainHandler(objTaetig->beforePost, [](Table& t) { TabObjTaetigBeforePost(t); });
    dm.WhenFieldsReady(objTaetig, [m](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("TS_Taetigkeit"))->onValidate,
            [m](Field& f) { TabObjTaetigTS_TaetigkeitValidate(*m, f); });
    });

    // These tables need nothing here but a fresh key for each new record.
    const std::pair<Table*, const char*> idTables[] = {{dm.TabBerText, "ID"}, {dm.TabAusfInterv, "AI_ID"},
        {dm.TabFirmen, "F_ID"}, {dm.TabKUmsatz, "U_ID"}, {dm.TabVE, "VE_ID"}, {dm.TabZahlbed, "Z_ID"},
        {dm.TabWochentage, "WT_ID"}};
    for (const auto& [table, key] : idTables) {
        // Captured by value, since the handlers run long after this loop has ended.
        const QString keyField = QString::fromLatin1(key);
        ChainHandler(table->onNewRecord, [keyField](Table& t) { SetNextFreeID(t, keyField); });
    }

    Table* mwst = dm.TabMwst;
    ChainHandler(mwst->onNewRecord, [m](Table& t) { TabMwstNewRecord(*m, t); });
    ChainHandler(mwst->beforeDelete, [](Table& t) { TabMwstBeforeDelete(t); });
    dm.WhenFieldsReady(mwst, [](Table& t) {
        ChainHandler(
            t.fieldByName(QStringLiteral("Mwst_Nr"))->onValidate, [](Field& f) { TabMwstMwst_NrChange(f); });
    });

    dm.CheckTerminAlarms = [m] { CheckTerminAlarms(*m); };
}
