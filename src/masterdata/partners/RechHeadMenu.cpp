#include "masterdata/partners/RechHeadMenu.h"

#include "core/documents/DocumentUiHooks.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/FakAdr.h"
#include "masterdata/partners/RechHead.h"
#include "shell/main/MenuRegistry.h"

void RegisterRechHeadMenuActions()
{
    DocumentUiHooks& documents = DocumentUi();
    documents.SelectKopfFussText = SelectKopfFussText;
    documents.ShowFakAdrDialog = ShowFakAdrDialog;
    RegisterMenuAction(QStringLiteral("KopfFusstexte1Click"), [] {
        // The settings menu's function, checked for every caller before the window opens.
        if (CheckFunctionRight(33))
            SelectKopfFussText(0, 0);
    });
}
