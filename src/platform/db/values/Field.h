#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

class Table;

enum TFieldKind {
    fkData, // a column of the table
    fkLookup, // a value of another table found through key fields of this one
    fkCalculated, // filled by the table's onCalcFields
};

// One field of a Table's current record. Fields belong to their Table; their values are those
// of the record the table currently shows (or of the row a grid asks for).
//
// Storage rules: a text is cut to the field's size; an empty text (or an empty picture) is
// stored as null; null text reads as ""; a null number reads as 0. Integers outside their type's
// range (or outside minValue..maxValue when set) are refused with EDatabaseError(OutOfRange).
// Reading a date, time or timestamp field as a float gives the day number counted from
// 30.12.1899 with the time of day as the fraction.
class Field
{
public:
    using Notify = std::function<void(Field&)>;
    using GetText = std::function<void(Field&, QString& text, bool displayText)>;
    using SetText = std::function<void(Field&, const QString& text)>;

    QString fieldName() const { return name_; }
    TFieldType dataType() const { return type_; }
    int size() const { return size_; }
    int fieldNo() const { return fieldNo_; } // 1-based column number; -1 for lookup/calculated
    int index() const; // position in Table::fields()
    TFieldKind fieldKind() const { return kind_; }
    bool isCalculated() const { return kind_ == fkCalculated; }
    bool isLookup() const { return kind_ == fkLookup; }
    Table* dataSet() const { return table_; }

    bool isNull() const;
    // Null QVariant for null; QString, int, double, bool, QDate, QTime, QDateTime, QByteArray. An
    // integer field whose file holds a number beyond 32 bits gives it whole, as qlonglong.
    QVariant value() const;
    QVariant oldValue() const; // the value as stored before the current edit
    QString asString() const;
    int asInteger() const; // EDatabaseError(Conversion) when the value does not fit 32 bits
    qint64 asLargeInt() const;
    double asFloat() const;
    double asCurrency() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QString text() const; // edit text (onGetText with displayText false)
    QString displayText() const; // shown text: onGetText, displayValues, displayFormat

    // Writes need the table in edit or insert state (or, for calculated fields, inside
    // onCalcFields). Every write runs onValidate (an exception restores the old value) and
    // then onChange, also when the value written equals the old one.
    void setValue(const QVariant& value);
    void setAsString(const QString& value);
    void setAsInteger(int value);
    void setAsLargeInt(qint64 value);
    void setAsFloat(double value);
    void setAsCurrency(double value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate& value);
    void setAsTime(const QTime& value);
    void setAsDateTime(const QDateTime& value);
    void setAsBytes(const QByteArray& value);
    void setText(const QString& text); // through onSetText when set, else setAsString
    void clear();

    // Display settings.
    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    QString editMask() const { return editMask_; }
    void setEditMask(const QString& mask) { editMask_ = mask; }
    int displayWidth() const;
    void setDisplayWidth(int width) { displayWidth_ = width; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    // Texts for true and false of a Boolean field, "Ja;Nein"; default "True;False".
    QString displayValues() const { return displayValues_; }
    void setDisplayValues(const QString& values) { displayValues_ = values; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // A required field refuses a post while it is null: "Feld 'X' muss einen Wert haben".
    bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    // Limits of numeric fields (both 0: none).
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    void setMinValue(double v) { minValue_ = v; }
    void setMaxValue(double v) { maxValue_ = v; }

    // Lookup definition (fkLookup): the first row of lookupDataSet whose lookupKeyFields equal
    // this record's keyFields gives lookupResultField. Fields lists are ';'-separated.
    QString keyFields() const { return keyFields_; }
    Table* lookupDataSet() const { return lookupTable_; }
    QString lookupKeyFields() const { return lookupKeyFields_; }
    QString lookupResultField() const { return lookupResultField_; }
    void setLookupDataSet(Table* table) { lookupTable_ = table; }

    // Events.
    Notify onChange;
    Notify onValidate;
    GetText onGetText;
    SetText onSetText;

private:
    QString typedNumber(const QString& text) const;
    friend class Table;
    Field(Table* table, const QString& name, TFieldType type, int size, TFieldKind kind);
    void assign(QVariant value); // converted value, limits checked
    QVariant convertIn(const QVariant& value) const;
    [[noreturn]] void conversionError(const QString& text, const char* what) const;
    qint64 wholeNumber(double value) const; // refuses what a qint64 cannot hold
    QString formatValue(const QVariant& v, bool display) const;

    Table* table_;
    QString name_;
    TFieldType type_;
    int size_;
    TFieldKind kind_;
    int fieldNo_ = -1;
    int slot_ = -1; // position in the record buffer
    bool bound_ = true;

    QString displayLabel_;
    QString displayFormat_;
    QString editMask_;
    int displayWidth_ = 0;
    Qt::Alignment alignment_ = {};
    QString displayValues_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    double minValue_ = 0;
    double maxValue_ = 0;

    QString keyFields_;
    Table* lookupTable_ = nullptr;
    QString lookupKeyFields_;
    QString lookupResultField_;
};
