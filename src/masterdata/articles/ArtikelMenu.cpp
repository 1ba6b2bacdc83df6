#include "masterdata/ArtikelMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/Artikel.h"
#include "shell/MenuRegistry.h"

namespace
{

constexpr TRightFunction kArtikelMenuRight = 1;

} // namespace

void RegisterArtikelMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnArtikelClick"), [] {
        if (!CheckFunctionRight(kArtikelMenuRight))
            return;
        ShowArtikelForm(0, 0);
    });
}
