#pragma once

#include <QString>

// Texts around printed documents: the head and foot texts of the per-object invoice definitions
// and the file Suppress.txt, which hides amounts on chosen print forms.

// RH_KopfText and RH_FussText of the ORgHDef.DB row; both empty for id 0 or a missing row.
void LoadKopfFussText(int definitionId, QString& kopfText, QString& fussText);

// The five characters in front of ".QFD" in a layout file name ("10001" for "ORM10001.QFD"),
// "?????????" when fewer stand there or there is no ".QFD".
QString GetFormCode(const QString& fileName);

// Reads Suppress.txt in the program folder: the last line holding the form's code decides
// whether net amounts ("NETTO"), gross amounts ("BRUTTO") and VAT ("MWST") are hidden. The flags
// stay as they are when no line names the form or the file is missing or unreadable.
void ReadSuppressFlags(const QString& layoutFileName, bool& hideNetto, bool& hideBrutto, bool& hideMwst);
