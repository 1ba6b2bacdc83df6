#pragma once

#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/SqlBackend.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class Database;

// A statement of the catalogue on a database named as the Session knows it (alias or folder),
// looked up each time the statement runs. A reading statement is read whole when opened, so no
// read stays open on the file while the caller walks its rows and other programs may write.
class Query
{
public:
    explicit Query(const QString& databaseName);

    QString databaseName() const { return databaseName_; }
    // Closes the query; the values are bound when it runs.
    void setStatement(NamedStatement statement, const QVariantList& params = {});
    NamedStatement statement() const { return statement_; }
    bool hasStatement() const { return hasStatement_; }

    // Runs a reading statement and goes to its first row. Throws EDatabaseError.
    void open();
    // Runs a writing statement; returns the number of rows changed. Throws EDatabaseError.
    qint64 execSQL();
    void close();
    bool isActive() const { return active_; }

    int recordCount() const { return int(rows_.rows.size()); }
    bool isEmpty() const { return rows_.rows.isEmpty(); }
    bool eof() const { return !active_ || pos_ >= recordCount(); }
    void first() { pos_ = 0; }
    void next();

    QStringList fieldNames() const { return rows_.columns; }
    bool hasField(const QString& name) const { return column(name) >= 0; }
    // The current row's value of a column (names compared without case): a field value, null
    // when empty. Throws EDatabaseError(FieldNotFound) for an unknown name, (General) without a row.
    QVariant value(const QString& name) const;
    QString asString(const QString& name) const; // as the field shows it ("" when empty)
    qint64 asInteger(const QString& name) const; // 0 when empty
    double asFloat(const QString& name) const; // 0 when empty
    bool asBoolean(const QString& name) const; // false when empty
    QDate asDate(const QString& name) const; // invalid when empty

private:
    std::shared_ptr<Database> database() const;
    int column(const QString& name) const;
    TFieldType typeOf(int column) const;

    QString databaseName_;
    NamedStatement statement_ = NamedStatement::RechKopfMarkAll;
    QVariantList params_;
    bool hasStatement_ = false;
    bool active_ = false;
    StatementRows rows_;
    int pos_ = 0;
};
