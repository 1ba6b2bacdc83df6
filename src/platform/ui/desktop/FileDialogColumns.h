#pragma once

// Qt's own file dialog gives its columns the room of the English texts: "Verzeichnis" in the type
// column reads "Ver…nis". From the call on, every file dialog widens its type column to the texts
// of each folder it has read. Call once after the application object exists.
void WidenFileDialogColumns();
