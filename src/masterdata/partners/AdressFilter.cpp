/*
 * Checks typed filter expressions, applies the phone filter and marks the rows that are showing.
 * SetAdressPhoneFilter stores the text before it switches filtering, since MatchAdressPhoneFilter
 * reads that shared text for each row. MarkAllAdressen walks the same data module table, so the
 * filter in force decides which rows it changes.
 */
#include "masterdata/partners/AdressFilter.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/FilterParser.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "schema/TableCatalog.h"

QString AdressPhoneFilter;

namespace
{

constexpr TRightFunction kAdressMarkFunction = 62;

Table* FilterAdressTable()
{
    return DataModule1 ? DataModule1->TabAdress : nullptr;
}

// Re-enables the controls on every way out of a walk over the table.
struct AdressControlsOff {
    Table& table;
    explicit AdressControlsOff(Table& t)
        : table(t)
    {
        table.disableControls();
    }
    ~AdressControlsOff() { table.enableControls(); }
    AdressControlsOff(const AdressControlsOff&) = delete;
    AdressControlsOff& operator=(const AdressControlsOff&) = delete;
};

} // namespace

bool CheckAddressFilter(const QString& text, QString* errorText)
{
    if (text.trimmed().isEmpty())
        return true;
    const TableSchema& schema = TableCatalog::get(QStringLiteral("Adress.DB"));
    try {
        // Only the parser's verdict counts here; its result is dropped. Field names match in any
        // case and are passed on in the schema's spelling.
        ParseFilter(text, [&schema](const QString& name) -> std::optional<FilterColumn> {
            for (const SchemaField& f : schema.fields()) {
                const QString fieldName = QString::fromLatin1(f.name);
                if (fieldName.compare(name, Qt::CaseInsensitive) == 0)
                    return FilterColumn{fieldName, f.type};
            }
            return std::nullopt;
        });
    } catch (const EDatabaseError& e) {
        if (errorText)
            *errorText = e.message();
        return false;
    }
    return true;
}

// Keeps ASCII digits only: "+49 (0)89/12-3" becomes "49089123".
QString DigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

bool MatchAdressPhoneFilter(const Table& adress)
{
    if (AdressPhoneFilter.isEmpty())
        return true;
    // The bars stop a match from running across two numbers: phone 12 and mobile 34 give "12|34|",
    // which does not contain "23".
    const QString numbers = DigitsOnly(FieldAsStrDef(&adress, QStringLiteral("A_Telefon"), QString()))
        + QLatin1Char('|') + DigitsOnly(FieldAsStrDef(&adress, QStringLiteral("A_Handy"), QString()))
        + QLatin1Char('|') + DigitsOnly(FieldAsStrDef(&adress, QStringLiteral("A_Fax"), QString()));
    return numbers.contains(AdressPhoneFilter);
}

void SetAdressPhoneFilter(const QString& text)
{
    // Stored as given, so the caller must pass bare digits: a text with a hyphen or blank matches
    // no row.
    AdressPhoneFilter = text;
    if (Table* adress = FilterAdressTable()) {
        adress->setFiltered(!text.isEmpty());
        // setFiltered(true) on a table already filtered keeps its rows: choose them anew.
        if (adress->isActive() && adress->isFiltered())
            adress->refresh();
    }
}

bool MarkAllAdressen(bool flag)
{
    Table* adress = FilterAdressTable();
    if (!adress || !adress->isActive())
        return false;
    if (!CanChange(kAdressMarkFunction)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return false;
    }
    adress->checkBrowseMode();
    // Taken before the walk moves the cursor, so that the user's row can be found again.
    const TBookmark start = adress->getBookmark();
    try {
        // Declared before the transaction and so destroyed after it: the controls come back on
        // only when the transaction has ended.
        AdressControlsOff quiet(*adress);
        Transaction transaction(adress->database());
        for (adress->first(); !adress->eof(); adress->next()) {
            Field* mark = adress->fieldByName(QStringLiteral("A_Selected"));
            // An empty mark is not the same as false: it is written even when flag is false. Rows
            // that already hold the value are skipped.
            if (!mark->isNull() && mark->asBoolean() == flag)
                continue;
            adress->edit();
            mark->setAsBoolean(flag);
            adress->post();
        }
        transaction.commit();
    } catch (const EDatabaseError& e) {
        // A failed post can leave the row in edit state; it is cancelled first, then the refresh
        // shows the stored values again.
        if (adress->state() != dsBrowse)
            adress->cancel();
        adress->refresh();
        ShowErrorBox(e.message());
        return false;
    }
    if (start >= 0)
        adress->gotoBookmark(start);
    return true;
}
