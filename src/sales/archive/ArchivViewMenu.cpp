/*
 * Ties four menu handlers to one archive viewer, which opens with the document kind of the chosen
 * entry once the right for that kind is granted.
 */
#include "sales/archive/ArchivViewMenu.h"

#include "accounts/docframe/ArchivView.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void RegisterArchivViewMenuActions()
{
    const struct {
        const char* handler;
        ArchivKind kind;
    } items[] = {{"Angebote1Click", ArchivKind::Angebote}, {"Auftrge1Click", ArchivKind::Auftraege},
        {"Lieferscheine2Click", ArchivKind::Lieferscheine}, {"Rechnungen2Click", ArchivKind::Rechnungen}};
    for (const auto& item : items) {
        const ArchivKind kind = item.kind;
        // The kind is captured by value because the handler runs long after items has gone.
        RegisterMenuAction(QString::fromLatin1(item.handler), [kind] {
            if (!CheckFunctionRight(ArchivViewKindOf(kind).function))
                return;
            ShowArchivView(kind);
        });
    }
}
