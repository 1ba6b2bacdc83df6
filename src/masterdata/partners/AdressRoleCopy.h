#pragma once

#include "core/startup/UserRecord.h"

#include <QString>

class Table;
class TDataModule1;

// Copying the current address of the address book into a customer, object, staff, supplier or
// emergency-service row.

// The master records an address can be linked to, in the order changes are passed on.
enum class AdressRole { Kunde, Objekt, Personal, Lieferant, Notdienst };

struct AdressRoleInfo {
    AdressRole role;
    const char* prefix; // field prefix of the target table without "_"
    TRightFunction createRight; // the function whose create right a new row needs
    const char* numberField; // the visible number of the target row
    const char* linkField; // the address field holding that number
    Table* TDataModule1::*table; // the data module's table of that kind
};

const AdressRoleInfo& AdressRoleOf(AdressRole role);
// Every role in the order PassAdressChanges visits them.
const AdressRoleInfo* AdressRoles(int& count);

// The target field name after the fixed renaming (compared in upper case): K_Telefon is K_Tel1,
// K_Handy is K_Tel2, P_Name3 is P_Vorname; any other name stays.
void RenameRoleField(QString& fieldName);

// Copies the twelve address fields (A_Match .. A_WebSite) as texts into the target's current row,
// which must be in edit or insert state. A field the target lacks, or any error on one field, is
// skipped. adress is the address table to read, by default the data module's.
void CopyAdressToRole(Table& table, const QString& prefix, const Table* adress = nullptr);

// With the create right of the function: appends a row (the table's own new-row rules run), copies
// the address and posts. Without the right the notice of CheckCreateRight is shown and nothing is
// written (false). An error of the append reaches the caller; an error of copy or post is
// swallowed and leaves the row in insert state for the user to mend.
bool AppendRoleFromAdress(
    Table& table, const QString& prefix, TRightFunction createRight, const Table* adress = nullptr);
// AppendRoleFromAdress on the data module's table of the role.
bool CreateRoleFromAdress(AdressRole role);

// Edit state on the table's current row, copy, post; errors are swallowed (the edit is cancelled).
void UpdateRoleFromAdress(Table& table, const QString& prefix, const Table* adress = nullptr);

// For the data module's current address: every linked master row that exists (customer by
// A_KundenNr, object, staff, supplier, emergency service) receives the address fields. Each lookup
// moves the data module's table of that kind to the found row.
void PassAdressChanges();
