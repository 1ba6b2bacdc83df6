#pragma once

#include <QString>
#include <QVariant>

class Table;

// An address as seven texts, read from and written into any table whose fields are named by a
// prefix and the part name ("K_" gives K_Match, K_Name1 .. K_Ort).
struct TAdressRec {
    QString Match;
    QString Name1;
    QString Name2;
    QString Name3;
    QString Strasse;
    QString Plz;
    QString Ort;

    bool operator==(const TAdressRec&) const = default;
};

// Locates the key in the key field (the cursor moves there) and reads the seven fields; false and
// the record untouched when the key is not there.
bool ReadAdressRec(
    Table& table, const QVariant& key, const QString& keyField, const QString& prefix, TAdressRec& record);

// Locates as ReadAdressRec and writes the record in edit state: Match only when it is not empty
// (so a target keeps its own search key), the other six always. Posts only when post is true.
bool WriteAdressRec(Table& table, const QVariant& key, const QString& keyField, const QString& prefix,
    bool post, const TAdressRec& record);
