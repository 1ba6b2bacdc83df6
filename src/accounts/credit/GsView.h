#pragma once

// The archived credit notes "Gutschriften [Ablage]": the archive viewer of the document frame
// configured for credit notes. Printing and deleting there book nothing back.
void ShowGsViewForm();
