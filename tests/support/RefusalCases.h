#pragma once

// The refusals of the files that a dialog or a run is swept under, each held while the worker's
// steps run, and what one refusal may show: exactly one box, telling its true cause in plain
// German, with nothing half-done.
#include "core/startup/Globals.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/PlainGermanText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

enum class RefusalKind { FullDisk, ReadOnly, LostSession, OtherWorkstation, DataFolderGone };

struct RefusalCase {
    const char* name;
    RefusalKind kind;
    const char* told; // a pattern of the cause as the worker reads it
};

inline const RefusalCase kRefusalCases[] = {
    {"full disk", RefusalKind::FullDisk, "kein Platz"},
    {"read-only", RefusalKind::ReadOnly, "schreibgeschützt|fehlt das Recht"},
    {"lost session", RefusalKind::LostSession, "neu starten"},
    {"other workstation", RefusalKind::OtherWorkstation, "andere[nr]? (Benutzer|Arbeitsplatz)"},
    {"data folder gone", RefusalKind::DataFolderGone, "nicht (vorhanden|erreichbar)|gelöscht"},
};

// Holds one refusal while it lives: the drive full (the client's database, the lock store and
// every plain file alike), the database's folder read-only, the session dropped from the lock
// store, another workstation registered and writing the database, the client's data folder
// renamed away. Its end
// takes it back: a session of its own again, the folder in its place.
class ScopedRefusal
{
public:
    ScopedRefusal(RefusalKind kind, const QString& dataFolder)
        : kind_(kind)
        , dataFolder_(QDir::cleanPath(dataFolder))
    {
        InstallFaultyDisk();
        switch (kind) {
        case RefusalKind::FullDisk:
            disk_.emplace(DiskFault::Full);
            store_.emplace(DiskFault::Full);
            files_.emplace(0);
            break;
        case RefusalKind::ReadOnly:
            disk_.emplace(DiskFault::ReadOnlyFolder);
            break;
        case RefusalKind::LostSession:
            DropAllSessions(NetdirPath);
            break;
        case RefusalKind::OtherWorkstation: {
            // Registered beside this program, and writing the database now.
            SessionRegistry::Options other;
            other.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
            other.beatIntervalMs = 0;
            peer_.emplace(other);
            peer_->start(NetdirPath, QStringLiteral("Bernd"));
            disk_.emplace(DiskFault::Busy);
            // The refusal is the same after the 10 s another workstation is waited for.
            noWait_.emplace();
            break;
        }
        case RefusalKind::DataFolderGone:
            QDir().rename(dataFolder_, away());
            break;
        }
    }
    ~ScopedRefusal()
    {
        if (peer_)
            peer_->stop();
        if (kind_ == RefusalKind::LostSession) {
            SessionRegistry::instance().stop();
            SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
        }
        if (kind_ == RefusalKind::DataFolderGone) {
            // What the program made meanwhile in its place goes; the folder comes back.
            if (QFileInfo::exists(away())) {
                QDir(dataFolder_).removeRecursively();
                QDir().rename(away(), dataFolder_);
            }
        }
    }
    ScopedRefusal(const ScopedRefusal&) = delete;
    ScopedRefusal& operator=(const ScopedRefusal&) = delete;

private:
    QString away() const { return dataFolder_ + QStringLiteral(".weg"); }

    RefusalKind kind_;
    QString dataFolder_;
    std::optional<ScopedDiskFault> disk_;
    std::optional<ScopedLockStoreFault> store_;
    std::optional<ScopedFileSizeLimit> files_;
    std::optional<WithoutOtherWorkstationWait> noWait_;
    std::optional<SessionRegistry> peer_;
};

// Every file below the folders (or the files themselves) with its bytes: what a refusal must
// leave as it was.
inline QMap<QString, QByteArray> FilesUnder(const QStringList& paths)
{
    QMap<QString, QByteArray> files;
    const auto take = [&](const QString& path) {
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    };
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            if (QFileInfo::exists(path))
                take(path);
            continue;
        }
        QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            take(it.next());
    }
    return files;
}

// The files that differ between two looks, by name.
inline QStringList ChangedFiles(
    const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            changed << it.key().section(QLatin1Char('/'), -1);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            changed << QStringLiteral("+") + it.key().section(QLatin1Char('/'), -1);
    return changed;
}

// Boxes answered as the worker reads them: a question that contains a part gets its answer, any
// other box its default. Every box is kept.
class AnsweredBoxes
{
public:
    AnsweredBoxes()
        : backend_(std::make_shared<Backend>())
    {
        previous_ = InstallMessageBackend(backend_);
    }
    ~AnsweredBoxes() { InstallMessageBackend(previous_); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    void answer(const QString& part, MessageAnswer answer) { backend_->answers.emplace_back(part, answer); }
    // Handed each box's text as it is shown, before a program that ends itself could lose it.
    void echo(std::function<void(const QString&)> shown) { backend_->shown = std::move(shown); }
    QStringList texts() const { return backend_->texts(); }
    void clear() { backend_->clear(); }

private:
    class Backend : public ScriptedMessageBackend
    {
    public:
        MessageAnswer show(const MessageRequest& request) override
        {
            if (shown)
                shown(request.text);
            for (const auto& [part, answer] : answers)
                if (request.text.contains(part)) {
                    enqueue(answer);
                    break;
                }
            return ScriptedMessageBackend::show(request);
        }
        std::vector<std::pair<QString, MessageAnswer>> answers;
        std::function<void(const QString&)> shown;
    };

    std::shared_ptr<Backend> backend_;
    std::shared_ptr<MessageBackend> previous_;
};

// What a sweep found wrong, and every box it saw.
struct RefusalFindings {
    QStringList wrong;
    QStringList told;

    // The boxes of one refusal: exactly one, telling `told`, in plain German.
    void refused(const QString& where, const QStringList& texts, const char* toldPattern)
    {
        const QRegularExpression cause(QString::fromUtf8(toldPattern));
        if (texts.size() != 1)
            wrong << where + QStringLiteral(": %1 boxes: ").arg(texts.size()) + texts.join(QLatin1Char('|'));
        else if (!cause.match(texts.first()).hasMatch())
            wrong << where + QStringLiteral(" not told as such: ") + texts.first();
        plain(where, texts);
    }
    // Each box in plain German: no path, no file, table or internal name.
    void plain(const QString& where, const QStringList& texts)
    {
        for (const QString& text : texts) {
            told << where + QStringLiteral(": ") + text;
            if (const QString part = UnplainPart(text); !part.isEmpty())
                wrong << where + QStringLiteral(" names \"") + part + QStringLiteral("\": ") + text;
        }
    }
};
