#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Table;

// A record looked up by key to be printed or shown (the customer of an object, the object of a
// document, the supplier of an article): the table stands on the row whose key fields hold the
// values, or on no row at all when there is none, so its fields read empty rather than those of
// whatever row it stood on before. The table is the look-up's own: the key becomes its filter, and
// a closed table is opened.
bool LocateOrEmpty(Table& table, const QStringList& keyFields, const QVariantList& values);
bool LocateOrEmpty(Table& table, const QString& keyField, const QVariant& value);
