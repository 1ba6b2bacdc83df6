#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class Field;

// What a look-up field offers for editing: the rows of its look-up table, each with the text the
// field shows for it and the key that choosing it writes into the field's own key field.
struct LookupChoice {
    QString text;
    QVariant key;
};

// The look-up field's own key field when there is exactly one data field; nullptr otherwise.
Field* LookupKeyField(const Field& lookup);
// The field a control or column that shows `shown` writes: a look-up's key field (nullptr as
// above), any other field itself.
const Field* WrittenField(const Field& shown);
// The rows of the look-up table in its order, also those another cursor of the program wrote since
// the table read its rows; empty while it is closed.
QVector<LookupChoice> LookupChoices(const Field& lookup);
// The choice that shows the key; -1 when none does.
int LookupChoiceIndex(const QVector<LookupChoice>& choices, const QVariant& key);
// A logical field of the table's own, which the worker sets by choosing one of its two values.
bool IsYesNoField(const Field& f);
// Its two values as the worker reads them (its display texts, "Ja;Nein" unless it names its own),
// yes first; each is its own key and is written as typed text.
QVector<LookupChoice> YesNoChoices(const Field& f);
// Writes a key the worker chose into the key field (the table is in edit or insert state).
void WriteLookupKey(const Field& lookup, const QVariant& key);
