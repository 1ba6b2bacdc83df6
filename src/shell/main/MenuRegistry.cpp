/*
 * Keeps one table of actions by handler name for the whole program; MenuAction hands out copies,
 * so a later registration does not reach items already bound.
 */
#include "shell/main/MenuRegistry.h"

#include <QHash>

namespace
{
QHash<QString, std::function<void()>>& Actions()
{
    static QHash<QString, std::function<void()>> actions;
    return actions;
}
} // namespace

void RegisterMenuAction(const QString& handler, std::function<void()> action)
{
    // An empty function is never stored, so a name found here can be called.
    if (action)
        Actions().insert(handler, std::move(action));
    else
        Actions().remove(handler);
}

bool HasMenuAction(const QString& handler)
{
    return Actions().contains(handler);
}

std::function<void()> MenuAction(const QString& handler)
{
    return Actions().value(handler);
}

void ClearMenuActions()
{
    Actions().clear();
}

QString ModuleNotAvailableText()
{
    return QStringLiteral("Dieser Programmteil ist in dieser Version noch nicht verfügbar.");
}
