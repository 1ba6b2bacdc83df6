/*
 * Connects the menu handlers of the three document registers with the functions that show them.
 * The right is checked at each click, not at registration, and without it the click does nothing
 * here.
 */
#include "masterdata/registers/DocRegisterMenu.h"

#include "core/startup/Rights.h"
#include "masterdata/registers/DocRegister.h"
#include "shell/main/MenuRegistry.h"

namespace
{

constexpr TRightFunction kKdDokuRight = 5;
constexpr TRightFunction kPersDokuRight = 7;
constexpr TRightFunction kObjDokuRight = 13;

void registerDocRegisterAction(const char* handler, TRightFunction right, void (*show)())
{
    // right and show are captured by value, because the action outlives this call.
    RegisterMenuAction(QString::fromLatin1(handler), [right, show] {
        if (!CheckFunctionRight(right))
            return;
        show();
    });
}

} // namespace

void RegisterDocRegisterMenuActions()
{
    registerDocRegisterAction("KundenDokumenteClick", kKdDokuRight, ShowKdDokuForm);
    registerDocRegisterAction("ObjektDokumenteClick", kObjDokuRight, ShowObjDokuForm);
    registerDocRegisterAction("PersonalDokumenteClick", kPersDokuRight, ShowPersDokuForm);
}
