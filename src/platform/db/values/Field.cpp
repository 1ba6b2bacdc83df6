/*
 * Reads, writes and formats one column of the current record. The value itself is not kept here:
 * each read asks the owning table, and the typed setters all end in setValue, which passes the
 * value on to the table. The typed readers take that variant and convert it by the field's
 * declared type, with a fixed result for null and an EDatabaseError for text or numbers that do
 * not convert. Text for the user takes a separate path, where an event handler, if set, replaces
 * the built-in formatting on reading and the storing on input.
 */
#include "platform/db/values/Field.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/DateSerial.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace
{

// Decides which fields take a number mask and stand right-aligned by default. Booleans are left
// out although asFloat can read them.
bool isNumericType(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        return true;
    default:
        return false;
    }
}

bool isDateType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

} // namespace

// The constructor is private and Table is a friend. Column number and buffer slot stay -1 here, so
// a new field is not yet tied to a column.
Field::Field(Table* table, const QString& name, TFieldType type, int size, TFieldKind kind)
    : table_(table)
    , name_(name)
    , type_(type)
    , size_(size)
    , kind_(kind)
{
}

int Field::index() const
{
    // The list is searched on each call, so the result follows the field order of the moment, and
    // is -1 if the field is not in the list. The cast is needed because the list holds non-const
    // pointers.
    return int(table_->fields().indexOf(const_cast<Field*>(this)));
}

bool Field::isNull() const
{
    return value().isNull();
}

QVariant Field::value() const
{
    return table_->fieldValue(this);
}

QVariant Field::oldValue() const
{
    return table_->fieldOldValue(this);
}

void Field::conversionError(const QString& text, const char* what) const
{
    // Both parts go into one arg call, so a "%2" inside the user's text is not taken for a
    // placeholder. The second part is read as UTF-8 because the messages contain umlauts and ß.
    throw EDatabaseError(
        QStringLiteral("'%1' %2").arg(text, QString::fromUtf8(what)), DbErrorCode::Conversion);
}

QString Field::asString() const
{
    return FieldValueText(type_, value(), displayValues_);
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (type_) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        bool ok = false;
        // Only plain digits with an optional sign pass: "1.000" and "12,5" are refused here,
        // although asFloat reads text by German number rules. Blank text is refused as well; only
        // null gives 0.
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            conversionError(v.toString(), "ist keine ganze Zahl.");
        return i;
    }
    case ftFloat:
    case ftCurrency:
        // Rounds to the nearest whole number, with halves going to the even neighbour in the
        // default rounding mode: 2.5 gives 2 and 3.5 gives 4.
        return wholeNumber(std::nearbyint(v.toDouble()));
    case ftBoolean:
        return v.toBool() ? 1 : 0;
    case ftDate:
    case ftTime:
    case ftDateTime:
        // Drops the time of day and keeps the day number, so a pure time such as 18:00 (0.75)
        // gives 0.
        return qint64(std::trunc(asFloat()));
    default:
        // An integer column holding more than 64 bits reads as a double.
        if (v.typeId() == QMetaType::Double)
            return wholeNumber(v.toDouble());
        return VariantInteger(v);
    }
}

qint64 Field::wholeNumber(double value) const
{
    // The upper limit is excluded because the largest qint64, 2^63 - 1, has no exact double and
    // would round up to 2^63. Casting a value outside these limits, or NaN, is undefined in C++,
    // so the test must come before the cast.
    if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        conversionError(QString::number(value, 'g', 15), "liegt außerhalb des Zahlenbereichs.");
    return qint64(value);
}

int Field::asInteger() const
{
    const qint64 i = asLargeInt();
    // Checked before narrowing, so 3000000000 raises a conversion error instead of turning into
    // another number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        conversionError(QString::number(i), "liegt außerhalb des Zahlenbereichs.");
    return int(i);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    switch (type_) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        double d = 0;
        if (!ParseGermanNumber(v.toString(), d))
            conversionError(v.toString(), "ist keine Zahl.");
        return d;
    }
    case ftBoolean:
        return v.toBool() ? 1.0 : 0.0;
    case ftDate:
        return DateTimeToSerial(v.toDate());
    case ftTime:
        // A time is put on day zero of the day count, so only the fraction remains: 06:00 gives
        // 0.25.
        return DateTimeToSerial(QDate(1899, 12, 30), v.toTime());
    case ftDateTime:
        return DateTimeToSerial(v.toDateTime());
    default:
        return VariantFloat(v);
    }
}

double Field::asCurrency() const
{
    return asFloat();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    switch (type_) {
    case ftBoolean:
        return v.toBool();
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        // Only the first letter counts, in either case: "True", "Yes", "Ja" and "1" are true,
        // "Nein" and "0" are false, and so is other text.
        const QChar c = s[0].toUpper();
        return c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('J')
            || c == QLatin1Char('1');
    }
    default:
        return v.toDouble() != 0.0;
    }
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (type_) {
    case ftDate:
        return WallClockDateTime(v.toDate(), QTime(0, 0));
    case ftTime:
        // Uses the same day zero as asFloat, so both readings of a time field agree.
        return WallClockDateTime(QDate(1899, 12, 30), v.toTime());
    case ftDateTime:
        return v.toDateTime();
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        const QVariant dt = ToFieldValue(ftDateTime, 0, v, name_);
        return dt.toDateTime();
    }
    default:
        return SerialToDateTime(v.toDouble());
    }
}

QDate Field::asDate() const
{
    // A day needs no trip through the clock of its midnight.
    if (const QVariant v = value(); v.typeId() == QMetaType::QDate)
        return v.toDate();
    return asDateTime().date();
}

QTime Field::asTime() const
{
    if (type_ == ftTime)
        return value().toTime();
    const QDateTime dt = asDateTime();
    // A null field gives an invalid QTime, which callers can tell from midnight.
    return dt.isValid() ? dt.time() : QTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // Values that are not bytes are given as the UTF-8 form of their asString text.
    return asString().toUtf8();
}

QString Field::formatValue(const QVariant& v, bool display) const
{
    // Null is handled before the placeholders, so an empty memo shows nothing rather than
    // "(MEMO)".
    if (v.isNull())
        return {};
    if (display) {
        if (type_ == ftMemo || type_ == ftFmtMemo)
            return QStringLiteral("(MEMO)");
        if (type_ == ftGraphic)
            return QStringLiteral("(GRAPHIC)");
        // The field's own mask comes before the currency default below, so a currency field with a
        // mask gets no added euro sign. Without one, 1234.5 shows as "1.234,50 €" under the
        // default settings.
        if (isNumericType(type_) && !displayFormat_.isEmpty())
            return FormatFloat(displayFormat_, v.toDouble());
        if (type_ == ftCurrency)
            return FormatFloat(QStringLiteral("#,##0.00"), v.toDouble()) + QStringLiteral(" €");
        if (isDateType(type_) && !displayFormat_.isEmpty())
            return FormatDateTime(displayFormat_, asDateTime());
    }
    return FieldValueText(type_, v, displayValues_);
}

QString Field::text() const
{
    if (onGetText) {
        QString t;
        // The handler replaces the formatting entirely: if it leaves the text untouched, the
        // result is empty. It must not call text() on this field, which would call the handler
        // again without end.
        onGetText(const_cast<Field&>(*this), t, false);
        return t;
    }
    return formatValue(value(), false);
}

QString Field::displayText() const
{
    if (onGetText) {
        QString t;
        onGetText(const_cast<Field&>(*this), t, true);
        return t;
    }
    return formatValue(value(), true);
}

void Field::setValue(const QVariant& value)
{
    table_->setFieldValue(this, value);
}

void Field::setAsString(const QString& value)
{
    // Turns the field's own words into a bool before storing: with "Ja;Nein", "ja" writes true and
    // "NEIN" writes false. Blank text and words that match neither go on to setValue as text.
    if (type_ == ftBoolean && !value.trimmed().isEmpty()) {
        const QString values = displayValues_.isEmpty() ? QStringLiteral("True;False") : displayValues_;
        const QStringList parts = values.split(QLatin1Char(';'));
        if (value.compare(parts.value(0), Qt::CaseInsensitive) == 0) {
            setValue(true);
            return;
        }
        if (parts.size() > 1 && value.compare(parts.value(1), Qt::CaseInsensitive) == 0) {
            setValue(false);
            return;
        }
    }
    setValue(value);
}

void Field::setAsInteger(int value)
{
    setValue(value);
}

void Field::setAsLargeInt(qint64 value)
{
    setValue(qlonglong(value));
}

void Field::setAsFloat(double value)
{
    setValue(value);
}

void Field::setAsCurrency(double value)
{
    setValue(value);
}

void Field::setAsBoolean(bool value)
{
    setValue(value);
}

void Field::setAsDate(const QDate& value)
{
    // An invalid date is written as null, so callers can clear the field by passing QDate().
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsTime(const QTime& value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsDateTime(const QDateTime& value)
{
    const QDateTime dt = KeepWallClock(value);
    // Validity is tested on the converted value, since that is what gets stored.
    setValue(dt.isValid() ? QVariant(dt) : QVariant());
}

void Field::setAsBytes(const QByteArray& value)
{
    setValue(value);
}

// Typed into an amount, "9.500" means nine thousand five hundred, as the shown text groups it; only
// what a user types is read this way, data files keep their own rules. Blanks around it count as
// blanks whatever their kind (a no-break space pasted from a PDF). A leading group of 0 is no
// thousands group: "0.500" is a decimal point, as "1.5" is.
QString Field::typedNumber(const QString& text) const
{
    if (type_ != ftFloat && type_ != ftCurrency)
        return text;
    const QString trimmed = text.trimmed();
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    // Groups must be complete: "1.234.567" becomes "1234567", while "12.50" and "9.500,25" do not
    // match and go on exactly as typed, blanks included.
    return grouped.match(trimmed).hasMatch() ? QString(trimmed).remove(QLatin1Char('.')) : text;
}

void Field::setText(const QString& text)
{
    // The handler also gets the number with its grouping points removed. When it is set nothing is
    // stored here, so it must write the value itself, through a setter other than setText, which
    // would call it again.
    const QString typed = typedNumber(text);
    if (onSetText)
        onSetText(*this, typed);
    else
        setAsString(typed);
}

void Field::clear()
{
    setValue(QVariant());
}

int Field::displayWidth() const
{
    if (displayWidth_ > 0)
        return displayWidth_;
    // Widths are in characters and fit the longest usual value: 6 for "-32768", 11 for
    // "-2147483648", 10 for a date such as "31.12.2024".
    switch (type_) {
    case ftString:
        return size_ > 0 ? size_ : 20;
    case ftSmallint:
        return 6;
    case ftInteger:
    case ftAutoInc:
        return 11;
    case ftFloat:
    case ftCurrency:
        return 10;
    case ftBoolean:
        return 5;
    case ftDate:
    case ftTime:
        return 10;
    case ftDateTime:
        return 18;
    default:
        return 10;
    }
}

Qt::Alignment Field::alignment() const
{
    // An empty flag set means no alignment was chosen. A chosen one is returned as it is, without
    // the vertical centring of the default.
    if (alignment_ != Qt::Alignment())
        return alignment_;
    return (isNumericType(type_) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
