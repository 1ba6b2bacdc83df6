/*
 * Checks the three steps that turn import text into stored values: text into records, a record
 * into values, and a value into what a field type can hold. Each step is a free function fed with
 * literals, so no database is involved. The cases sit in tables, and a failing one is named by its
 * input.
 */
#include "exchange/imports/ImportConvert.h"
#include "exchange/imports/ImportLine.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

struct SplitCase {
    const char* line;
    QChar delimiter;
    QChar separator;
    QStringList values;
};

TEST(ImportLine, SplitsByTheDelimiterRules)
{
    const QChar q = QLatin1Char('"');
    const QChar semi = QLatin1Char(';');
    // Each separator closes one value and nothing is added after the last, so ";;" yields two
    // empty values, while an empty line still yields one.
    const SplitCase cases[] = {
        {"a;b;c", q, semi, {"a", "b", "c"}},
        {"a;b;", q, semi, {"a", "b"}}, // a closing separator adds no value
        {"", q, semi, {""}},
        {"\"M\u00fcller; S\u00f6hne\";K\u00f6ln", q, semi, {"M\u00fcller; S\u00f6hne", "K\u00f6ln"}},
        {"\"Der \"\"Laden\"\"\";x", q, semi, {"Der \"Laden\"", "x"}}, // a doubled delimiter is one
        {"Der \"\"Laden\"\";x", q, semi, {"Der \"\"Laden\"", "x"}}, // only in a delimited value
        {"\"\";;\"x", q, semi, {"", ""}}, // an unclosed delimiter drops the rest
        {"a\tb c\t\"d\"", q, QChar(u'\t'), {"a", "b c", "d"}},
        {"\"a;b\";c", QChar(), semi, {"\"a", "b\"", "c"}}, // without a delimiter nothing is quoted
        {";;", q, semi, {"", ""}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitImportLine(QString::fromUtf8(c.line), c.delimiter, c.separator), c.values) << c.line;
}

TEST(ImportLine, ALineEndInsideDelimitersBelongsToTheValue)
{
    const QChar q = QLatin1Char('"');
    // The four quotes are an opening one, a doubled one and a closing one, so the line end after
    // them splits again. CRLF, a lone LF and a lone CR each end a record, and the final CRLF adds
    // no empty one.
    EXPECT_EQ(SplitImportRecords(QStringLiteral("a;\"x\r\ny\";b\r\nc;\"\"\"\"\nd\re\r\n"), q),
        QStringList({"a;\"x\r\ny\";b", "c;\"\"\"\"", "d", "e"}));
    EXPECT_EQ(SplitImportRecords(QStringLiteral("a\"b\r\nc"), QChar()), QStringList({"a\"b", "c"}));
    // Empty text has no records at all, unlike an empty line, which splits into one empty value.
    EXPECT_TRUE(SplitImportRecords(QString(), q).isEmpty());
}

struct ValueCase {
    TFieldType type;
    const char* text;
    QVariant expected; // invalid: nothing stored
};

TEST(ImportConvert, ReadsTextsByTheFieldType)
{
    // Integers round halves away from zero (12,5 to 13, -2,5 to -3), and a small integer keeps
    // only the low 16 bits: 70000 - 65536 = 4464. Six-digit dates get their century from the
    // two-digit year: 03 gives 2003, 45 gives 1945.
    const ValueCase cases[] = {
        {ftString, "  Blank bleibt ", QStringLiteral("  Blank bleibt ")},
        {ftFmtMemo, "Zeile 1***Zeile 2", QStringLiteral("Zeile 1\nZeile 2")},
        {ftFloat, "1.234,56", 1234.56},
        {ftCurrency, "1234.56", 123456.0}, // the point is a thousands separator
        {ftFloat, " -7,5\t", -7.5},
        {ftFloat, "abc", 0.0},
        {ftInteger, "12,5", qlonglong(13)},
        {ftInteger, "-2,5", qlonglong(-3)},
        {ftSmallint, "70000", qlonglong(4464)},
        {ftBoolean, "J", true},
        {ftBoolean, "Ja", true},
        {ftBoolean, "1", true},
        {ftBoolean, "T", true},
        {ftBoolean, "0", false},
        {ftBoolean, "nein", false},
        {ftBoolean, "f", false},
        {ftDate, "311203", QDate(2003, 12, 31)},
        {ftDate, "010145", QDate(1945, 1, 1)},
        {ftDate, "31.12.2003", QDate(2003, 12, 31)},
        {ftDate, "31.12.03", QDate(2000, 12, 31)}, // a separated short year reads as 0
        {ftDate, "05.06.1492 10:00", QVariant()}, // 1492 becomes 1899, before day 1
        {ftDate, "31.02.2003", QVariant()},
        {ftDate, "xx", QVariant()},
        {ftTime, "01.02.2003 14:30", QTime(14, 30)},
        {ftTime, "8:05", QTime(8, 5)},
        {ftTime, "00:00", QVariant()},
        {ftTime, "später", QVariant()},
        {ftDateTime, "31.12.2003 23:59", QDateTime(QDate(2003, 12, 31), QTime(23, 59))},
        {ftGraphic, "bild", QVariant()},
        {ftString, "", QVariant()},
    };
    for (const ValueCase& c : cases) {
        const QVariant v = ImportFieldValue(c.type, QString::fromUtf8(c.text));
        EXPECT_EQ(v.isValid(), c.expected.isValid()) << c.text;
        // Values are compared only when both sides are valid; a mismatch in validity was already
        // reported above.
        if (!c.expected.isValid() || !v.isValid())
            continue;
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.text;
        else
            EXPECT_EQ(v, c.expected) << c.text;
    }
}
