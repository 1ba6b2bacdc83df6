/*
 * Deletes window placements and leftover upgrade folders, at once or at the next start. A marker
 * file is the only memory between two runs, and each clean-up removes its own marker at the end.
 */
#include "shell/main/PendingCleanups.h"

#include "core/base/Filecopy.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/ui/window/FormPlacement.h"

#include <QFileInfo>

namespace
{

QString MarkerPath(const char* name)
{
    // No separator is added, so WindowsFolder has to end in one.
    return WindowsFolder + QString::fromLatin1(name);
}

} // namespace

void DeleteFormPlacementFiles()
{
    for (int i = 0; i <= 4; ++i) {
        const QString path = FormPlacement::settingsFile(QStringLiteral("VRPlan0%1.ini").arg(i));
        if (QFileInfo::exists(path))
            DeleteFileForced(path);
    }
    const QString marker = MarkerPath("DELDEF.DSF");
    if (QFileInfo::exists(marker))
        DeleteFileForced(marker);
}

void RequestFormPlacementReset()
{
    DeleteFormPlacementFiles();
    // Comes second because the deletion also removes the marker. The second run is needed since
    // the main window writes its placement again when it closes.
    CreateMarkerFile(MarkerPath("DELDEF.DSF"));
}

void DeleteUpgradeFolders(const QString& markerPath)
{
    const QString data = GetDataTempPath();
    const QString ablg = GetAblgTempPath();
    for (const QString& folder : {data, ablg, data + QStringLiteral("_Sav"), ablg + QStringLiteral("_Sav")})
        if (QFileInfo::exists(folder))
            DeleteFolderTree(folder);
    DeleteFileForced(markerPath);
}

void RunPendingCleanups()
{
    const QString upgradeMarker = MarkerPath("DELDEPP.DSF");
    if (QFileInfo::exists(upgradeMarker))
        DeleteUpgradeFolders(upgradeMarker);
    if (QFileInfo::exists(MarkerPath("DELDEF.DSF")))
        DeleteFormPlacementFiles();
}
