#pragma once

// Gives a client (other than the template client 0) the template client's print-form layouts
// (QRFD), word-processing documents (Word) and import/export definitions (IMEX). Files the client
// already has are kept. A folder that cannot be copied is reported; the program goes on.
void CopyMandantTemplates(int mandantNr);

// Lets the group write the client's copies of the template client's files as their owner does: an
// earlier version copied them with the mode of the shipped files.
void ShareMandantTemplates(int mandantNr);
