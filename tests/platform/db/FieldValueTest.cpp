// Field types as stored: sizes, ranges, null rules and the stored text forms.
#include "EngineFixture.h"
#include "platform/db/store/SqlBackend.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/DateSerial.h"

#include <ctime>
#include <functional>

namespace
{

// Adds a table with one column for each field type under test and leaves it open, so a test can
// append at once. The column order matters: stored() returns values in it, and a test below writes
// S by its index 1.
class FieldValueTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TTableDef def;
        def.name = "Typen.DB";
        def.fields = {{"ID", ftAutoInc, 0}, {"S", ftString, 5}, {"SI", ftSmallint, 0}, {"I", ftInteger, 0},
            {"F", ftFloat, 0}, {"C", ftCurrency, 0}, {"B", ftBoolean, 0}, {"D", ftDate, 0}, {"T", ftTime, 0},
            {"TS", ftDateTime, 0}, {"M", ftMemo, 240}, {"G", ftGraphic, 1}};
        def.indexes = {{"", "ID", ixPrimary | ixUnique}};
        db->createTable(def);
        table.setDatabaseName(dir.path());
        table.setTableName("Typen");
        table.open();
    }

    // The stored values of the current row, by column.
    QVector<QVariant> stored()
    {
        QVector<QVariant> values;
        // Reads through the backend by row id, past the Field conversions, so a test sees the form
        // in the file. The row must have been posted.
        db->backend().readRow(db->store("Typen")->shape, table.rowId(), values);
        return values;
    }

    Table table;
};

struct WriteCase {
    const char* field;
    QVariant written;
    QVariant expected; // field value after post; null for an expected null
    QVariant storedForm; // invalid: do not check
};

} // namespace

// Writes each value through setValue() and checks it after post, as the field gives it back and as
// the row holds it. S has size 5, so "abcdefgh" becomes "abcde"; an empty text in S or M becomes
// null.
TEST_F(FieldValueTest, ValuesAreConvertedCutAndStoredInTheirForm)
{
    const WriteCase cases[] = {
        {"S", QString("abcdefgh"), QString("abcde"), QString("abcde")},
        {"S", QString(""), QVariant(), QVariant()},
        {"SI", 32767, 32767, qlonglong(32767)},
        {"SI", QString("-32768"), -32768, qlonglong(-32768)},
        {"I", 2.5, 2, qlonglong(2)}, // rounded half to even like the old engine
        {"F", QString("1,5"), 1.5, 1.5},
        {"F", QString("1.234,25"), 1234.25, 1234.25},
        {"C", 12, 12.0, 12.0},
        {"B", QString("Ja"), true, qlonglong(1)},
        {"B", false, false, qlonglong(0)},
        {"D", QString("31.12.2023"), QDate(2023, 12, 31), QString("2023-12-31")},
        {"D", QDateTime(QDate(2024, 2, 29), QTime(10, 0)), QDate(2024, 2, 29), QString("2024-02-29")},
        {"T", QTime(13, 45, 30, 250), QTime(13, 45, 30, 250), QString("13:45:30.250")},
        {"TS", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)),
            QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), QString("2024-01-02 03:04:05.006")},
        {"M", QString("lang ") + QString(300, 'x'), QString("lang ") + QString(300, 'x'), QVariant()},
        {"M", QString(""), QVariant(), QVariant()},
        {"G", QByteArray("\x89PNG", 4), QByteArray("\x89PNG", 4), QByteArray("\x89PNG", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.written.toString().toStdString());
        table.append();
        table.fieldByName(c.field)->setValue(c.written);
        table.post();
        Field* f = table.fieldByName(c.field);
        EXPECT_EQ(f->isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            if (c.expected.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(f->asFloat(), c.expected.toDouble());
            else
                EXPECT_EQ(f->value(), c.expected);
        }
        // fieldNo() counts from 1, the stored values from 0.
        const int col = f->fieldNo() - 1;
        // An invalid storedForm has two meanings: with an expected null it is the value to find in
        // the row; otherwise, as for the long memo, it skips the check.
        if (c.storedForm.isValid() || c.expected.isNull()) {
            EXPECT_EQ(stored().value(col), c.storedForm);
        }
    }
}

// What a user types into a number: a point grouping thousands as the shown text does, a point
// as decimal where it cannot group ("1.5", "0.500"), blanks of any kind around it.
TEST_F(FieldValueTest, TypedNumbersAreStoredAsTheUserMeantThem)
{
    // The digits decide: "9.500" groups to 9500, "12.50" has only two digits after its point and
    // stays 12.5, and in "1.234,50" the comma is the decimal sign, so the point can only group,
    // giving 1234.5.
    const QChar nbsp(0x00A0), narrow(0x202F), figure(0x2007);
    const struct {
        const char* field;
        QString typed;
        double stored;
    } cases[] = {
        {"C", "9.500", 9500.0},
        {"C", QString("9.500") + nbsp, 9500.0},
        {"C", narrow + QString("9.500") + narrow, 9500.0},
        {"C", figure + QString("1.234.567") + QString(" "), 1234567.0},
        {"C", "-12.000", -12000.0},
        {"C", "1.5", 1.5},
        {"C", "0.500", 0.5},
        {"C", "-0.250", -0.25},
        {"C", "0.5", 0.5},
        {"C", "1.234,50", 1234.5},
        {"C", QString("9,50") + nbsp, 9.5},
        {"C", "12.50", 12.5},
        {"F", "0.500", 0.5},
        {"F", QString("2.000") + nbsp, 2000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + c.typed.toStdString() + '"');
        table.append();
        table.fieldByName(c.field)->setText(c.typed);
        table.post();
        EXPECT_DOUBLE_EQ(table.fieldByName(c.field)->asFloat(), c.stored);
        EXPECT_DOUBLE_EQ(stored().value(table.fieldByName(c.field)->fieldNo() - 1).toDouble(), c.stored);
    }
}

// All cases share one row in insert state, and some fields occur more than once, so a refused
// value that got through would spoil the next check. A number one past the limit, such as 32768
// for SI, gives OutOfRange; a text that is no number, date or yes/no gives Conversion.
TEST_F(FieldValueTest, RefusedValuesLeaveTheFieldAsItWas)
{
    struct Refused {
        const char* field;
        QVariant written;
        DbErrorCode code;
    };
    const Refused cases[] = {
        {"SI", 32768, DbErrorCode::OutOfRange},
        {"SI", -32769, DbErrorCode::OutOfRange},
        {"I", qlonglong(2147483648LL), DbErrorCode::OutOfRange},
        {"I", 1e12, DbErrorCode::OutOfRange},
        {"I", QString("12a"), DbErrorCode::Conversion},
        {"F", QString("x"), DbErrorCode::Conversion},
        {"D", QString("31.02.2023"), DbErrorCode::Conversion},
        {"B", QString("vielleicht"), DbErrorCode::Conversion},
    };
    table.append();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            table.fieldByName(c.field)->setValue(c.written);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_TRUE(table.fieldByName(c.field)->isNull());
    }
    table.cancel();
}

// A row posted without any input: the getters turn null into an empty text, zero, false or an
// invalid date rather than throwing.
TEST_F(FieldValueTest, NullsReadAsEmptyAndZero)
{
    table.append();
    table.post();
    EXPECT_EQ(table.fieldByName("ID")->asInteger(), 1); // filled by the engine
    EXPECT_EQ(table.fieldByName("S")->asString(), "");
    EXPECT_EQ(table.fieldByName("I")->asInteger(), 0);
    EXPECT_EQ(table.fieldByName("C")->asCurrency(), 0.0);
    EXPECT_FALSE(table.fieldByName("B")->asBoolean());
    EXPECT_FALSE(table.fieldByName("D")->asDate().isValid());
    table.append();
    table.post();
    EXPECT_EQ(table.fieldByName("ID")->asInteger(), 2);
}

// Everything here is read from the row being edited, before any post. Day numbers count from 30
// December 1899, so 1 January 1900 is 2.
TEST_F(FieldValueTest, DatesReadAsDayNumbersAndTexts)
{
    table.append();
    table.fieldByName("D")->setAsDate(QDate(1900, 1, 1));
    // The fraction is the part of the day: 0.75 of 24 hours is 18:00, and day 45000 is 15 March
    // 2023.
    table.fieldByName("TS")->setAsFloat(45000.75);
    table.fieldByName("B")->setAsBoolean(true);
    table.fieldByName("B")->setDisplayValues("Ja;Nein");
    table.fieldByName("C")->setAsFloat(1234.5);
    EXPECT_DOUBLE_EQ(table.fieldByName("D")->asFloat(), 2.0);
    EXPECT_EQ(table.fieldByName("D")->asString(), "01.01.1900");
    EXPECT_EQ(table.fieldByName("TS")->asDateTime(), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
    EXPECT_EQ(table.fieldByName("B")->asString(), "Ja");
    // asString() gives the bare number with a decimal comma; displayText() adds grouping, two
    // decimals and the currency sign.
    EXPECT_EQ(table.fieldByName("C")->asString(), "1234,5");
    EXPECT_EQ(table.fieldByName("C")->displayText(), "1.234,50 €");
    // This format has no grouping, and the percent sign is only appended: 1234.5 is not multiplied
    // by 100.
    table.fieldByName("C")->setDisplayFormat("##0.00 %");
    EXPECT_EQ(table.fieldByName("C")->displayText(), "1234,50 %");
    // The slash stands for the date separator, which comes out as a point.
    table.fieldByName("D")->setDisplayFormat("dd/mm");
    EXPECT_EQ(table.fieldByName("D")->displayText(), "01.01");
    table.fieldByName("D")->setDisplayFormat(QString());
    for (const QDate& day : {QDate(1000, 3, 7), QDate(2024, 2, 29), QDate(9999, 12, 31)}) {
        table.fieldByName("D")->setAsDate(day);
        EXPECT_EQ(table.fieldByName("D")->displayText(), day.toString("dd.MM.yyyy"));
    }
    table.cancel();
}

TEST_F(FieldValueTest, WritesNeedEditStateAndLimitsHold)
{
    table.append();
    table.post();
    try {
        table.fieldByName("I")->setAsInteger(1);
        ADD_FAILURE() << "written in browse state";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::NotEditing);
        EXPECT_EQ(e.message(), "Datenmenge befindet sich nicht im Editier- oder Einfügemodus");
    }
    Field* f = table.fieldByName("I");
    f->setMinValue(-1);
    f->setMaxValue(99999);
    // From here on a refused write or post leaves the table in edit state, so the test goes on
    // with the same row.
    table.edit();
    EXPECT_THROW(f->setAsInteger(100000), EDatabaseError);
    f->setAsInteger(99999);
    f->setRequired(true);
    table.fieldByName("S")->setRequired(true);
    try {
        table.post();
        ADD_FAILURE() << "posted without required value";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Feld 'S' muss einen Wert haben");
    }
    table.fieldByName("S")->setAsString("x");
    table.post();
    EXPECT_EQ(f->asInteger(), 99999);
    EXPECT_THROW(table.fieldByName("gibtsnicht"), EDatabaseError);
    EXPECT_EQ(table.findField("gibtsnicht"), nullptr);
    // Names are matched without regard to case, and both lookups return the same Field object;
    // they differ for an unknown name, where only fieldByName() throws.
    EXPECT_EQ(table.findField("s"), table.fieldByName("S"));
}

// Reading, editing and posting such a row must not change the number. Cut to 32 bits, 4294967297
// would read as 1, a plausible wrong value, so asInteger() throws instead.
TEST_F(FieldValueTest, IntegersBeyond32BitsInTheFileAreNeverCut)
{
    struct Case {
        QVariant stored;
        const char* text; // asString
        bool fitsLargeInt;
    };
    const Case cases[] = {
        {qlonglong(3000000000LL), "3000000000", true},
        {qlonglong(-3000000000LL), "-3000000000", true},
        {4294967297.0, "4294967297", true}, // a number stored as a double
        {1e20, "1e+20", false},
    };
    const auto shape = db->store("Typen")->shape;
    const int col = table.fieldByName("I")->fieldNo() - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Inserted through the backend, because a Field would refuse these values as out of range.
        QVector<QVariant> row(shape.columns.size());
        row[col] = c.stored;
        row[1] = QString("x");
        const qint64 rid = db->backend().insertRow(shape, row, {0});
        // The row was written past the table, so the table is refreshed before the jump; the
        // returned row id serves as bookmark.
        table.refresh();
        ASSERT_TRUE(table.gotoBookmark(rid));
        Field* f = table.fieldByName("I");
        EXPECT_EQ(f->asString(), c.text);
        EXPECT_DOUBLE_EQ(f->asFloat(), c.stored.toDouble());
        // 1e20 lies above the 64-bit limit of about 9.2e18, so even asLargeInt() has to throw.
        if (c.fitsLargeInt)
            EXPECT_EQ(f->asLargeInt(), qint64(c.stored.toDouble()));
        else
            EXPECT_THROW(f->asLargeInt(), EDatabaseError);
        try {
            f->asInteger();
            ADD_FAILURE() << "read as 32 bits";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::Conversion);
            EXPECT_EQ(e.message(), QString("'%1' liegt außerhalb des Zahlenbereichs.").arg(c.text));
        }
        // Editing other fields leaves the stored number as it is; it is not written back cut.
        table.edit();
        table.fieldByName("S")->setAsString("y");
        // Writing the value back to its own field meets the range check; that refusal must not
        // keep the row from being posted.
        EXPECT_THROW(f->setValue(f->value()), EDatabaseError);
        table.post();
        EXPECT_EQ(stored().value(col), c.stored);
    }
}

// The hour the clocks skip in spring exists in the file; it must not read as empty.
TEST_F(FieldValueTest, TimestampsInTheSkippedHourKeepTheirWallClock)
{
    // TZ belongs to the whole process, so the destructor puts it back even when an ASSERT leaves
    // the test early; had tells an empty TZ from an unset one.
    struct ZoneScope {
        QByteArray old = qgetenv("TZ");
        bool had = qEnvironmentVariableIsSet("TZ");
        ZoneScope()
        {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        }
        ~ZoneScope()
        {
            if (had)
                qputenv("TZ", old);
            else
                qunsetenv("TZ");
            tzset();
        }
    } zone;
    const QDate day(2024, 3, 31);
    const QTime skipped(2, 30, 15);
    // In Berlin the clocks go from 02:00 to 03:00 that day, so 02:30:15 is no valid local time.
    ASSERT_FALSE(QDateTime(day, skipped).isValid()) << "the zone does not skip the hour";
    Table reader(dir.path(), "Typen");
    reader.open();
    struct Case {
        const char* what;
        std::function<void(Field*)> write;
    };
    // The QDateTime case passes an invalid value, whose date and time parts must still be stored.
    const Case cases[] = {
        {"text", [](Field* f) { f->setAsString("31.03.2024 02:30:15"); }},
        {"local date and time", [&](Field* f) { f->setAsDateTime(QDateTime(day, skipped)); }},
        {"day number", [&](Field* f) { f->setAsFloat(DateTimeToSerial(day, skipped)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.append();
        c.write(table.fieldByName("TS"));
        table.post();
        EXPECT_EQ(stored().value(table.fieldByName("TS")->fieldNo() - 1), "2024-03-31 02:30:15.000");
        ASSERT_TRUE(reader.gotoBookmark(table.getBookmark()));
        Field* f = reader.fieldByName("TS");
        ASSERT_FALSE(f->isNull());
        // Date and time are compared apart because a local QDateTime for this moment is invalid.
        EXPECT_EQ(f->asDateTime().date(), day);
        EXPECT_EQ(f->asDateTime().time(), skipped);
        EXPECT_EQ(f->asString(), "31.03.2024 02:30:15");
        EXPECT_DOUBLE_EQ(f->asFloat(), DateTimeToSerial(day, skipped));
    }
    // Ordinary values stay local time, also the hour that comes twice in autumn.
    for (const QDateTime& plain :
        {QDateTime(QDate(2024, 10, 27), QTime(2, 30)), QDateTime(QDate(2024, 6, 1), QTime(12, 0))}) {
        table.append();
        table.fieldByName("TS")->setAsDateTime(plain);
        table.post();
        ASSERT_TRUE(reader.gotoBookmark(table.getBookmark()));
        const QDateTime read = reader.fieldByName("TS")->asDateTime();
        EXPECT_EQ(read.date(), plain.date());
        EXPECT_EQ(read.time(), plain.time());
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    }
    // The three rows from the cases above match; the two ordinary ones do not.
    reader.setFilter("TS = '31.03.2024 02:30:15'");
    reader.setFiltered(true);
    EXPECT_EQ(reader.recordCount(), 3);
}
