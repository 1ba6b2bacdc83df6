/*
 * Turns a table's catalogue definition into column numbers for field names and key terms for
 * indexes and field lists. build() has to run after `def` is filled or changed, because columnOf()
 * answers from the lookups made there and the term functions rest on columnOf(). An order asked
 * for by index name goes through findIndex() and termsOf(); one asked for by fields borrows the
 * terms of a fitting index or makes its own. An unknown index gives a null result, while an
 * unknown field in an index or list throws.
 */
#include "platform/db/table/TableStore.h"

#include "platform/db/values/Errors.h"

#include <atomic>

namespace
{
std::atomic<quint64> nextSerial{1};

} // namespace

QStringList TableStore::splitFields(const QString& list)
{
    QStringList result;
    const auto parts = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const auto& p : parts) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            result << t;
    }
    return result;
}

void TableStore::build()
{
    // Each build takes a new number, so shapes built in this process can be told apart even for
    // the same table.
    shape.serial = nextSerial++;
    shape.columns.clear();
    shape.types.clear();
    columns_.clear();
    spelledColumns_.clear();
    for (int i = 0; i < def.fields.size(); ++i) {
        shape.columns << def.fields[i].name;
        shape.types << def.fields[i].type;
        columns_.insert(def.fields[i].name.toLower(), i);
        spelledColumns_.insert(def.fields[i].name, i);
    }
}

int TableStore::columnOf(const QString& fieldName) const
{
    // Most callers spell the name as the table does.
    const auto spelled = spelledColumns_.constFind(fieldName);
    if (spelled != spelledColumns_.constEnd())
        return *spelled;
    // Slower second try without regard to case and outer blanks: " Name " finds the column defined
    // as "NAME".
    return columns_.value(fieldName.trimmed().toLower(), -1);
}

const TIndexDef* TableStore::findIndex(const QString& indexName) const
{
    for (const auto& idx : def.indexes) {
        if (indexName.isEmpty() ? (idx.options & ixPrimary) != 0
                                : idx.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &idx;
    }
    return nullptr;
}

QVector<KeyTerm> TableStore::termsOf(const TIndexDef& index) const
{
    QVector<KeyTerm> terms;
    const bool primary = (index.options & ixPrimary) != 0;
    for (const auto& f : splitFields(index.fields)) {
        const int col = columnOf(f);
        if (col < 0)
            ThrowFieldNotFound(f);
        KeyTerm t;
        t.column = col;
        t.descending = (index.options & ixDescending) != 0;
        // German order needs both a text column and a case-insensitive index that is not the
        // primary one.
        t.german = !primary && (index.options & ixCaseInsensitive) && IsTextFieldType(def.fields[col].type);
        terms << t;
    }
    return terms;
}

StoreIndex TableStore::storeIndex(const TIndexDef& index) const
{
    StoreIndex s;
    s.name = (index.options & ixPrimary) ? QString() : index.name;
    s.terms = termsOf(index);
    s.primary = (index.options & ixPrimary) != 0;
    s.unique = s.primary || (index.options & ixUnique) != 0;
    return s;
}

std::optional<QVector<KeyTerm>> TableStore::indexOrder(const QString& indexName) const
{
    const TIndexDef* idx = findIndex(indexName);
    if (!idx)
        return std::nullopt;
    return termsOf(*idx);
}

QVector<KeyTerm> TableStore::fieldsOrder(const QString& fieldList) const
{
    const QStringList names = splitFields(fieldList);
    QVector<int> cols;
    for (const auto& n : names) {
        const int c = columnOf(n);
        if (c < 0)
            ThrowFieldNotFound(n);
        cols << c;
    }
    for (const auto& idx : def.indexes) {
        const QVector<KeyTerm> terms = termsOf(idx);
        if (terms.size() < cols.size())
            continue;
        bool same = true;
        // The list must match the index's leading columns in the same order. "A;B" fits an index
        // on "A;B;C" and gets its first two terms, with that index's direction and German flag.
        for (int i = 0; i < cols.size() && same; ++i)
            same = terms[i].column == cols[i];
        if (same)
            return terms.mid(0, cols.size());
    }
    QVector<KeyTerm> terms;
    for (int c : cols) {
        KeyTerm t;
        t.column = c;
        t.german = IsTextFieldType(def.fields[c].type);
        terms << t;
    }
    return terms;
}
