/*
 * Runs the move of marked documents into the archive from a modal window. StartAuslagerung posts
 * open edits, pauses the background refresh and shows TF_Auslag, whose start button offers a
 * backup, calls RunAuslagerung, reports the outcome and offers a second backup. A caller can
 * supply a marking step beforehand through an AuslagPrepared object; the window picks it up from a
 * function-local static when the run starts, so that object must still be alive then.
 */
#include "accounts/Auslag.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/base/RunFailure.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataEditGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace
{

// Without a data module or an open company table the answer is false, so the backup question is
// still decided by OfferAutoBackup and no closed table is read.
bool AutoBackupAblage()
{
    return DataModule1 && DataModule1->TabFirmen && DataModule1->TabFirmen->isActive()
        && RowValue::Bool(DataModule1->TabFirmen, u"F_AutoSichernAblage");
}

// The word in when fills both the question and the backup's title: "vor" gives "Autosicherung vor
// Datenauslagerung am " followed by today's date.
void OfferAuslagBackup(const char* when)
{
    OfferAutoBackup(AutoBackupAblage(),
        QStringLiteral("Sie sollten %1 der Datenübertragung eine Datensicherung vornehmen!\r"
                       "Möchten Sie jetzt die Daten sichern?")
            .arg(QLatin1String(when)),
        QStringLiteral("Autosicherung %1 Datenauslagerung am ").arg(QLatin1String(when)) + TodayText());
}

// Documents left in the working tables are named, at most a screenful.
void ReportAuslagFailures(const AuslagRunResult& result)
{
    if (!result.error.isEmpty())
        ShowRunFailure(
            QStringLiteral("Bei der Datenauslagerung ist ein Fehler aufgetreten!\r"), result.error);
    if (result.failed.isEmpty())
        return;
    // With 20 failures the box lists 15 and then "..."; with exactly 15 it lists them all and adds
    // nothing.
    QStringList shown = result.failed.mid(0, 15);
    if (result.failed.size() > shown.size())
        shown << QStringLiteral("...");
    ShowErrorBox(
        QStringLiteral("Folgende Belege wurden nicht ausgelagert:\r") + shown.join(QLatin1Char('\r')));
}

// Being a function-local static, the marking is created empty on first use, and an empty one makes
// RunAuslagerung skip the marking step.
AuslagMarking& PreparedMarking()
{
    static AuslagMarking marking;
    return marking;
}

} // namespace

// Swaps the new marking in and keeps the one it replaces, so these objects can be nested.
AuslagPrepared::AuslagPrepared(AuslagMarking marking)
    : previous_(std::exchange(PreparedMarking(), std::move(marking)))
{
}

// Puts the earlier marking back, which is right only if nested objects end in reverse order of
// their creation, as local variables do.
AuslagPrepared::~AuslagPrepared()
{
    PreparedMarking() = std::move(previous_);
}

const AuslagMarking& AuslagPrepared::marking()
{
    return PreparedMarking();
}

QString AuslagEndNotice(const QStringList& left)
{
    QString text = QStringLiteral("Datenauslagerung beendet.");
    if (left.isEmpty())
        return text;
    text += left.size() == 1
        ? QStringLiteral("\r\r1 Beleg wurde nicht ausgelagert, weil er an einem anderen Arbeitsplatz "
                         "bearbeitet wird:")
        : QStringLiteral("\r\r%1 Belege wurden nicht ausgelagert, weil sie an einem anderen Arbeitsplatz "
                         "bearbeitet werden:")
              .arg(left.size());
    // The sentence above gives the full count even when the list is cut: 18 documents left show
    // "18 Belege", 15 entries and "...".
    QStringList shown = left.mid(0, 15);
    if (left.size() > shown.size())
        shown << QStringLiteral("...");
    return text + u'\r' + shown.join(u'\r') + QStringLiteral("\rSie bleiben in den aktuellen Daten.");
}

TF_Auslag::TF_Auslag(const AuslagTableNames& names, QWidget* parent)
    : QDialog(parent)
    , names_(names)
{
    setObjectName(QStringLiteral("F_Auslag"));
    setWindowTitle(QStringLiteral("Daten auslagern"));
    auto* text = new QLabel(QStringLiteral(
        "\r\nACHTUNG! \r\n\r\nBevor Sie Daten in die Ablage überstellen, müssen Sie sicherstellen, dass "
        "keine "
        "anderen\r\n\r\nArbeitsstationen Ihre Datenbanken  benutzen!\r\n\r\nDenken Sie bitte daran, VOR UND "
        "NACH der Datenübertragung eine Datensicherung durchzuführen!"));
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    btnStart = NewNamed<QPushButton>("btnStart", QStringLiteral("&Starten"));
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("&Abbrechen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    connect(btnStart, &QPushButton::clicked, this, &TF_Auslag::btnStartClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Auslag::btnStartClick()
{
    // The same button serves twice: once a run has ended, a click closes the window with result 1.
    if (done_) {
        done(1);
        return;
    }
    OfferAuslagBackup("vor");
    // The run is not interruptible: the buttons wait for its end.
    btnStart->setEnabled(false);
    btnCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AuslagRunResult result = RunAuslagerung(
        names_,
        [this](int position, int total) {
            // The range follows the total reported with each step, so position 10 of 40 shows a
            // quarter. Events are processed to repaint the bar, with user input held back so that
            // nothing can be clicked in mid-run.
            ProgressBar1->setRange(0, total);
            ProgressBar1->setValue(position);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        AuslagPrepared::marking());
    QApplication::restoreOverrideCursor();
    // Stopped while marking: nothing was moved, and there is nothing to tell.
    if (result.cancelled) {
        done(0);
        return;
    }
    // Set after a failed run too, so the window cannot start a second one.
    done_ = true;
    btnStart->setEnabled(true);
    btnCancel->hide();
    ReportAuslagFailures(result);
    // A run that failed as a whole moved nothing: its error is the one box.
    if (!result.error.isEmpty())
        return;
    ShowNoticeBox(AuslagEndNotice(result.left));
    OfferAuslagBackup("nach");
}

void StartAuslagerung(const QString& sourceHeaders, const QString& sourceLines, const QString& targetHeaders,
    const QString& targetLines)
{
    // The move reads the stored marks and deletes what it moved: a mark or a row being typed is
    // posted first.
    if (!PostOpenEdits())
        return;
    // Declared before the form, so the refresh stays off until the form is destroyed.
    AutoRefreshGuard refresh;
    TF_Auslag form({sourceHeaders, sourceLines, targetHeaders, targetLines}, FindMainForm());
    PlaceAtMainForm(&form, 300, 200);
    form.exec();
}

void RegisterAuslagMenuActions()
{
    AppHooks().accounts.StartAuslagerung = StartAuslagerung;
}
