#pragma once

#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/SqlBackend.h"
#include "platform/db/values/FieldTypes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class Table;
class TableChanges;
struct TableStore;

// Options of Database::copyRows.
struct CopyRowsOptions {
    // Destination field name -> source field name for fields that changed their name; consulted
    // only when the source has no field of the destination's name. Names compared without case.
    QHash<QString, QString> renames;
    // Destination autoincrement fields take the source value instead of a new number.
    bool keepAutoInc = false;
    // Destination field name -> value every row gets in that field when the source has no field
    // for it (neither of its name nor through a rename). Converted as a field assignment.
    QHash<QString, QVariant> fixedValues;
    // Called every few hundred rows and at the end with the number of rows copied so far.
    std::function<void(qint64)> progress;
    // How the rows go: Any takes the one-pass copy of the store where every value allows it and
    // converts row by row otherwise. Bulk refuses the table instead of converting row by row,
    // RowByRow always converts each value on its own; both are there to compare the two.
    enum class Path { Any, Bulk, RowByRow };
    Path path = Path::Any;
};

// A database: a folder holding one SQLite file, Tables.sqlite, with every table of that
// database and its own catalogue of field and index definitions. Obtain it through
// Session::database(); it is shared by every Table on the folder.
class Database : public std::enable_shared_from_this<Database>
{
public:
    static constexpr const char* kFileName = "Tables.sqlite";

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString folder() const { return folder_; }
    QString filePath() const;
    bool isOpen() const;
    // Another program replaced the database file since it was opened here (a restore): nothing
    // is read from or written to the old file any more; the database must be opened anew.
    bool fileReplaced() const;
    // Closes every Table on it, then the connection. Further use reopens nothing: get a new
    // Database from the Session.
    void close();

    // Structure. Table names are compared without case and without a ".db" extension.
    bool tableExists(const QString& name) const;
    QStringList tableNames() const; // as written by their creation, sorted without case
    TTableDef tableDef(const QString& name) const; // throws EDatabaseError(TableNotFound)
    // Creates the table; an existing table of that name is replaced with all its rows.
    void createTable(const TTableDef& def);
    void dropTable(const QString& name); // no error when missing
    void emptyTable(const QString& name);
    void addIndex(const QString& table, const TIndexDef& index);
    void dropIndex(const QString& table, const QString& indexName);
    // Drops every index of the table (also the primary one) from file and catalogue.
    void dropIndexes(const QString& table);
    // Drops and recreates the table's indexes from its catalogue.
    void rebuildIndexes(const QString& table);
    // Gives the space of deleted rows back (the whole file).
    void pack();
    qint64 rowCount(const QString& table) const;

    // Copies every row of srcTable in srcDb (which may be this database) into dstTable in row
    // order, fields matched by name without case; destination types, sizes and ranges are
    // enforced as on a post. One transaction; returns the number of rows copied.
    qint64 copyRows(Database& srcDb, const QString& srcTable, const QString& dstTable,
        const CopyRowsOptions& options = {});
    // Creates dstTable (default: srcTable's name) with srcTable's definition and copies its rows.
    qint64 copyTable(Database& srcDb, const QString& srcTable, const QString& dstTable = {});

    // Next internal id for the table: one above the highest stored or previously handed out
    // value of the field. Atomic across processes: two sessions never get the same number.
    qint64 nextFreeId(const QString& table, const QString& field);
    // The id this connection handed out last for the table's field; 0 when none.
    qint64 lastDrawnId(const QString& table, const QString& field) const;
    // A new row holding ids of its table this connection handed out was dropped unstored: an id
    // that is still the newest handed out for its field, by any session, and that no stored row
    // holds is given back, so the next new row gets it again. `held` gives the row's value of a
    // field. Outside a transaction only; nothing is given back while one runs. An id the file
    // refuses to take back stays drawn (logged): dropping a row never needs a write.
    void giveBackDrawnIds(const QString& table, const std::function<QVariant(const QString& field)>& held);
    // Adds `by` to an integer field of one row atomically and returns the value before (a null
    // counts as 0). Throws EDatabaseError(RecordDeleted) when the row does not exist.
    qint64 incrementCounter(const QString& table, const QString& field, qint64 rowId, qint64 by = 1);

    // Runs a writing statement of the catalogue with its values, each converted as the field of
    // the statement's table it stands for (sizes and ranges as on a post). It writes as a post
    // does: holding the table's write lock, inside one transaction, so it is refused (TableLocked)
    // while another session holds the table or edits one of its rows. Returns the rows changed.
    // A failure goes to the engine log with the statement's text and is thrown.
    qint64 executeStatement(NamedStatement statement, const QVariantList& params);
    // Runs a reading statement of the catalogue: its rows read whole, as field values where a
    // column is named as a field of the table (else as stored).
    StatementRows selectStatement(NamedStatement statement, const QVariantList& params);

    // A consistent copy of the whole database file at `filePath` (for backups while open).
    void backupTo(const QString& filePath);

    // Makes sure, with one look at the session list, that no other session keeps this one from
    // writing the tables; throws TableLocked for the first one another session holds. Inside a
    // transaction a table found free is not asked for again before its end.
    void checkWritable(const QStringList& tables);
    // The table (by its key) was found free inside the running transaction.
    bool writeCheckedInTransaction(const QString& tableKey) const
    {
        return txDepth_ > 0 && writeCheckedTx_ == txSerial_ && writeChecked_.contains(tableKey);
    }

    bool inTransaction() const { return txDepth_ > 0; }
    // Counts outermost transactions; tells checks made inside the running one apart.
    quint64 transactionSerial() const { return txSerial_; }

    // Engine internals used by Table, Transaction and the tests of the engine.
    SqlBackend& backend() const;
    std::shared_ptr<TableStore> store(const QString& tableName);
    static QString tableKey(const QString& name); // lower case, without ".db"
    void registerTable(Table* table);
    void unregisterTable(Table* table);
    QList<Table*> openTables() const { return tables_; }
    int beginTransaction(); // returns the new depth
    void commitTransaction(int level);
    void rollbackTransaction(int level);
    // Rows written through this process: counted in the table's change serial (so the other
    // cursors on it catch up) and remembered for a rollback of the running transaction.
    void rowInserted(TableStore& store, qint64 rowId);
    void rowUpdated(TableStore& store, qint64 rowId, const QVector<int>& columns);
    void rowDeleted(TableStore& store, qint64 rowId);
    // Many rows deleted or changed at once by a run: the table's cursors read their views again.
    void rowsDeleted(TableStore& store, const QVector<qint64>& rowIds);
    void rowsUpdated(TableStore& store, const QVector<qint64>& rowIds);

private:
    friend class Session;
    explicit Database(const QString& folder);
    void open();
    void refuseReplacedFile() const; // throws Replaced
    void structureChanged(const QString& key);
    std::shared_ptr<TableStore> existingStore(const QString& tableName); // throws TableNotFound
    // A change of the table's indexes: `write` changes them in the file under the table's
    // exclusive lock, in one transaction with their new definitions.
    void writeIndexes(TableStore& s, const QVector<TIndexDef>& defs, const std::function<void()>& write);
    // Many rows, or the structure, of the table changed at once.
    void tableChanged(const QString& key, bool structure = false);
    std::shared_ptr<TableChanges> changesOf(const QString& key);
    void touched(const QString& key, bool structure);
    void afterRollback(const QSet<QString>& rows, const QSet<QString>& structure);
    std::shared_ptr<TableStore> statementStore(const NamedStatementDef& def, bool writes);
    QVariantList statementValues(
        NamedStatement statement, const TableStore& store, const QVariantList& params);

    QString folder_;
    std::unique_ptr<SqlBackend> backend_;
    QHash<QString, std::shared_ptr<TableStore>> stores_;
    QHash<QString, QString> storeKeys_; // table name as asked -> key
    QHash<QString, std::shared_ptr<TableChanges>> changes_; // by table key
    QList<Table*> tables_;
    // Per open transaction level: tables whose rows, or whose structure, it wrote.
    QVector<QSet<QString>> txRows_;
    QVector<QSet<QString>> txStructure_;
    // Ids drawn inside the running transaction, by table key and field: their reservation is
    // written once, at the commit.
    struct DrawnIds {
        quint64 txSerial = 0;
        qint64 last = 0;
        QString table;
        QString field;
    };
    QHash<QString, DrawnIds> drawn_;
    // The last id handed out per table key and field (key "table|field"), in and out of transactions.
    QHash<QString, qint64> lastDrawn_;
    void writeDrawnIds();
    int txDepth_ = 0;
    quint64 txSerial_ = 0;
    // Tables checkWritable found free, and the transaction it looked in.
    QSet<QString> writeChecked_;
    quint64 writeCheckedTx_ = 0;
};
