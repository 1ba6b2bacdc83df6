// The one-pass row copy of the SQLite store: values go from the source statement to the insert
// statement as SQLite holds them. Only values whose stored form the field conversion leaves
// unchanged (or changes in a way done here exactly alike) are taken; anything else ends the copy
// with nullopt, and the engine copies the table row by row through the full conversion.
#include "platform/db/store/SqliteBackend.h"
#include "platform/db/values/StoredValue.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace
{

enum class Conversion {
    Text, // text to text, cut to the size of an alpha field
    Integer, // integer to integer, within the destination's range
    IntegerFromFloat, // rounded to the nearest, within range
    IntegerFromBoolean,
    Float,
    FloatFromInteger,
    Boolean,
    Date,
    Time,
    DateTime,
    Graphic,
};

bool isText(TFieldType t)
{
    return t == ftString || t == ftMemo || t == ftFmtMemo;
}

bool isInteger(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftAutoInc;
}

bool isFloat(TFieldType t)
{
    return t == ftFloat || t == ftCurrency;
}

// The conversions done here; other pairs of types go row by row.
std::optional<Conversion> conversionOf(TFieldType from, TFieldType to)
{
    if (isText(to))
        return isText(from) ? std::optional(Conversion::Text) : std::nullopt;
    if (isInteger(to)) {
        if (isInteger(from))
            return Conversion::Integer;
        if (isFloat(from))
            return Conversion::IntegerFromFloat;
        if (from == ftBoolean)
            return Conversion::IntegerFromBoolean;
        return std::nullopt;
    }
    if (isFloat(to)) {
        if (isFloat(from))
            return Conversion::Float;
        if (isInteger(from))
            return Conversion::FloatFromInteger;
        return std::nullopt;
    }
    if (from != to)
        return std::nullopt;
    switch (to) {
    case ftBoolean:
        return Conversion::Boolean;
    case ftDate:
        return Conversion::Date;
    case ftTime:
        return Conversion::Time;
    case ftDateTime:
        return Conversion::DateTime;
    case ftGraphic:
        return Conversion::Graphic;
    default:
        return std::nullopt;
    }
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Counts the UTF-16 units of well-formed UTF-8 that a round trip through QString leaves byte for
// byte as it is. False for anything else (malformed bytes, characters outside the basic plane,
// the block U+F000..U+FFFF with the byte order mark and the non-characters): those take the
// round trip itself.
bool plainUtf8(const unsigned char* p, int n, int& units)
{
    units = 0;
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || !isContinuation(p[i + 1]))
                return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEE) {
            if (i + 2 >= n || !isContinuation(p[i + 1]) || !isContinuation(p[i + 2]))
                return false;
            if (c == 0xE0 && p[i + 1] < 0xA0)
                return false; // overlong
            if (c == 0xED && p[i + 1] > 0x9F)
                return false; // surrogate
            i += 3;
        } else {
            return false;
        }
        ++units;
    }
    return true;
}

bool digits(const unsigned char* p, int from, int count, int& value)
{
    value = 0;
    for (int i = from; i < from + count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// 'YYYY-MM-DD' of a valid date: what the engine writes and reads back unchanged.
bool storedDateForm(const unsigned char* p)
{
    int y = 0, m = 0, d = 0;
    return p[4] == '-' && p[7] == '-' && digits(p, 0, 4, y) && digits(p, 5, 2, m) && digits(p, 8, 2, d)
        && QDate::isValid(y, m, d);
}

// 'HH:MM:SS.zzz' of a valid time.
bool storedTimeForm(const unsigned char* p)
{
    int h = 0, m = 0, s = 0, ms = 0;
    return p[2] == ':' && p[5] == ':' && p[8] == '.' && digits(p, 0, 2, h) && digits(p, 3, 2, m)
        && digits(p, 6, 2, s) && digits(p, 9, 3, ms) && QTime::isValid(h, m, s, ms);
}

struct ColumnStep {
    int from = 0; // column of the source statement
    int to = 0; // parameter of the insert statement
    Conversion conversion = Conversion::Text;
    int size = 0; // maximum characters of a text; 0 = any
    qint64 min = 0; // integer range
    qint64 max = 0;
};

using StatementGuard = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

} // namespace

std::optional<qint64> SqliteBackend::copyRowsFrom(SqlBackend& sourceBackend, const RowCopy& copy)
{
    auto* source = dynamic_cast<SqliteBackend*>(&sourceBackend);
    if (!source || !source->db_ || !db_ || !copy.source || !copy.dest)
        return std::nullopt;

    QStringList selected;
    QStringList into;
    QStringList params;
    QVector<ColumnStep> steps;
    QVector<QPair<int, QVariant>> fixed; // parameter, stored value
    QVector<QPair<int, int>> numbered; // parameter, column
    for (const CopyColumn& c : copy.columns) {
        into << SqlQuoted(copy.dest->columns.value(c.column));
        params << QStringLiteral("?");
        const int param = int(params.size());
        if (c.newNumber) {
            numbered << qMakePair(param, c.column);
            continue;
        }
        if (c.source < 0) {
            fixed << qMakePair(param, c.fixed);
            continue;
        }
        const auto conversion = conversionOf(c.sourceType, c.type);
        if (!conversion)
            return std::nullopt;
        ColumnStep step;
        step.from = int(selected.size());
        step.to = param;
        step.conversion = *conversion;
        step.size = c.type == ftString ? c.size : 0;
        IntegerLimits(c.type, step.min, step.max);
        steps << step;
        selected << SqlQuoted(copy.source->columns.value(c.source));
    }

    // New numbers continue from the highest value the destination holds.
    QVector<qint64> next;
    for (const auto& n : std::as_const(numbered)) {
        const QVariant max = maxValue(*copy.dest, n.second);
        if (max.isNull())
            next << 1;
        else if (max.typeId() == QMetaType::LongLong)
            next << max.toLongLong() + 1;
        else
            return std::nullopt;
    }

    const QByteArray selectSql = (QStringLiteral("SELECT ")
        + (selected.isEmpty() ? QStringLiteral("NULL") : selected.join(QStringLiteral(", ")))
        + QStringLiteral(" FROM ") + SqlQuoted(copy.source->sqlName) + QStringLiteral(" ORDER BY \"__rid\""))
                                     .toUtf8();
    // Rows go a few at a time into one multi-row insert: a statement run per row would cost its
    // own start, seeks from the roots of the table and its indexes, and end.
    const int perRow = int(params.size());
    const int rowsPerInsert = perRow == 0 ? 1 : qBound(1, 4000 / perRow, 32);
    const auto insertSqlFor = [&](int rows) {
        if (into.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                .arg(SqlQuoted(copy.dest->sqlName))
                .toUtf8();
        const QString tuple = QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList tuples;
        for (int i = 0; i < rows; ++i)
            tuples << tuple;
        return QStringLiteral("INSERT INTO %1(%2) VALUES%3")
            .arg(SqlQuoted(copy.dest->sqlName), into.join(QStringLiteral(", ")),
                tuples.join(QStringLiteral(", ")))
            .toUtf8();
    };
    const QByteArray insertSql = insertSqlFor(1);
    const QByteArray batchSql = insertSqlFor(rowsPerInsert);
    // The rows there are: whole batches go through the multi-row insert, the rest one by one.
    qint64 total = 0;
    {
        const QByteArray countSql
            = (QStringLiteral("SELECT count(*) FROM ") + SqlQuoted(copy.source->sqlName)).toUtf8();
        sqlite3_stmt* count = nullptr;
        const int rc
            = sqlite3_prepare_v2(source->db_, countSql.constData(), int(countSql.size()), &count, nullptr);
        StatementGuard countGuard(count, sqlite3_finalize);
        if (rc != SQLITE_OK || sqlite3_step(count) != SQLITE_ROW)
            source->fail(rc == SQLITE_OK ? sqlite3_errcode(source->db_) : rc, QString::fromUtf8(countSql));
        total = sqlite3_column_int64(count, 0);
    }
    const qint64 inBatches = into.isEmpty() ? 0 : total - total % rowsPerInsert;
    sqlite3_stmt* sel = nullptr;
    const int selRc
        = sqlite3_prepare_v2(source->db_, selectSql.constData(), int(selectSql.size()), &sel, nullptr);
    StatementGuard selGuard(sel, sqlite3_finalize);
    if (selRc != SQLITE_OK)
        source->fail(selRc, QString::fromUtf8(selectSql));
    const auto prepareInsert = [&](const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr);
        StatementGuard guard(st, sqlite3_finalize);
        if (rc != SQLITE_OK)
            fail(rc, QString::fromUtf8(sql));
        return guard;
    };
    StatementGuard single = prepareInsert(insertSql);
    StatementGuard batch
        = inBatches > 0 ? prepareInsert(batchSql) : StatementGuard(nullptr, sqlite3_finalize);
    // A reset keeps the bindings: fixed values are bound once.
    for (const auto& f : std::as_const(fixed)) {
        bind(single.get(), f.first, f.second);
        for (int r = 0; batch && r < rowsPerInsert; ++r)
            bind(batch.get(), r * perRow + f.first, f.second);
    }

    // The statement's text for an error message, made once: not per value bound.
    const QString insertText = QString::fromUtf8(insertSql);
    qint64 copied = 0;
    int pending = 0; // rows bound to the multi-row insert
    QByteArray converted;
    for (;;) {
        const int rc = sqlite3_step(sel);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            source->fail(rc, QString::fromUtf8(selectSql));
        const bool batched = copied + pending < inBatches;
        sqlite3_stmt* ins = batched ? batch.get() : single.get();
        const int base = batched ? pending * perRow : 0;
        // A batch keeps its values past the next step of the source: they are copied.
        const auto keep = batched ? SQLITE_TRANSIENT : SQLITE_STATIC;
        for (int i = 0; i < numbered.size(); ++i)
            check(sqlite3_bind_int64(ins, base + numbered[i].first, next[i]++), insertText);
        for (const ColumnStep& s : std::as_const(steps)) {
            const int to = base + s.to;
            const int type = sqlite3_column_type(sel, s.from);
            int brc = SQLITE_OK;
            if (type == SQLITE_NULL) {
                check(sqlite3_bind_null(ins, to), insertText);
                continue;
            }
            switch (s.conversion) {
            case Conversion::Text: {
                if (type != SQLITE_TEXT)
                    return std::nullopt;
                const auto* p = sqlite3_column_text(sel, s.from);
                const int n = sqlite3_column_bytes(sel, s.from);
                int units = 0;
                if (n == 0) {
                    brc = sqlite3_bind_null(ins, to);
                } else if (plainUtf8(p, n, units) && (s.size <= 0 || units <= s.size)) {
                    brc = sqlite3_bind_text(ins, to, reinterpret_cast<const char*>(p), n, keep);
                } else if (units == n && s.size > 0 && n > s.size) {
                    brc = sqlite3_bind_text(ins, to, reinterpret_cast<const char*>(p), s.size, keep);
                } else {
                    // As the field conversion does it: cut by UTF-16 units, malformed bytes replaced.
                    QString text = QString::fromUtf8(reinterpret_cast<const char*>(p), n);
                    if (s.size > 0 && text.size() > s.size)
                        text.truncate(s.size);
                    converted = text.toUtf8();
                    brc = converted.isEmpty() ? sqlite3_bind_null(ins, to)
                                              : sqlite3_bind_text(ins, to, converted.constData(),
                                                  int(converted.size()), SQLITE_TRANSIENT);
                }
                break;
            }
            case Conversion::Integer: {
                if (type != SQLITE_INTEGER)
                    return std::nullopt;
                const qint64 v = sqlite3_column_int64(sel, s.from);
                if (v < s.min || v > s.max)
                    return std::nullopt;
                brc = sqlite3_bind_int64(ins, to, v);
                break;
            }
            case Conversion::IntegerFromFloat: {
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
                    return std::nullopt;
                const double d = std::nearbyint(sqlite3_column_double(sel, s.from));
                if (!std::isfinite(d) || d < double(s.min) || d > double(s.max))
                    return std::nullopt;
                brc = sqlite3_bind_int64(ins, to, qint64(d));
                break;
            }
            case Conversion::IntegerFromBoolean:
            case Conversion::Boolean:
                if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
                    return std::nullopt;
                brc = sqlite3_bind_int64(ins, to, sqlite3_column_double(sel, s.from) != 0.0 ? 1 : 0);
                break;
            case Conversion::Float:
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
                    return std::nullopt;
                brc = sqlite3_bind_double(ins, to, sqlite3_column_double(sel, s.from));
                break;
            case Conversion::FloatFromInteger: {
                if (type != SQLITE_INTEGER)
                    return std::nullopt;
                // The field reads an integer column's number whole, also beyond 32 bits.
                brc = sqlite3_bind_double(ins, to, double(sqlite3_column_int64(sel, s.from)));
                break;
            }
            case Conversion::Date:
            case Conversion::Time:
            case Conversion::DateTime: {
                if (type != SQLITE_TEXT)
                    return std::nullopt;
                const auto* p = sqlite3_column_text(sel, s.from);
                const int n = sqlite3_column_bytes(sel, s.from);
                bool same = false;
                if (s.conversion == Conversion::Date)
                    same = n == 10 && storedDateForm(p);
                else if (s.conversion == Conversion::Time)
                    same = n == 12 && storedTimeForm(p);
                else
                    same = n == 23 && p[10] == ' ' && storedDateForm(p) && storedTimeForm(p + 11);
                if (!same)
                    return std::nullopt;
                brc = sqlite3_bind_text(ins, to, reinterpret_cast<const char*>(p), n, keep);
                break;
            }
            case Conversion::Graphic: {
                if (type != SQLITE_BLOB)
                    return std::nullopt;
                const int n = sqlite3_column_bytes(sel, s.from);
                brc = n == 0 ? sqlite3_bind_null(ins, to)
                             : sqlite3_bind_blob(ins, to, sqlite3_column_blob(sel, s.from), n, keep);
                break;
            }
            }
            check(brc, insertText);
        }
        int written = 1;
        if (batched) {
            if (++pending < rowsPerInsert)
                continue;
            written = std::exchange(pending, 0);
        }
        const int irc = sqlite3_step(ins);
        sqlite3_reset(ins);
        if (irc != SQLITE_DONE)
            fail(irc == SQLITE_ROW ? SQLITE_ERROR : irc, QString::fromUtf8(batched ? batchSql : insertSql));
        for (int i = 0; i < written; ++i) {
            ++copied;
            if (copy.progress && copied % 500 == 0)
                copy.progress(copied);
        }
    }
    // The source had fewer rows than counted: the whole copy goes again row by row.
    if (pending > 0)
        return std::nullopt;
    return copied;
}
