/*
 * Ties the handler names of the menu items to the functions that open the reference windows, each
 * behind a check of the user's right. NewBankEntry is a second way to the bank window, with the
 * same check.
 */
#include "masterdata/reference/ReferenceMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/reference/MwstForm.h"
#include "masterdata/reference/ReferenceTables.h"
#include "shell/main/MenuRegistry.h"

#include <QString>

#include <functional>

namespace
{

// Every caller is checked before the window opens, not only the menu.
void RegisterReferenceItem(const char* handler, TRightFunction right, std::function<void()> show)
{
    // The right is checked at each call, not at registration.
    RegisterMenuAction(QString::fromLatin1(handler), [right, show = std::move(show)] {
        if (CheckFunctionRight(right))
            show();
    });
}

} // namespace

void RegisterReferenceMenuActions()
{
    // false opens the window on the last row, true on a new one.
    RegisterReferenceItem("Banken1Click", 33, [] { ShowBankenForm(false); });
    RegisterReferenceItem("Zahlungsbedingungen1Click", 33, [] { ShowZahlbedForm(false); });
    RegisterReferenceItem("Zahlungsarten1Click", 33, [] { ShowZahlartForm(false); });
    RegisterReferenceItem("Mengeneinheiten1Click", 33, [] { ShowMengEinhForm(false); });
    RegisterReferenceItem("Krankenkassen1Click", 33, [] { ShowKrankenkasseForm(false); });
    // Cost types have a right of their own, 36, the same number as in KostartConfig.
    RegisterReferenceItem("Kostenarten1Click", 36, ShowKostartForm);
    RegisterReferenceItem("MwstSaetzeClick", 33, ShowMwstForm);
}

void NewBankEntry()
{
    if (CheckFunctionRight(33))
        ShowBankenForm(true);
}
