/*
 * Names a window's unsaved input in a German sentence and cancels the edits behind it once the
 * session registry reports the session as lost. The text must be built before the edits are
 * dropped, because it is collected from the tables' live entered fields. No state is kept here;
 * the registry and the tables hold it.
 */
#include "platform/db/locks/LostSessionEdits.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

bool SessionLostNow()
{
    SessionRegistry& registry = SessionRegistry::instance();
    if (!registry.isStarted())
        return false;
    if (registry.isLost())
        return true;
    try {
        registry.ensureAlive();
    } catch (const EDatabaseError& e) {
        // Any other error code counts as not lost, so a passing store fault does not make a window
        // give up its edits.
        return e.code() == DbErrorCode::SessionLost;
    }
    return false;
}

QString UnstoredEditsText(const QString& document, const QList<const Table*>& tables,
    const QStringList& typed, const std::function<QString(const Field*)>& label,
    const std::function<QString(const Field*)>& text)
{
    QStringList parts;
    for (const Table* t : tables) {
        if (!t || !t->isActive())
            continue;
        // What the worker typed or chose, not what a pick, look-up or calculation filled in; a
        // field the window does not show is left out.
        for (const Field* f : t->enteredFields()) {
            const QString name = label ? label(f) : f->displayLabel();
            if (!name.isEmpty())
                parts << QStringLiteral("%1 „%2“").arg(name, text ? text(f) : f->displayText());
        }
    }
    parts << typed;
    // Checked before the document name is added, so a name alone never yields a message.
    if (parts.isEmpty())
        return {};
    QString what = parts.join(QStringLiteral(", "));
    if (!document.isEmpty())
        what = document + QStringLiteral(": ") + what;
    // The verb follows the number of parts, not of tables: one field gives "wurde", one field plus
    // one typed text gives "wurden".
    return what
        + (parts.size() > 1 ? QStringLiteral(" wurden nicht gespeichert.")
                            : QStringLiteral(" wurde nicht gespeichert."));
}

QString LostSessionEditsText(const QString& document, const QList<const Table*>& tables,
    const QStringList& typed, const std::function<QString(const Field*)>& label,
    const std::function<QString(const Field*)>& text)
{
    const QString what = UnstoredEditsText(document, tables, typed, label, text);
    if (what.isEmpty())
        return {};
    // The session's own message tells the way back: a new start.
    QString lost;
    try {
        SessionRegistry::instance().ensureAlive();
    } catch (const EDatabaseError& e) {
        // If ensureAlive() does not throw, this prefix stays empty and only the edits are named.
        lost = e.message() + u'\r';
    }
    return lost + what;
}

void DropLostSessionEdits(const QList<Table*>& tables)
{
    for (Table* t : tables) {
        if (!t || !t->isActive() || (t->state() != dsEdit && t->state() != dsInsert))
            continue;
        // Each table has its own try, so a failed cancel does not keep the later tables from being
        // cancelled.
        try {
            t->cancel();
        } catch (const EDatabaseError&) {
            // Nothing of it reaches the files any more.
        }
    }
}
