#pragma once

#include <QString>

// Clean-ups that wait for the next start, asked for by marker files in the Windows folder. The
// upgrade sets its marker itself (MarkUpgradeFoldersForCleanup, schema/Dbmm.h).

// Deletes "VRPlan00.ini" to "VRPlan04.ini" and the marker "DELDEF.DSF".
void DeleteFormPlacementFiles();
// The menu's "Formulare Grundeinstellung": placements go now and again at the next start.
void RequestFormPlacementReset();
// Deletes DataTemp, AblgTemp and their "_Sav" copies, then the marker.
void DeleteUpgradeFolders(const QString& markerPath);
// Runs both clean-ups whose markers exist; before any window is created.
void RunPendingCleanups();
