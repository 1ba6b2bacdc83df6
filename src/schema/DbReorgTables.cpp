/*
 * Does the index and pack work behind the reorganisation window. Index repair takes its table
 * names from the groups and its index lists from the catalogue, then exchanges the indexes of one
 * table inside one transaction. Packing has two stages: the given tables are first opened
 * exclusively to prove that nobody else uses them, then closed so that their database file can be
 * packed.
 */
#include "schema/DbReorgTables.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/Errors.h"
#include "schema/TableCatalog.h"

// The order is the menu order. The window pairs each group with an object name by position and
// puts a separator before the last one, so a new group has to be added in both places.
const QList<ReindexGroup>& ReindexGroups()
{
    static const QList<ReindexGroup> groups = {
        {QStringLiteral("Artikeldaten"), {QStringLiteral("Artikel.DB")}},
        {QStringLiteral("Eingangsrechnungen"), {QStringLiteral("ERkopf.DB"), QStringLiteral("ERsatz.DB")}},
        {QStringLiteral("Kontroll-Berichte"), {QStringLiteral("BerKopf.db"), QStringLiteral("BerSatz.db")}},
        {QStringLiteral("Kundendaten"), {QStringLiteral("Kunden.DB")}},
        {QStringLiteral("Lieferantendaten"), {QStringLiteral("Liefrnt.DB"), QStringLiteral("Liefart.DB")}},
        {QStringLiteral("Objekte"), {QStringLiteral("Objekte.DB")}},
        {QStringLiteral("Personaldaten"), {QStringLiteral("Personal.DB")}},
        {QStringLiteral("Rechnungen"), {QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.DB")}},
        {QStringLiteral("Tätigkeiten"), {QStringLiteral("Taetig.DB")}},
        {QStringLiteral("Tageslisten"),
            {QStringLiteral("TglTour.DB"), QStringLiteral("TglObj.DB"), QStringLiteral("TglTaet.DB"),
                QStringLiteral("TglFterm.DB")}},
        {QStringLiteral("Touren"), {QStringLiteral("Touren.DB")}},
        {QStringLiteral("Hilfsdatenbanken"),
            {QStringLiteral("Banken.DB"), QStringLiteral("Krkassen.db"), QStringLiteral("TermObj.DB"),
                QStringLiteral("Mwstsatz.DB"), QStringLiteral("Zahlart.DB"), QStringLiteral("Zahlbed.DB"),
                QStringLiteral("ZahlIV.DB"), QStringLiteral("Kostart.DB"), QStringLiteral("AngKopf.DB"),
                QStringLiteral("AngSatz.DB"), QStringLiteral("AuftKopf.DB"), QStringLiteral("AuftSatz.DB"),
                QStringLiteral("LSKopf.DB"), QStringLiteral("LSSatz.DB"), QStringLiteral("OPkopf.DB"),
                QStringLiteral("OPSatz.DB"), QStringLiteral("OERkopf.DB"), QStringLiteral("OERSatz.DB"),
                QStringLiteral("IvDefH.DB"), QStringLiteral("IvDef.DB"), QStringLiteral("Zeitart.DB"),
                QStringLiteral("Zeiterf.DB"), QStringLiteral("KostsumH.DB"), QStringLiteral("KostsumD.DB")}},
    };
    return groups;
}

QVector<TIndexDef> ReorgIndexList(const QString& tableName)
{
    return TableCatalog::get(tableName).toTableDef().indexes;
}

void DeleteIndexFiles(Database& db, const QString& tableName)
{
    db.dropIndexes(tableName);
}

// With an empty list the old indexes are dropped, none is added and the result is still true;
// ReindexTable rules that case out before calling.
bool ReplaceTableIndexes(Database& db, const QString& tableName, const QVector<TIndexDef>& indexList,
    QString* failedIndex, QString* errorText)
{
    // Dropping and adding share one transaction, so a failure at the third index, say, also undoes
    // the drop and the first two additions.
    Transaction tx(db);
    DeleteIndexFiles(db, tableName);
    for (const TIndexDef& index : indexList) {
        try {
            db.addIndex(tableName, index);
        } catch (const EDatabaseError& e) {
            if (failedIndex)
                *failedIndex = index.name;
            if (errorText)
                *errorText = e.message();
            tx.rollback();
            // The rollback restored the file's index catalogue; the cached copy of this process
            // still lists the changes made before, so it is read again on next use.
            if (auto store = db.store(tableName))
                store->valid = false;
            return false;
        }
    }
    tx.commit();
    return true;
}

void PackTables(const QList<Table*>& tables)
{
    // Set up before the first table is opened, so the clean-up also runs when a later step throws.
    // It refers to the caller's list, which must not change during the call.
    struct CloseAll {
        const QList<Table*>& tables;
        ~CloseAll()
        {
            for (Table* t : tables) {
                try {
                    t->close();
                } catch (...) {
                    // Closing never stops the clean-up of the others.
                }
                t->setExclusive(false);
            }
        }
    } closeAll{tables};

    // Taken from the first table and the only database packed, so the tables passed in have to
    // share one.
    std::shared_ptr<Database> db;
    for (Table* t : tables) {
        t->close();
        t->setExclusive(true);
        t->open();
        if (!t->isActive())
            throw EDatabaseError(QStringLiteral("Die Tabelle muss zum Verdichten geöffnet sein!"));
        if (!t->isExclusive())
            throw EDatabaseError(
                QStringLiteral("Sie benötigen zum Verdichten\rexklusiven Zugriff auf die Tabelle"));
        if (!db)
            db = t->database();
    }
    // The exclusive opens have served as the check; the tables are closed before the file is
    // packed.
    for (Table* t : tables) {
        t->close();
        t->setExclusive(false);
    }
    // An empty list leaves the pointer null, and nothing is packed.
    if (db)
        db->pack();
}
