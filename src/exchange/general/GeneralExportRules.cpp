/*
 * Holds the operations on export definitions and their lines that the export window triggers,
 * together with the texts its lists show. The functions work on the current record of the tables
 * they are given and rely on the lines being linked to the current definition. Moving and deleting
 * wrap their several writes in one transaction, while new records are only filled in and left
 * unposted.
 */
#include "exchange/general/GeneralExportRules.h"

#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QFileInfo>

// Several types share one text, such as the three date types, so a type cannot be recovered from
// what is shown here.
QString GeneralFieldTypeText(TFieldType type)
{
    switch (type) {
    case ftString:
        return QStringLiteral("Text");
    case ftDate:
    case ftTime:
    case ftDateTime:
        return QStringLiteral("Datum");
    case ftMemo:
        return QStringLiteral("- Memo");
    case ftFmtMemo:
        return QStringLiteral("- RTF");
    case ftGraphic:
        return QStringLiteral("* Grafik");
    case ftBoolean:
        return QStringLiteral("Logisch");
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return QStringLiteral("Ganzzahl");
    case ftCurrency:
        return QStringLiteral("Währung");
    case ftFloat:
        return QStringLiteral("Kommazahl");
    default:
        return QStringLiteral("nicht erlaubt");
    }
}

QString GeneralTableListName(const QString& tableName)
{
    const qsizetype dot = tableName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return tableName;
    // Only the part after the last dot is changed: "Kunden.db" becomes "Kunden.DB" and "a.b.db"
    // becomes "a.b.DB".
    return tableName.left(dot) + QLatin1Char('.') + tableName.mid(dot + 1).toUpper();
}

// Expects a record that is already being inserted and leaves posting to the caller. For
// "Kunden.DB" in the working database the title becomes "Export (Beweg) Kunden.DB" and the output
// file "Kunden.TXT" in MandantImexPath.
void InitGeneralDefinition(Table& definitions, const QString& databaseName, const QString& tableName)
{
    const qint64 id = definitions.database()->nextFreeId(definitions.tableName(), QStringLiteral("EK_ID"));
    RowValue::SetInt(definitions, u"EK_ID", int(id));
    RowValue::SetStr(definitions, u"EK_Separ", QStringLiteral(";"));
    RowValue::SetStr(definitions, u"EK_Delim", QStringLiteral("\""));
    RowValue::SetStr(definitions, u"EK_Tablename", tableName);
    RowValue::SetStr(definitions, u"EK_Databasename", databaseName);
    const bool working = databaseName.compare(QStringLiteral("TuloDB"), Qt::CaseInsensitive) == 0;
    RowValue::SetStr(definitions, u"EK_Bezeich",
        (QStringLiteral("Export") + (working ? QStringLiteral(" (Beweg) ") : QStringLiteral(" (Ablag) "))
            + tableName)
            .left(60));
    RowValue::SetStr(definitions, u"EK_ExpName",
        (MandantImexPath + QFileInfo(tableName).completeBaseName() + QStringLiteral(".TXT")).left(128));
    RowValue::Set(definitions, u"EK_Headline", false);
}

bool AddGeneralExportLine(Table& definitions, Table& lines, const QString& databaseName,
    const QString& tableName, const QString& fieldName, TFieldType fieldType)
{
    // Database and table are joined so that one comparison, ignoring case, covers both; a table of
    // the same name in the other database is refused too.
    const QString own = RowValue::Str(definitions, u"EK_Databasename") + QLatin1Char('|')
        + RowValue::Str(definitions, u"EK_Tablename");
    const QString listed = databaseName + QLatin1Char('|') + tableName;
    if (UpperText(own) != UpperText(listed)) {
        ShowErrorBox(QStringLiteral(
            "Sie können Felder unterschiedlicher Tabellen\rnicht in dieselbe Exportdefinition "
            "aufnehmen!\r\rFür die aktuelle Definition sind Felder aus\rder Tabelle \"%1\" "
            "erforderlich.\r\rUm Felder der Tabelle \"%2\" zu exportieren\rmüssen Sie eine neue "
            "Exportdefinition anlegen!\rClicken Sie dazu auf \"+\" im oberen Fenster!")
                         .arg(RowValue::Str(definitions, u"EK_Tablename"), tableName));
        return false;
    }
    lines.checkBrowseMode();
    // The new number follows the highest one and not the row count, since numbers can have gaps:
    // after 1, 2 and 5 comes 6, and the first line gets 1.
    int highest = 0;
    for (int row = 0; row < lines.rowCount(); ++row)
        highest = std::max(
            highest, lines.valueAt(row, lines.fieldByName(QStringLiteral("ES_Sort"))->index()).toInt());
    const qint64 id = lines.database()->nextFreeId(lines.tableName(), QStringLiteral("ES_ID"));
    // The line is not posted here, so it stays open for further input until the next post or
    // checkBrowseMode settles it.
    lines.append();
    RowValue::SetInt(lines, u"ES_ID", int(id));
    RowValue::SetInt(lines, u"ES_Ref", RowValue::Int(definitions, u"EK_ID"));
    RowValue::SetStr(lines, u"ES_FieldName", fieldName);
    RowValue::SetInt(lines, u"ES_Type", int(fieldType));
    RowValue::SetInt(lines, u"ES_Sort", highest + 1);
    return true;
}

void MoveGeneralExportLine(Table& lines, bool up)
{
    lines.checkBrowseMode();
    if (lines.isEmpty())
        return;
    const int row = lines.currentRow();
    const int neighbour = up ? row - 1 : row + 1;
    // The first line cannot go up and the last cannot go down; both cases end quietly.
    if (row < 0 || neighbour < 0 || neighbour >= lines.rowCount())
        return;
    const int sortIndex = lines.fieldByName(QStringLiteral("ES_Sort"))->index();
    const int idIndex = lines.fieldByName(QStringLiteral("ES_ID"))->index();
    const int ownSort = lines.valueAt(row, sortIndex).toInt();
    const int otherSort = lines.valueAt(neighbour, sortIndex).toInt();
    // Both keys are read before anything is written. Posting a new ES_Sort can reorder the rows,
    // after which row numbers may point to other lines, so setSort finds its line by ES_ID.
    const QVariant ownId = lines.valueAt(row, idIndex);
    const QVariant otherId = lines.valueAt(neighbour, idIndex);
    const auto setSort = [&](const QVariant& id, int sort) {
        if (!lines.locate(QStringLiteral("ES_ID"), id))
            throw EDatabaseError(QStringLiteral("Datensatz nicht gefunden."));
        lines.edit();
        RowValue::SetInt(lines, u"ES_Sort", sort);
        lines.post();
    };
    Transaction tx(lines.database());
    setSort(otherId, -1);
    setSort(ownId, otherSort);
    setSort(otherId, ownSort);
    tx.commit();
    // The last setSort left the cursor on the neighbour; going back to the moved line lets the
    // user press the button repeatedly.
    lines.locate(QStringLiteral("ES_ID"), ownId);
}

void DeleteGeneralDefinition(Table& definitions, Table& lines)
{
    if (definitions.isEmpty())
        return;
    Transaction tx(definitions.database());
    lines.checkBrowseMode();
    // Lines go before their definition, because the link needs that definition as the current
    // record to select them. On a table without the link this loop would empty it completely.
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRecord();
    }
    definitions.deleteRecord();
    tx.commit();
}
