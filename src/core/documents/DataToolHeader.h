#pragma once

#include <QString>

class Field;
class Table;
class QWidget;

// Address copies into a document header from the editors' address menus, and the small pickers
// that put an address or a staff member into a header field. Each copy locates its source in the
// working database, puts the header into edit state, copies R_OName1 ... R_OOrt and posts;
// nothing happens when the source is not found.

// The header field headerPrefix + suffix gets the text of the source field sourcePrefix + suffix;
// an error of the one field is ignored.
void CopyPrefixedField(const Table& source, Table& header, const QString& suffix, const QString& headerPrefix,
    const QString& sourcePrefix);

void CopyObjektAdresse(Table& header); // R_ObjektNr, O_Name1 ... O_Ort
void CopyObjektRgAdresse(Table& header); // R_ObjektNr, the correspondence address O_RgName1 ... O_RgOrt
void CopyKundenAdresse(Table& header); // R_KundenNr, K_Name1 ... K_Ort
void PickAdresseToHeader(Table& header); // the address the user picks
void CopyZusatzAdresse(Table& header, const QString& slot); // the id in R_AnrID + slot ("0", "1", "2")
// The editors' address menu: 0 object, 1 customer, 2 address book, 3 to 5 the extra addresses,
// 6 the object's correspondence address.
void CopyAdresseByMenuTag(Table& header, int tag);

// P_Match of Personal.DB; "" when absent.
QString GetPersonalMatch(int personalNr);

// Lets the user pick an address for an integer field holding an address id; the chosen id is
// written (and posted when asked). Needs the data module (its address look-up table).
void PickAdresseToField(Field& field, bool post, QString& sortText);
// Lets the user pick a staff member below the control; the staff member's short name is written
// into the text field and posted.
void PickPersonalToField(QWidget* control, Field& textField);
