#include "core/data/ScratchTables.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/RowValues.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace
{

// Names handed out by this program, by database folder; a name is kept after its table is dropped,
// since the counter gives it out again.
QSet<QString>& NamedHere()
{
    static QSet<QString> names;
    return names;
}

QString NameKey(const QString& folder, const QString& table)
{
    QString name = table.toLower();
    if (name.endsWith(QLatin1String(".db")))
        name.chop(3);
    return QDir::cleanPath(folder) + QLatin1Char('|') + name;
}

int OwnNumber()
{
    const int session = SessionRegistry::instance().sessionNumber();
    return session > 0 ? session : int(QCoreApplication::applicationPid() % 1000000);
}

} // namespace

QString GetTempTableName(const QString& extension)
{
    // Temporary tables live in the shared working database: the session's number keeps two
    // workstations (or two programs) from choosing the same name.
    const QString prefix = QStringLiteral("Tmppr") + IntToStrZero(OwnNumber(), 3) + QLatin1Char('_');
    auto db = Session::instance().database(kTuloDB);
    for (int i = 0;; ++i) {
        const QString name = prefix + IntToStrZero(i, 3) + extension;
        if (!db->tableExists(name)) {
            NamedHere().insert(NameKey(db->folder(), name));
            return name;
        }
    }
}

int DropOrphanedScratchTables(Database& db)
{
    static const QRegularExpression scratchName(
        QStringLiteral("^tmppr(\\d+)_\\d+(\\.db)?$"), QRegularExpression::CaseInsensitiveOption);
    SessionRegistry& registry = SessionRegistry::instance();
    QSet<int> live;
    QStringList tables;
    try {
        if (registry.isStarted()) {
            for (const SessionInfo& s : registry.sessions())
                live.insert(s.number);
        }
        tables = db.tableNames();
    } catch (const EDatabaseError& e) {
        // Who is still running is not known: nothing goes.
        WriteSyslog(QStringLiteral("Hilfstabellen nicht geprüft: ") + e.message());
        return 0;
    }
    const int own = OwnNumber();
    int dropped = 0;
    for (const QString& table : tables) {
        const QRegularExpressionMatch match = scratchName.match(table);
        if (!match.hasMatch() || NamedHere().contains(NameKey(db.folder(), table)))
            continue;
        const int owner = match.captured(1).toInt();
        if (owner != own && live.contains(owner))
            continue;
        try {
            db.dropTable(table);
            ++dropped;
            WriteSyslog(QStringLiteral("Hilfstabelle eines beendeten Programms gelöscht: ") + table);
        } catch (const EDatabaseError& e) {
            WriteSyslog(
                QStringLiteral("Hilfstabelle %1 kann nicht gelöscht werden: %2").arg(table, e.message()));
        }
    }
    return dropped;
}
