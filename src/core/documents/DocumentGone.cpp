/*
 * Refuses edits of an invoice or credit note whose row has meanwhile disappeared from its table.
 * RefuseEditsOfGoneDocument hangs a check on the beforeEdit of both cursors; each check looks the
 * id up again in the header's table and throws the note when it is missing. DocumentStillStored
 * answers the same question without throwing.
 */
#include "core/documents/DocumentGone.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

namespace
{

// A header not stored yet (id 0) counts as stored.
bool HeaderStored(const Table& header, int headerId)
{
    return headerId == 0
        || RecordExistsInt(header.databaseName(), header.tableName(), QStringLiteral("R_ID"), headerId);
}

void RefuseIfGone(const Table& header, int headerId, QString (*goneText)(const QString& nr))
{
    if (HeaderStored(header, headerId))
        return;
    // The number is read from the cursor's own row, so the note can still name a document whose
    // stored row is gone.
    throw EDatabaseError(goneText(RowValue::Str(header, "R_Nr")), DbErrorCode::RecordDeleted);
}

} // namespace

QString RechnungGoneText(const QString& rechNr)
{
    return QStringLiteral("Die Rechnung %1 ist nicht mehr vorhanden: sie wurde inzwischen an einem anderen "
                          "Arbeitsplatz an die offenen Posten übergeben, ausgelagert oder gelöscht.")
        .arg(rechNr);
}

QString GutschriftGoneText(const QString& gsNr)
{
    return QStringLiteral("Die Gutschrift %1 ist nicht mehr vorhanden: sie wurde inzwischen an einem "
                          "anderen Arbeitsplatz ausgelagert oder gelöscht.")
        .arg(gsNr);
}

bool DocumentStillStored(const Table& header)
{
    return HeaderStored(header, RowValue::Int(header, "R_ID"));
}

void RefuseEditsOfGoneDocument(Table* header, Table* lines, QString (*goneText)(const QString& nr))
{
    ChainHandler(
        header->beforeEdit, [goneText](Table& h) { RefuseIfGone(h, RowValue::Int(h, "R_ID"), goneText); });
    // S_Ref of the line holds the header's id, so the check follows the line being edited. A
    // closed header, or one still being inserted, has nothing to compare and lets the edit pass.
    // The handler keeps the header pointer, so the header must outlive the lines' use of it.
    ChainHandler(lines->beforeEdit, [header, goneText](Table& l) {
        if (header->isActive() && header->state() != dsInsert)
            RefuseIfGone(*header, RowValue::Int(l, "S_Ref"), goneText);
    });
}
