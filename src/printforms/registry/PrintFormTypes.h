#pragma once

#include <QString>

#include <span>

// The form types of the print forms: each names one report class. Their base rows in the
// registry (with the default titles) come with the database structure.
struct PrintFormTypeDef {
    int type;
    const char* reportClass;
};

std::span<const PrintFormTypeDef> PrintFormTypeDefs();
// The entry of a form type, nullptr for a number that names no type.
const PrintFormTypeDef* FindPrintFormType(int type);

// A variant id's type: id div 100 * 100.
constexpr int PrintFormTypeOf(int id)
{
    return id / 100 * 100;
}
// The choice dialog of a type lists the user variants of its whole thousand.
constexpr int PrintFormSelectGroup(int type)
{
    return type / 1000 * 1000;
}
// Two variant ids of one family: id div 100 equal.
constexpr bool SameFormFamily(int a, int b)
{
    return a / 100 == b / 100;
}
