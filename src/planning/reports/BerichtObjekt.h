#pragma once

#include <QString>

// What the control reports read of an object (Objekte.DB), with the defaults of empty fields.
struct BerichtObjekt {
    bool exists = false;
    int objektNr = 0;
    QString match; // O_Match
    int kunde = 0; // O_Kunde
    int intervall = 1; // O_BerichtIntervall
    int modus = 1; // O_BerichtModus: 1 summarisch, 2 gezählt, 3 komplett
    int unerledigt = 1; // O_BerichtUnerledigt: 1 ignore skipped executions, 2 print them
    int kopien = 1; // O_KopienKB, at least 1
    int printFormNo = 0; // O_PrintFormNoKB
};

// Reads the object through a cursor of its own; exists is false for an unknown number.
BerichtObjekt ReadBerichtObjekt(int objektNr);
