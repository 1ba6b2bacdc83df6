// Rules of the customer table; the shared texts and the last-access stamp of the master tables.
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QDateTime>

// These texts are used by other rule files as well. Without extern a const at namespace level
// would be visible in this file only.
extern const QString NumberTakenText = QStringLiteral(
    "Die eingegebene Nummmer ist bereits vergeben!\rDoppel-Clicken Sie, um sich einen Nummern-Vorschlag "
    "anzeigen zu lassen.");
extern const QString PostErrorText
    = QStringLiteral("Die eingegebene Nummer ist bereits vergeben.\rGeben Sie bitte eine andere Nummer ein.");
extern const QString DeleteQuestion = QStringLiteral(
    "Der Datensatz wird von anderen Datenbanken verwendet\rSoll der Eintrag trotzdem gelöscht werden?");
extern const QString ChangeQuestion = QStringLiteral(
    "Der Datensatz wird von anderen Datenbanken verwendet!\rVerimo kann intern diese Abhängigkeiten "
    "korrigieren.\rDer Datenaustausch mit externen Programmen, wie z. B. Fibu-\rProgrammen, "
    "Lohnbuchhaltungen, Chipdrive-Zeiterfassung usw.\rkann jedoch NICHT angepasst werden. Sie müssen die "
    "Änderung\rder Datensatznummer dort manuell nachtragen, um Fehler beim\rDatenaustausch zu "
    "vermeiden!\r\rSoll der Eintrag trotzdem geändert werden?");

// The one test for a duplicate number. It looks at the error code, not the text, so CheckKundenNr
// must pass the same code when it refuses a number itself.
bool IsNumberTaken(const EDatabaseError& error)
{
    return error.code() == DbErrorCode::KeyViolation;
}

QString PostRefusalText(const EDatabaseError& error)
{
    return IsNumberTaken(error) ? PostErrorText : error.message();
}

// Tells a failure of the file access apart from a refusal of the data, which the user could
// correct.
bool IsFileRefusal(const EDatabaseError& error)
{
    return error.code() == DbErrorCode::Io;
}

namespace
{

constexpr TRightFunction kKundenFunction = 2;
const QString kKundenObjekte = QStringLiteral("Objekte.DB");

int KundenNr(const TDataModule1& dm)
{
    return FieldAsIntDef(dm.TabKunden, QStringLiteral("K_Nr"), 0);
}

// The record's own K_ID is handed over so that a customer keeping its number is not taken for its
// own duplicate.
bool IsTakenByOther(const TDataModule1& dm, int nr)
{
    const Table* t = dm.TabKunden;
    return IsDuplicateNumber(t->databaseName(), t->tableName(), QStringLiteral("K_Nr"),
        QStringLiteral("K_ID"), nr, FieldAsIntDef(t, QStringLiteral("K_ID"), 0));
}

// Number 0 is refused with the same text as a taken one, but only the duplicate is marked as a key
// violation.
void CheckKundenNr(const TDataModule1& dm, int nr)
{
    if (nr == 0)
        throw EDatabaseError(NumberTakenText);
    if (IsTakenByOther(dm, nr))
        throw EDatabaseError(NumberTakenText, DbErrorCode::KeyViolation);
}

// Without a main window that supplies the year, the calendar year is used.
int AktJahrValue()
{
    const MasterRulesHooks& ui = MasterRulesUi();
    return ui.AktJahr.isSet() ? ui.AktJahr() : QDate::currentDate().year();
}

} // namespace

// Works for any master table that has such a pair of fields; customers and objects both call it
// from their before-post rules. The record must be in edit state before the two fields can be
// written.
void StampLastAccess(Table* table, const QString& timeStampField, const QString& userField)
{
    EnsureEditState(table);
    table->fieldByName(timeStampField)->setAsDateTime(QDateTime::currentDateTime());
    table->fieldByName(userField)->setAsString(CurrentUserName);
}

void ShowKundenUmsatzYear(TDataModule1& dm)
{
    // The turnover rows under the customer follow K_Aktjahr: bring the current year into view. A
    // write while browsing, done only where the user may change the row and no one else holds it.
    SetFieldOnScroll(*dm.TabKunden, QStringLiteral("K_Aktjahr"), AktJahrValue());
}

void TabKundenAfterScroll(TDataModule1& dm)
{
    // The number as stored, before any edit. The post rules compare against it to detect a
    // renumbering.
    dm.OldKundenNr = KundenNr(dm);
    const MasterRulesHooks& ui = MasterRulesUi();
    // Limited to the moment the turnover page is visible, as the call may write to the row on
    // every scroll.
    if (ui.KundenUmsatzPageShown.isSet() && ui.KundenUmsatzPageShown())
        ShowKundenUmsatzYear(dm);
}

void TabKundenNewRecord(TDataModule1& dm)
{
    // The right is checked before anything is filled in; EAbort stops the insert without a further
    // message.
    if (!CheckCreateRight(kKundenFunction))
        throw EAbort();
    NewRecordScope filling(dm);
    Table* t = dm.TabKunden;
    SetNextFreeID(*t, QStringLiteral("K_ID"));
    if (!dm.ImportModeFlag) // an import brings its own number
        t->fieldByName(QStringLiteral("K_Nr"))->setAsInteger(GetNextKundenNr());
    t->fieldByName(QStringLiteral("K_RechBed"))->setAsInteger(0);
    t->fieldByName(QStringLiteral("K_Zahlart"))->setAsInteger(0);
}

// Refuses a bad number as soon as it is entered. It does not test NewRecordFlag, so a proposed
// number goes through the same check.
void TabKundenK_NrChange(TDataModule1& dm, Field& sender)
{
    CheckKundenNr(dm, FieldAsIntDef(&sender, 0));
}

void TabKundenBeforePost(TDataModule1& dm)
{
    Table* t = dm.TabKunden;
    // Checked again although the input was checked, because another user may have taken the number
    // in the meantime.
    CheckKundenNr(dm, KundenNr(dm));
    if (!dm.ImportModeFlag) {
        const int old = dm.OldKundenNr;
        // Asks only if the number changed, was not 0 and is used by objects. Changing 120 to 150
        // with three objects under 120 brings the question; on No, K_Nr returns to 120 and the
        // other changes are still saved.
        if (KundenNr(dm) != old && old != 0
            && CountRecordsWhere(t->databaseName(), kKundenObjekte, QStringLiteral("O_Kunde"), old) > 0
            && !AskYesNo(ChangeQuestion)) {
            EnsureEditState(t);
            t->fieldByName(QStringLiteral("K_Nr"))->setAsInteger(old);
        }
        StampLastAccess(t, QStringLiteral("K_LastAccess"), QStringLiteral("K_LastUser"));
    }
    // Reads the number afresh because a No above may have put the old one back; then no cascade is
    // needed. An import skips the question but still gets its cascade.
    if (KundenNr(dm) != dm.OldKundenNr)
        BeginMasterCascade(dm, *t);
}

// Moves the objects to the new number in the same transaction as the customer's post. With 120
// changed to 150, each object with O_Kunde 120 gets 150.
void TabKundenAfterPost(TDataModule1& dm)
{
    Table* t = dm.TabKunden;
    const int nr = KundenNr(dm);
    const int old = dm.OldKundenNr;
    if (nr == old) {
        // Called for an unchanged number too, so that the after-post path ends the same way in
        // both cases.
        FinishMasterCascade(dm, *t);
        return;
    }
    int rewritten = 0;
    FinishMasterCascade(dm, *t, [&] {
        // Customer number 0 stands for "no customer": objects without one stay without.
        if (old == 0 || CascadeCount(kKundenObjekte, QStringLiteral("O_Kunde"), old) == 0)
            return;
        CascadeProgress progress(QStringLiteral("Ändere abhängige Einträge"));
        rewritten = CascadeReplace(kKundenObjekte, QStringLiteral("O_Kunde"), old, nr);
    });
    // Set after the cascade: the rewriting above needs the old number, and the next post must
    // compare with the new one.
    dm.OldKundenNr = nr;
    if (rewritten > 0) {
        RefreshIfBrowsing(dm.TabKunden);
        RefreshIfBrowsing(dm.TabKundObj);
    }
}

void TabKundenPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action)
{
    Table* t = dm.TabKunden;
    // The transaction is given up first, before any message or further write to the record.
    RollbackMasterCascade(dm, *t);
    // Only a taken number is told as one; any other refusal is reported as it is.
    if (!IsNumberTaken(error)) {
        action = daFail;
        return;
    }
    try {
        EnsureEditState(t);
        // Puts the stored number back into the form. This fires the number check again, which may
        // refuse it.
        t->fieldByName(QStringLiteral("K_Nr"))->setAsInteger(dm.OldKundenNr);
    } catch (const EDatabaseError&) {
        // The remembered number was taken meanwhile; the refusal below says so.
    }
    throw EDatabaseError(PostErrorText, error.code());
}

void TabKundenBeforeDelete(TDataModule1& dm)
{
    Table* t = dm.TabKunden;
    const int nr = KundenNr(dm);
    const int id = FieldAsIntDef(t, QStringLiteral("K_ID"), 0);
    // Objects with O_Kunde 0 have no customer, so a customer numbered 0 must not claim them.
    const int objects = nr != 0 ? CascadeCount(kKundenObjekte, QStringLiteral("O_Kunde"), nr) : 0;
    // The question comes before the transaction starts, so no transaction is held open while the
    // user decides.
    if (objects > 0 && !AskYesNo(DeleteQuestion))
        throw EAbort();
    BeginMasterCascade(dm, *t);
    RunInMasterCascade(dm, *t, [&] {
        if (objects > 0) {
            // The objects stay, without customer.
            CascadeProgress progress(QStringLiteral("Lösche Einträge"));
            CascadeReplace(kKundenObjekte, QStringLiteral("O_Kunde"), nr, 0);
        }
        // These rows hang on K_ID, not on the number, and go whether or not the customer had
        // objects.
        CascadeDelete(QStringLiteral("KundDV.DB"), QStringLiteral("OD_KundID"), id);
    });
}

void TabKundenAfterDelete(TDataModule1& dm)
{
    FinishMasterCascade(dm, *dm.TabKunden);
    RefreshIfBrowsing(dm.TabKdDV);
}

// The handlers keep a reference to dm, so the data module must outlive them. K_Nr gets its rule
// once the fields are there.
void InstallKundenTaetigRules(TDataModule1& dm)
{
    Table* k = dm.TabKunden;
    ChainHandler(k->afterScroll, [&dm](Table&) { TabKundenAfterScroll(dm); });
    ChainHandler(k->onNewRecord, [&dm](Table&) { TabKundenNewRecord(dm); });
    ChainHandler(k->beforePost, [&dm](Table&) { TabKundenBeforePost(dm); });
    ChainHandler(k->afterPost, [&dm](Table&) { TabKundenAfterPost(dm); });
    ChainHandler(k->onPostError,
        [&dm](Table&, const EDatabaseError& e, TDataAction& action) { TabKundenPostError(dm, e, action); });
    ChainHandler(k->beforeDelete, [&dm](Table&) { TabKundenBeforeDelete(dm); });
    ChainHandler(k->afterDelete, [&dm](Table&) { TabKundenAfterDelete(dm); });
    AttachMasterCascadeCleanup(dm, k);
    dm.WhenFieldsReady(k, [&dm](Table& t) {
        ChainHandler(
            t.fieldByName(QStringLiteral("K_Nr"))->onChange, [&dm](Field& f) { TabKundenK_NrChange(dm, f); });
    });
    InstallTaetigRules(dm);
}
