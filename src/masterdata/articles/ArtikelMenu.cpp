#include "masterdata/articles/ArtikelMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/articles/Artikel.h"
#include "shell/main/MenuRegistry.h"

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
