#pragma once

#include <QString>

// The document codes of an address's document list: "AN;AU;AR;LS;GS;OP;ER;OE;BE".

// The code's place in the list (0 to 8); 0 also for an unknown code.
int GetDocTypeIndex(const QString& code);
// "Angebot", "Auftrag", "Ausgangsrechnung", …; "" for an index outside the list.
QString GetDocTypeName(const QString& code);
// "Bewegungsdaten" for "B" (working data), "Archivdaten" otherwise.
QString GetDocSourceName(QChar source);
