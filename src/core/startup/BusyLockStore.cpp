/*
 * Repeats a piece of work for as long as the database reports busy and the user chooses to retry.
 * Each round starts the work from the beginning, so it must bear being run again after a busy
 * error.
 */
#include "core/startup/BusyLockStore.h"

#include "core/base/Syslog.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/MessageBackend.h"

QString LockStoreBusyText()
{
    return QStringLiteral("Ein anderer Arbeitsplatz hält die Sitzungsliste im Netzverzeichnis länger als %1 "
                          "Sekunden belegt. Verimo kann sich dort noch nicht anmelden.\n\n"
                          "„Erneut versuchen“ wartet noch einmal, „Beenden“ beendet Verimo.")
        .arg(OtherWorkstationWaitMs / 1000);
}

bool RetryWhileLockStoreBusy(const std::function<void()>& work)
{
    for (;;) {
        try {
            work();
            return true;
        } catch (const EDatabaseError& e) {
            // Other database errors go to the caller; only a busy store leads to the question
            // below.
            if (e.code() != DbErrorCode::Busy)
                throw;
        }
        WriteSyslog(QStringLiteral("Sitzungsliste belegt"));
        MessageRequest box;
        box.kind = MessageKind::Warning;
        box.title = QStringLiteral("Verimo");
        box.text = LockStoreBusyText();
        box.buttons = MessageButtons::RetryQuit;
        box.defaultAnswer = MessageAnswer::Retry;
        // Every answer except retry ends the loop, and false tells the caller that the work was
        // not completed.
        if (CurrentMessageBackend().show(box) != MessageAnswer::Retry)
            return false;
    }
}
