/*
 * Holds small, independent operations on the working database, such as planning the next date of a
 * recurring invoice, matching tours to services and building the turnover list's table. Most open
 * a table object of their own, find one row by key and read or change it, so the caller's cursors
 * do not move. The planning works on the caller's header instead and leaves it unposted. A row
 * that is not found is no error: the function returns an empty result or changes nothing.
 */
#include "core/documents/DataTool.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/ServiceDueTest.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/FieldTypes.h"

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::IsNull;
using RowValue::Str;

// The date with another year; a day beyond that month's end becomes its last day.
QDate withYear(const QDate& date, int year)
{
    // The day is limited by the target month's length: 29 February 2024 moved to 2025 becomes 28
    // February.
    const int days = QDate(year, date.month(), 1).daysInMonth();
    return QDate(year, date.month(), qMin(date.day(), days));
}

} // namespace

std::optional<std::vector<QDate>> PlanCalendarDays(int calendar)
{
    Table heads(kTuloDB, QStringLiteral("IvDefH.DB"));
    heads.open();
    // No value means that the calendar is missing, while an empty vector means that it exists
    // without usable days. CalcNextPlanDatum treats the two differently.
    if (!heads.locate(QStringLiteral("I_DefNo"), calendar))
        return std::nullopt;
    std::vector<QDate> days;
    Table entries(kTuloDB, QStringLiteral("IvDef.DB")); // id order
    entries.open();
    for (entries.first(); !entries.eof(); entries.next()) {
        // An entry without a calendar number belongs to none, so it is tested for null before its
        // number is compared.
        if (IsNull(entries, "Def") || Int(entries, "Def") != calendar)
            continue;
        const QDate created = Date(entries, "CreateDate");
        if (created.isValid())
            days.push_back(created);
    }
    return days;
}

void CalcNextPlanDatum(Table& header)
{
    const int calendar = Int(header, "R_Intervall");
    // Calendar 0 needs no days: the overload clears the date before it looks at them.
    CalcNextPlanDatum(header, calendar == 0 ? std::nullopt : PlanCalendarDays(calendar));
}

void CalcNextPlanDatum(Table& header, const std::optional<std::vector<QDate>>& calendarDays)
{
    // Must come before the test for missing days, because calendar 0 arrives without days and
    // still has to clear the date.
    if (Int(header, "R_Intervall") == 0) {
        EnsureEditState(&header);
        header.fieldByName(QStringLiteral("R_PlanDatum"))->clear();
        return;
    }
    if (!calendarDays)
        return;
    const QDate today = QDate::currentDate();
    // The later of creation and print date counts. An invalid QDate sorts before every valid one,
    // so a single valid date wins. Without a date from 2000 on, today is the base.
    QDate base = qMax(Date(header, "R_DatumErstell"), Date(header, "R_DatumDruck"));
    if (!base.isValid() || base.year() < 2000)
        base = today;
    QDate limit = today.addDays(730);
    // The present date is the starting value, so it stays when no calendar day fits.
    QDate plan = Date(header, "R_PlanDatum");
    for (int year = base.year(); year <= base.year() + 1; ++year) {
        for (const QDate& created : *calendarDays) {
            const QDate d = withYear(created, year);
            // A day must lie after the base and before the limit. With base 10 March 2024 and the
            // days 1 February and 1 June, 2024 yields 1 June. The limit then drops to 31 May 2024,
            // so no day of 2025 can replace it. With 1 February alone, 2024 yields nothing and the
            // second pass takes 1 February 2025, if that is within 730 days from today.
            if (d > base && d < limit) {
                plan = d;
                limit = d.addDays(-1);
                break;
            }
        }
    }
    EnsureEditState(&header);
    Field* field = header.fieldByName(QStringLiteral("R_PlanDatum"));
    if (plan.isValid())
        field->setAsDate(plan);
    else
        field->clear();
}

int MatchTourTaetig(
    int tourWeekday, const QString& tourPattern, const QString& serviceWeekdays, const QString& serviceCode)
{
    QString days = serviceWeekdays.trimmed();
    if (days.isEmpty() || days == QLatin1String("*"))
        days = QStringLiteral("1234567");
    // The set is a string of digits: "135" accepts weekday 3 and rejects 2. The weekday is tested
    // first, so -2 implies that it fitted.
    if (!days.contains(QString::number(tourWeekday)))
        return -1;
    return MatchServiceCode(tourPattern, serviceCode) ? 0 : -2;
}

bool MatchServiceCode(const QString& tourPattern, const QString& serviceCode)
{
    // The planner's reading of the code: it sees what the service-date planner sees.
    return ServiceCodeFits(tourPattern, serviceCode, ServiceDuePolicy::CodeTest::WholeWildcard);
}

void SetTerminTagliste(int terminId, int tagListId, int tourNr, const QDate& date)
{
    Table termine(kTuloDB, QStringLiteral("TermObj.DB"));
    termine.open();
    if (!termine.locate(QStringLiteral("T_ID"), terminId))
        return;
    termine.edit();
    termine.fieldByName(QStringLiteral("T_TglID"))->setAsInteger(tagListId);
    termine.fieldByName(QStringLiteral("T_TourNr"))->setAsInteger(tourNr);
    if (date.isValid())
        termine.fieldByName(QStringLiteral("T_Date"))->setAsDate(date);
    else
        termine.fieldByName(QStringLiteral("T_Date"))->clear();
    // The flag is only ever cleared here; a complete link leaves it as it was.
    if (tagListId == 0 || tourNr == 0)
        termine.fieldByName(QStringLiteral("T_Taglist"))->setAsBoolean(false);
    termine.post();
}

QString GetZahlIntervPattern(int intervalId)
{
    Table intervals(kTuloDB, QStringLiteral("ZahlIV.DB"));
    intervals.open();
    return intervals.locate(QStringLiteral("ZI_ID"), intervalId) ? Str(intervals, "ZI_Pattern") : QString();
}

TTableDef DocumentScratchTableDef(const QString& tableName)
{
    TTableDef def;
    def.name = tableName;
    def.fields = {{QStringLiteral("R_ID"), ftInteger}, {QStringLiteral("R_Nr"), ftString, 20},
        {QStringLiteral("R_KundenNr"), ftInteger}};
    // R_ID is the unique primary key, so code filling such a table must give each row its own id.
    def.indexes.append({QString(), QStringLiteral("R_ID"), ixPrimary | ixUnique});
    return def;
}

void CreateUmsatzListTable(const QString& databaseName, const QString& tableName)
{
    TTableDef def = DocumentScratchTableDef(tableName);
    // Appends to def by reference; size stays 0 for types without a length.
    const auto add = [&def](const char* name, TFieldType type, int size = 0) {
        def.fields.append({QLatin1String(name), type, size});
    };
    add("R_KMatch", ftString, 40);
    add("R_ObjektNr", ftInteger);
    add("R_OMatch", ftString, 40);
    add("R_DatumDruck", ftDate);
    for (const char* money : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2"})
        add(money, ftCurrency);
    add("R_FaelligDatum", ftDate);
    add("R_Selected", ftBoolean);
    add("R_Satzart", ftSmallint);
    add("R_Buchtext", ftString, 40);
    // Two orders are kept because an index helps from its leading field on: this one starts with
    // the customer, the next one finds an object's rows without knowing the customer.
    def.indexes.append({QStringLiteral("I_KdObjSaDat"),
        QStringLiteral("R_KundenNr;R_ObjektNr;R_Satzart;R_DatumDruck"), ixCaseInsensitive});
    def.indexes.append({QStringLiteral("I_ObjSaDat"), QStringLiteral("R_ObjektNr;R_Satzart;R_DatumDruck"),
        ixCaseInsensitive});
    Session::instance().database(databaseName)->createTable(def);
}

bool ArtikelExists(const QString& artNo, int objId)
{
    Table articles(kTuloDB, QStringLiteral("Artikel.DB"));
    articles.open();
    // Both parts must match, so an article held only for object 5 is not found with objId 0.
    return articles.locate(QStringLiteral("A_ArtNo;A_ObjID"), {artNo, objId});
}

int GetObjTaetigID(int objektNr, int taetigNr)
{
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    services.open();
    return services.locate(QStringLiteral("TS_Objekt;TS_Taetigkeit"), {objektNr, taetigNr})
        ? Int(services, "TS_ID")
        : 0;
}

void SetObjektArtikelPreis(int artikelId, double price)
{
    Table articles(kTuloDB, QStringLiteral("Artikel.DB"));
    articles.open();
    // Object 0 marks a general article, whose price must not be overwritten by a special one.
    if (!articles.findKey({artikelId}) || Int(articles, "A_ObjID") == 0)
        return;
    articles.edit();
    articles.fieldByName(QStringLiteral("A_Preis1"))->setAsCurrency(price);
    articles.post();
}
