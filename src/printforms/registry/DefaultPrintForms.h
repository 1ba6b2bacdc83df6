#pragma once

#include <QString>

// The default variant of a form type: the first user variant, written from the report's own
// design. The template client's layout folder (QRFD0000) holds one for every form the program
// builds, written at each start where missing, so a client made from it can print at once: a new
// client copies them with the template's folders and takes them into its registry when it is
// activated.
constexpr int DefaultVariantOf(int formType)
{
    return formType + 1;
}

// Writes the default variant's layout file of every built form type the folder lacks (a file of
// that name in any case counts as present and is never touched). The title is the type's default
// title. False when a file could not be written; the others are written all the same.
bool CreateDefaultPrintForms(const QString& folder);
