// The dialogs beside the windows, each taken from the main menu as a worker takes it while the
// drive is full, a file or folder read-only, the session lost, another workstation writing the
// data, or the client's data folder gone. Each either does what it is for, or tells the refusal
// in exactly one box, as what it is, in plain German (no path, no file, table or internal name),
// leaves the files as they were and can be left.
#include "MenuSweep.h"
#include "backup/Datsich.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "core/startup/UserRecord.h"
#include "platform/crypto/PasswordHash.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/RefusalCases.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <utility>

namespace dialogsweep
{

// Takes a step in the active modal window each time the program waits for the worker. A window
// it has no step for is closed after a minute, and counted as one that could not be left.
class Worker
{
public:
    explicit Worker(std::function<bool(QWidget*)> act)
        : act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
        clock_.start();
    }
    bool stuck() const { return stuck_; }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!loop_.waiting() || !modal || !modal->isVisible())
            return;
        loop_.clear();
        if (act_(modal)) {
            clock_.restart();
            loop_.clear();
        } else if (clock_.elapsed() > kLoopHangMs) {
            stuck_ = true;
            clock_.restart();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    }

    std::function<bool(QWidget*)> act_;
    LoopWaiting loop_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool stuck_ = false;
};

void Click(QWidget* window, const char* button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

bool Enabled(QWidget* window, const char* button)
{
    const auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    return b && b->isVisible() && b->isEnabled();
}

// One dialog as the worker takes it from the main menu.
struct Road {
    const char* name;
    const char* item; // the main menu's item
    std::function<QStringList()> kept; // files and folders a refusal leaves as they were
    std::function<QStringList()> protectedFiles; // write-protected in the read-only case
    QStringList doneTexts; // what the dialog tells when done
    std::vector<std::pair<QString, MessageAnswer>> questions; // the dialog's own, as answered
    std::function<void()> begin; // before the item is taken
    std::function<bool(QWidget*)> step; // the worker's step in a modal window
    std::function<bool()> done; // what the dialog is for was done
    std::function<QString()> afterRefusal; // what a refusal left wrong beyond the files
};

// The backup window: "Starten" once it is offered, then "Schließen" or "Abbrechen".
bool BackupWindowStep(QWidget* w)
{
    if (w->objectName() != QLatin1String("F_Datsich"))
        return false;
    if (Enabled(w, "btnStart")) {
        Click(w, "btnStart");
        return true;
    }
    if (Enabled(w, "btnClose")) {
        Click(w, "btnClose");
        return true;
    }
    return false;
}

struct PasswordChange {
    QString current = QStringLiteral("geheim");
    QString typed;
    int tries = 0;
    bool okClicked = false;
    bool keptOpen = false;

    void begin()
    {
        typed = QStringLiteral("Kennwort%1").arg(++tries);
        okClicked = keptOpen = false;
    }
    // The new password typed and confirmed; a dialog still open after that is left by "Abbrechen".
    bool step(QWidget* w)
    {
        if (w->objectName() != QLatin1String("LoginDialog"))
            return false;
        if (!okClicked) {
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("edPassword"));
            password->clear();
            QTest::keyClicks(password, typed);
            okClicked = true;
            Click(w, "btnOk");
        } else {
            keptOpen = true;
            Click(w, "btnCancel");
        }
        return true;
    }
    // The password the rights file holds for the user.
    static bool Stored(const QString& password)
    {
        QFile file(RightsFileName());
        TUserList list;
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !DecodeRightsFile(file.readAll(), list, error))
            return false;
        for (const TUserRecord& user : list)
            if (user.name == QLatin1String("Chef"))
                return VerifyPassword(password, user.password);
        return false;
    }
    bool done()
    {
        if (!Stored(typed))
            return false;
        current = typed;
        return true;
    }
    QString afterRefusal() const
    {
        if (!keptOpen)
            return QStringLiteral("the dialog closed though the password was not changed");
        if (!CheckUserPassword(QStringLiteral("Chef"), current)
            || CheckUserPassword(QStringLiteral("Chef"), typed))
            return QStringLiteral("the program takes the password that was not stored");
        return {};
    }
};

// The reorganisation: its day-list file packed from its menu, then the window closed by Esc.
struct Reorganisation {
    bool packed = false;

    bool step(QWidget* w)
    {
        if (w->objectName() != QLatin1String("F_DbReorg"))
            return false;
        if (!std::exchange(packed, true))
            w->findChild<QAction*>(QStringLiteral("Tageslistendatei1"))->trigger();
        else
            QTest::keyClick(w, Qt::Key_Escape);
        return true;
    }
};

std::vector<Road> Roads(PasswordChange& password, Reorganisation& reorg, const AnsweredBoxes& boxes)
{
    return {
        {"password change", "Passwortndern1", [] { return QStringList{RightsFileName()}; },
            [] { return QStringList{RightsFileName()}; },
            {QStringLiteral("Neues Passwort wurde gespeichert.")}, {}, [&password] { password.begin(); },
            [&password](QWidget* w) { return password.step(w); }, [&password] { return password.done(); },
            [&password] { return password.afterRefusal(); }},
        {"backup", "Bu_Save", [] { return QStringList{MandantDtbuPath}; }, [] { return QStringList(); }, {},
            {{QStringLiteral("Ablagedaten sichern?"), MessageAnswer::No}}, [] {}, BackupWindowStep,
            [] { return GetLastBackupStatus() == 0; }, [] { return QString(); }},
        {"restore", "BU_Restore",
            [] {
                return QStringList{MandantDtbuPath, MandantDataPath + QStringLiteral("Tables.sqlite")};
            },
            [] { return QStringList(); }, {},
            {{QStringLiteral("vorher sichern?"), MessageAnswer::No},
                {QStringLiteral("Arbeitsdaten wiederherstellen?"), MessageAnswer::Yes},
                {QStringLiteral("Ablagedaten wiederherstellen?"), MessageAnswer::No}},
            [] {}, BackupWindowStep, [] { return GetLastBackupStatus() == 0; }, [] { return QString(); }},
        {"reorganisation", "Datenreorganisation1",
            [] { return QStringList{MandantDataPath + QStringLiteral("Tables.sqlite")}; },
            [] { return QStringList(); }, {}, {}, [&reorg] { reorg.packed = false; },
            [&reorg](QWidget* w) { return reorg.step(w); }, [&boxes] { return boxes.texts().isEmpty(); },
            [] { return QString(); }},
    };
}

// The boxes of a road but its own questions.
QStringList Told(const QStringList& texts, const Road& road)
{
    QStringList told;
    for (const QString& text : texts) {
        bool own = false;
        for (const auto& question : road.questions)
            own = own || text.contains(question.first);
        if (!own)
            told << text;
    }
    return told;
}

// Takes the road once; false when a window of it could not be left.
bool Take(const Road& road)
{
    road.begin();
    Worker worker(road.step);
    QAction* item = MainMenuItem(QString::fromLatin1(road.item));
    if (!item)
        return false;
    item->trigger();
    QApplication::processEvents();
    return !worker.stuck() && !QApplication::activeModalWidget();
}

} // namespace dialogsweep

using DialogRefusalSweep = FreshProgramFolder;

TEST_F(DialogRefusalSweep, EveryRefusalOfADialogIsToldOnceAsWhatItIs)
{
    using namespace dialogsweep;
    InstallFaultyDisk();
    AnsweredBoxes boxes;
    RefusalFindings found;
    QStringList outcomes;
    PasswordChange password;
    Reorganisation reorg;
    const std::vector<Road> roads = Roads(password, reorg, boxes);
    for (const Road& road : roads)
        for (const auto& [part, answer] : road.questions)
            boxes.answer(part, answer);
    // The worker keeps a protection someone set on purpose.
    boxes.answer(QStringLiteral("Schreibschutz entfernen?"), MessageAnswer::No);
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        // A backup to restore, made as the worker makes one.
        EXPECT_TRUE(Take(roads[1]) && roads[1].done()) << boxes.texts().join('|').toStdString();
        for (const Road& road : roads) {
            for (const RefusalCase& refusal : kRefusalCases) {
                const QString where
                    = QLatin1String(road.name) + QStringLiteral(", ") + QLatin1String(refusal.name);
                SCOPED_TRACE(where.toStdString());
                const QMap<QString, QByteArray> before = FilesUnder(road.kept());
                const QStringList protectedFiles
                    = refusal.kind == RefusalKind::ReadOnly ? road.protectedFiles() : QStringList();
                for (const QString& file : protectedFiles)
                    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
                boxes.clear();
                bool left = false;
                {
                    const ScopedRefusal held(refusal.kind, MandantDataPath);
                    left = Take(road);
                }
                for (const QString& file : protectedFiles)
                    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                const QStringList told = Told(boxes.texts(), road);
                if (!left)
                    found.wrong << where + QStringLiteral(": a window could not be left");
                if (road.done()) {
                    // Done without a word, as without the refusal.
                    outcomes << where + QStringLiteral(": done");
                    found.plain(where, told);
                    if (told != road.doneTexts)
                        found.wrong << where + QStringLiteral(" done, but told: ")
                                + told.join(QLatin1Char('|'));
                    if (refusal.kind == RefusalKind::FullDisk)
                        found.wrong << where + QStringLiteral(": done on a full drive");
                    continue;
                }
                outcomes << where + QStringLiteral(": refused");
                found.refused(where, told, refusal.told);
                if (const QStringList changed = ChangedFiles(before, FilesUnder(road.kept()));
                    !changed.isEmpty())
                    found.wrong << where + QStringLiteral(": half done, changed ")
                            + changed.join(QStringLiteral(", "));
                if (const QString fault = road.afterRefusal(); !fault.isEmpty())
                    found.wrong << where + QStringLiteral(": ") + fault;
            }
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << outcomes.join(QLatin1Char('\n')).toStdString() << "\n\n"
              << found.told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(found.wrong.isEmpty()) << found.wrong.join(QLatin1Char('\n')).toStdString();
}
