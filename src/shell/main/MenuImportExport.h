#pragma once

class TF_TuloMain;

// The menu "Import/Export": its commands belong to the data exchange, which registers them.
void BuildImportExportMenu(TF_TuloMain& w);
