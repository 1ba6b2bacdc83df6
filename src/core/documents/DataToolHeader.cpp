/*
 * Fills a document header's address fields from an object, a customer or the address book, and
 * puts picked addresses and staff into single fields. The header functions find a source row by
 * key and pass it to a shared copy step, which edits and posts the header. The sources use the
 * same field endings and differ only in their prefix. Choosing nothing in a dialog or finding no
 * source row leaves the data unchanged.
 */
#include "core/documents/DataToolHeader.h"

#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DocumentUiHooks.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QApplication>
#include <QPoint>
#include <QWidget>

#include <exception>

namespace
{

using RowValue::Int;
using RowValue::Str;

// Each source table is expected to have these endings behind its prefix: "K_" gives K_Name1,
// "O_Rg" gives O_RgName1, and both go to R_OName1.
const char* const kSuffixes[] = {"Name1", "Name2", "Name3", "Strasse", "Plz", "Ort"};

void copyAddress(const Table& source, Table& header, const QString& sourcePrefix)
{
    EnsureEditState(&header);
    for (const char* suffix : kSuffixes)
        CopyPrefixedField(source, header, QLatin1String(suffix), QStringLiteral("R_O"), sourcePrefix);
    // Posts the whole header row, including changes that were pending before the call.
    header.post();
}

// Copies from the row of `table` whose field holds the value; nothing when there is none.
void copyFrom(
    Table& header, const char* tableName, const char* keyField, int key, const QString& sourcePrefix)
{
    Table source(kTuloDB, QLatin1String(tableName));
    source.open();
    if (!source.locate(QLatin1String(keyField), key))
        return;
    copyAddress(source, header, sourcePrefix);
}

// Left and top of the program's main window; 0, 0 without one.
QPoint mainWindowPos()
{
    const QWidget* w = FindMainForm();
    return w ? w->pos() : QPoint();
}

} // namespace

// Copies one field as text and does not post. Errors are dropped, so the caller has to put the
// header into edit state itself and gets no sign of a wrong field name.
void CopyPrefixedField(const Table& source, Table& header, const QString& suffix, const QString& headerPrefix,
    const QString& sourcePrefix)
{
    try {
        const QString text = source.fieldByName(sourcePrefix + suffix)->asString();
        header.fieldByName(headerPrefix + suffix)->setAsString(text);
    } catch (const std::exception&) {
        // One field that cannot be copied does not stop the others.
    }
}

void CopyObjektAdresse(Table& header)
{
    copyFrom(header, "Objekte.DB", "O_Nr", Int(header, "R_ObjektNr"), QStringLiteral("O_"));
}

void CopyObjektRgAdresse(Table& header)
{
    copyFrom(header, "Objekte.DB", "O_Nr", Int(header, "R_ObjektNr"), QStringLiteral("O_Rg"));
}

void CopyKundenAdresse(Table& header)
{
    copyFrom(header, "Kunden.DB", "K_Nr", Int(header, "R_KundenNr"), QStringLiteral("K_"));
}

void PickAdresseToHeader(Table& header)
{
    const QPoint main = mainWindowPos();
    QString sortField;
    // The dialog returns an address number, so the row is found by A_Nr; CopyZusatzAdresse has an
    // id and searches by A_ID.
    const int nr = DocumentUi().SelectAdresse(0, 360, main.x() + 80, sortField, main.y());
    if (nr == 0)
        return;
    copyFrom(header, "Adress.DB", "A_Nr", nr, QStringLiteral("A_"));
}

void CopyZusatzAdresse(Table& header, const QString& slot)
{
    const Field* idField = header.findField(QStringLiteral("R_AnrID") + slot);
    // A missing field, an empty one and 0 all mean that the slot has no address.
    const int id = idField && !idField->isNull() ? idField->asInteger() : 0;
    if (id == 0)
        return;
    copyFrom(header, "Adress.DB", "A_ID", id, QStringLiteral("A_"));
}

void CopyAdresseByMenuTag(Table& header, int tag)
{
    switch (tag) {
    case 0:
        CopyObjektAdresse(header);
        break;
    case 1:
        CopyKundenAdresse(header);
        break;
    case 2:
        PickAdresseToHeader(header);
        break;
    case 3:
    case 4:
    case 5:
        // Tags 3 to 5 stand for slots 0 to 2: tag 4 reads R_AnrID1.
        CopyZusatzAdresse(header, QString::number(tag - 3));
        break;
    case 6:
        CopyObjektRgAdresse(header);
        break;
    default:
        break;
    }
}

QString GetPersonalMatch(int personalNr)
{
    Table personal(kTuloDB, QStringLiteral("Personal.DB"));
    personal.open();
    return personal.locate(QStringLiteral("P_Nr"), personalNr) ? Str(personal, "P_Match") : QString();
}

void PickAdresseToField(Field& field, bool post, QString& sortText)
{
    Table& table = *field.dataSet();
    table.checkBrowseMode();
    // Stays open for the whole function, across the dialog and both conversions between id and
    // number.
    ScopedTableOpen lookUps(DataModule1->TabLUAdress);
    const int start = GetAdressNr(field.asInteger());
    const QPoint main = mainWindowPos();
    const int chosen = DocumentUi().SelectAdresse(start, 360, main.x() + 80, sortText, main.y());
    if (chosen == 0)
        return;
    EnsureEditState(&table);
    // The field stores the address id while the dialog works with numbers, hence the conversion on
    // the way in and out. With post false the table stays in edit state for the caller.
    field.setAsInteger(GetAdressID(chosen));
    if (post)
        table.post();
}

void PickPersonalToField(QWidget* control, Field& textField)
{
    // Lives until the function returns, so it covers the dialog as well as the edit and post.
    AutoRefreshGuard noRefresh;
    QPoint below;
    if (control)
        below = control->mapToGlobal(QPoint(0, control->height()));
    // Opens 400 pixels left of the control but not beyond the screen's zero: x = 650 gives 250, x
    // = 300 gives 0. Without a control the position is 0, 0.
    const int left = qMax(0, below.x() - 400);
    QString sortField;
    const int chosen = DocumentUi().SelectPersonal(0, 200, left, sortField, below.y());
    if (chosen == 0)
        return;
    Table& table = *textField.dataSet();
    EnsureEditState(&table);
    // Stores the match text, not the number; a person no longer found yields an empty text, which
    // is posted too.
    textField.setAsString(GetPersonalMatch(chosen));
    table.post();
}
