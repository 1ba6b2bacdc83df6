#pragma once

// The business documents besides the invoice: credit note (14000), quotation (12000) and its
// cover letter (11000), order (13000), delivery note (40000) and incoming invoice (57000).
// Makes their forms known to the layout editor and the default variants, and assigns their
// report entries.
void RegisterDocumentForms();
