/*
 * Builds the choices a control offers for a look-up or yes/no field and writes the chosen look-up
 * key back. LookupKeyField decides whether a look-up can be written at all: WrittenField and
 * WriteLookupKey both go through it, while LookupChoices only reads the look-up table.
 */
#include "platform/ui/controls/LookupChoices.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QStringList>

Field* LookupKeyField(const Field& lookup)
{
    const QString key = lookup.keyFields().trimmed();
    // One choice carries one key value, so a key list such as "A;B" on either side gives nullptr.
    if (!lookup.isLookup() || key.isEmpty() || key.contains(QLatin1Char(';'))
        || lookup.lookupKeyFields().contains(QLatin1Char(';')))
        return nullptr;
    Field* f = lookup.dataSet() ? lookup.dataSet()->findField(key) : nullptr;
    return f && f->fieldKind() == fkData ? f : nullptr;
}

const Field* WrittenField(const Field& shown)
{
    return shown.isLookup() ? LookupKeyField(shown) : &shown;
}

QVector<LookupChoice> LookupChoices(const Field& lookup)
{
    QVector<LookupChoice> choices;
    Table* list = lookup.lookupDataSet();
    if (!list || !list->isActive())
        return choices;
    // Rows another window of the program wrote into the table since it read its rows.
    if (list->state() == dsBrowse)
        list->catchUp();
    const Field* key = list->findField(lookup.lookupKeyFields().trimmed());
    const Field* shown = list->findField(lookup.lookupResultField().trimmed());
    if (!key || !shown)
        return choices;
    // Positions are taken once, after catchUp, and serve for each row.
    const int keyIndex = key->index();
    const int shownIndex = shown->index();
    const int rows = list->rowCount();
    choices.reserve(rows);
    for (int row = 0; row < rows; ++row)
        choices.append({list->displayTextAt(row, shownIndex), list->valueAt(row, keyIndex)});
    return choices;
}

bool IsYesNoField(const Field& f)
{
    return f.dataType() == ftBoolean && f.fieldKind() == fkData && !f.isLookup();
}

QVector<LookupChoice> YesNoChoices(const Field& f)
{
    const QStringList values = (f.displayValues().isEmpty() ? QStringLiteral("Ja;Nein") : f.displayValues())
                                   .split(QLatin1Char(';'));
    QVector<LookupChoice> choices;
    // Texts past the second are ignored; "Ja;Nein" gives Ja first, then Nein.
    for (const QString& value : values.mid(0, 2))
        choices.append({value, value});
    return choices;
}

int LookupChoiceIndex(const QVector<LookupChoice>& choices, const QVariant& key)
{
    if (key.isNull())
        return -1;
    // Compared as text, so a number 5 matches the key "5"; with duplicate keys the first row wins.
    const QString wanted = key.toString();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].key.toString() == wanted)
            return i;
    }
    return -1;
}

void WriteLookupKey(const Field& lookup, const QVariant& key)
{
    Field* target = LookupKeyField(lookup);
    // Look-ups that LookupKeyField turns down end here, before anything is written.
    if (!target)
        throw EDatabaseError(
            QStringLiteral("Das Feld %1 kann nicht geändert werden.").arg(lookup.displayLabel()),
            DbErrorCode::ReadOnly);
    target->setValue(key);
    target->dataSet()->noteEntered(target);
}
