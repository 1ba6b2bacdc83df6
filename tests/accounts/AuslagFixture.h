/*
 * Writes documents into the working tables and reads them back from either database, so that a
 * test can compare what a move left on both sides. addDocument stores a header with its lines;
 * documentsIn folds a header table and a line table into one map. The map is keyed by document
 * number because a move gives headers and lines new ids. Both helpers open their own tables and
 * keep nothing between calls.
 */
#pragma once

#include "accounts/AuslagMove.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

// A client with documents to move: headers with a number R_Nr_<id> and a text, and `lines` lines
// per header, in the working tables of a move.
class AuslagFixture : public DataModuleFixture
{
protected:
    static void addDocument(const AuslagTableNames& names, int id, bool marked, int lines)
    {
        Table headers(MandantDataPath, names.sourceHeaders);
        headers.open();
        headers.append();
        headers.fieldByName(QStringLiteral("R_ID"))->setAsInteger(id);
        headers.fieldByName(QStringLiteral("R_Nr"))->setAsString(QStringLiteral("R-%1").arg(id));
        headers.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(marked);
        headers.fieldByName(QStringLiteral("R_KMatch"))->setAsString(QStringLiteral("Kunde %1").arg(id));
        // An open item goes as the marking takes it: settled, its history the payments it has (none).
        if (Field* settled = headers.findField(QStringLiteral("O_Erledigt")))
            settled->setAsBoolean(true);
        headers.post();
        Table rows(MandantDataPath, names.sourceLines);
        rows.open();
        for (int i = 1; i <= lines; ++i) {
            rows.append();
            rows.fieldByName(QStringLiteral("S_ID"))->setAsInteger(id * 100 + i);
            rows.fieldByName(QStringLiteral("S_Ref"))->setAsInteger(id);
            rows.fieldByName(QStringLiteral("S_PosNr"))->setAsInteger(i * 1000000);
            // The quantity equals the line's place, so a lost or swapped line shows: three lines
            // read back as 1, 2, 3.
            rows.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(i);
            rows.post();
        }
    }

    // Per document number: its header id and the quantities of its lines, in one database folder.
    struct StoredDocument {
        int id = 0;
        QList<double> quantities;
        QList<int> lineIds;
        bool operator==(const StoredDocument&) const = default;
    };
    static QMap<QString, StoredDocument> documentsIn(
        const QString& folder, const QString& headerTable, const QString& lineTable)
    {
        QMap<QString, StoredDocument> docs;
        QMap<int, QString> numberOf;
        Table headers(folder, headerTable);
        headers.open();
        for (headers.first(); !headers.eof(); headers.next()) {
            const QString nr = headers.fieldByName(QStringLiteral("R_Nr"))->asString();
            const int id = headers.fieldByName(QStringLiteral("R_ID"))->asInteger();
            EXPECT_FALSE(docs.contains(nr))
                << "twice in " << folder.toStdString() << ": " << nr.toStdString();
            docs[nr].id = id;
            numberOf[id] = nr;
        }
        Table rows(folder, lineTable);
        // Reading by line id fixes the order of quantities and lineIds, which the tests compare as
        // lists.
        rows.setIndexFieldNames(QStringLiteral("S_ID"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            const int ref = rows.fieldByName(QStringLiteral("S_Ref"))->asInteger();
            EXPECT_TRUE(numberOf.contains(ref)) << "line without header in " << folder.toStdString();
            // A line without its header lands under a default key and adds an entry, so it also
            // upsets a caller's count of documents.
            StoredDocument& doc = docs[numberOf.value(ref)];
            doc.quantities.append(rows.fieldByName(QStringLiteral("S_Menge"))->asFloat());
            doc.lineIds.append(rows.fieldByName(QStringLiteral("S_ID"))->asInteger());
        }
        return docs;
    }
};
