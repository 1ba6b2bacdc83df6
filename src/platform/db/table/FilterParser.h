#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// A field a filter may name: the column to compare and its type.
struct FilterColumn {
    QString sqlName; // physical column name; quoted by the parser
    TFieldType type = ftUnknown;
};

// Maps a field name of the filter text (as written, case kept) to its column, or nullopt.
using FilterFieldResolver = std::function<std::optional<FilterColumn>(const QString& fieldName)>;

// A WHERE condition with '?' placeholders and the values to bind, in order.
struct ParsedFilter {
    QString sqlWhere; // empty when the filter text is empty (no filter)
    QVariantList params;
};

// Translates a filter text of the table engine into a safe SQL condition.
//
// Syntax: comparisons (= <> < > <= >=) between a field (Name or [Name]) and a constant or a
// second field, joined by AND, OR, NOT and parentheses; "Field IS [NOT] NULL". Constants:
// 'text' or "text" (a doubled quote stands for one), numbers with '.', dates dd.mm.yyyy (quoted
// or not), times hh:mm[:ss], true/false, NULL. A text constant ending in '*' with = or <> matches
// by prefix. '' and NULL mean the empty field.
//
// Meaning: = and <> on text are exact and case-sensitive; <, >, <=, >= on text follow the German
// order of the "DE" collation. An empty field is less than every value and differs from each
// one; an empty logical field counts as false. Money compares to the half cent.
//
// AND and OR lists of any length are read in linear time. Throws EDatabaseError(BadFilter) with a
// German text for anything else, and for brackets nested deeper than SQLite's parser takes.
ParsedFilter ParseFilter(const QString& text, const FilterFieldResolver& resolve);
