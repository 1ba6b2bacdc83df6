#include "planning/generation/TaglistGeneration.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/base/RunFailure.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "planning/generation/CreateTaglisten.h"
#include "planning/generation/TaglistProgressPanel.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/MessageBackend.h"
#include "shell/dialogs/SelDaterange.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

#include <memory>

namespace
{

bool PickWithChart(QDate& from, QDate& to)
{
    TDateTime f = DateValueFromDate(from);
    TDateTime t = DateValueFromDate(to);
    if (!SelectDateRange(f, t))
        return false;
    from = DateFromDateValue(f);
    to = DateFromDateValue(t);
    return true;
}

// The period of the run; false when the user cancelled.
bool AskPeriod(const TaglistRangePicker& picker, const QDate& today, QDate& from, QDate& to)
{
    for (;;) {
        from = today;
        to = today.addMonths(1).addDays(-1);
        if (!picker(from, to))
            return false;
        if (!from.isValid() || !to.isValid())
            continue;
        if (from < today)
            ShowErrorBox(QStringLiteral(
                "Sie können keine Tageslisten für Zeiträume vor dem\r aktuellen Tagesdatum erstellen!"));
        if (from < today || from > to)
            continue;
        return true;
    }
}

bool AutoBackupOffered()
{
    Table company(kTuloDB, QStringLiteral("Firmen.DB"));
    company.open();
    company.first();
    return company.isEmpty() || RowValue::Bool(company, "F_AutosichernTglErstell", true);
}

class GenerationWaitCursor
{
public:
    GenerationWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~GenerationWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    GenerationWaitCursor(const GenerationWaitCursor&) = delete;
    GenerationWaitCursor& operator=(const GenerationWaitCursor&) = delete;
};

// A widget's right edge in its window.
int RightIn(const QWidget& window, const QWidget* w)
{
    return w ? w->mapTo(&window, QPoint(w->width(), 0)).x() : 0;
}

// Beside the tour grid, 60 pixels right of its right edge and 60 below the window's top, where
// the room right of it holds the panel: up to the edge of the object grid below, which the window
// keeps clear of other controls, else of the window.
void PlaceProgressPanel(TF_TaglistProgress& panel, QWidget& parent)
{
    QWidget& window = *parent.window();
    const int right = RightIn(window, window.findChild<QWidget*>(QStringLiteral("GridTour")));
    const auto* below = window.findChild<QWidget*>(QStringLiteral("GridObjekt"));
    const int end = below ? RightIn(window, below) : window.width();
    panel.placeBeside(window.pos() + QPoint(right, TF_TaglistProgress::kBesideTourGrid), end - right);
}

// While shown, the panel keeps beside the tour grid as the grid grows or shrinks with its rows.
class PanelBesideTours : public QObject
{
public:
    PanelBesideTours(TF_TaglistProgress& panel, QWidget& parent)
        : QObject(&panel)
        , parent_(&parent)
    {
        if (auto* tours = parent.window()->findChild<QWidget*>(QStringLiteral("GridTour")))
            tours->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        auto* panel = static_cast<TF_TaglistProgress*>(parent());
        if (e->type() == QEvent::Resize && parent_ && panel->isVisible())
            PlaceProgressPanel(*panel, *parent_);
        return false;
    }

private:
    QPointer<QWidget> parent_;
};

} // namespace

void StartTaglistGeneration(
    QWidget* parent, const QDate& shown, const TaglistRangePicker& picker, const QDate& today)
{
    QDate from;
    QDate to;
    if (!AskPeriod(picker ? picker : TaglistRangePicker(PickWithChart), today, from, to))
        return;
    const qint64 days = from.daysTo(to) + 1;
    if (days >= 32
        && !AskYesNo(QStringLiteral("Möchten Sie wirklich für %1 Tage Tageslisten erstellen?").arg(days)))
        return;
    const int existing = CountGeneratedTaglisten(from, to);
    if (existing > 0) {
        MessageRequest warning;
        warning.kind = MessageKind::Warning;
        warning.title = QStringLiteral("Warnung");
        warning.text
            = QStringLiteral("Es sind bereits %1 Tageslisten im ausgewählten Zeitraum vorhanden.\r\r"
                             "Beachten Sie bitte, dass existierende Tageslisten NICHT überschrieben "
                             "werden.\rSie müssen neu zu erstellende Tageslisten zuerst manuell löschen!")
                  .arg(existing);
        warning.buttons = MessageButtons::OkCancel;
        if (CurrentMessageBackend().show(warning) != MessageAnswer::Ok)
            return;
    }
    if (AutoBackupOffered()
        && AskYesNo(QStringLiteral(
            "Sie sollten vor der Tageslistenerstellung eine Datensicherung vornehmen!\rMöchten Sie jetzt die "
            "Daten sichern?")))
        BackupDatabases(0,
            QStringLiteral("Autosicherung vor Tageslisten-Erstellung für den ")
                + shown.toString(QStringLiteral("dd.MM.yyyy")));

    // Without a window to close it, the panel goes at the end of the run.
    std::unique_ptr<TF_TaglistProgress> ownPanel;
    TF_TaglistProgress* panel = parent ? parent->findChild<TF_TaglistProgress*>() : nullptr;
    if (!panel) {
        panel = new TF_TaglistProgress(parent);
        if (!parent)
            ownPanel.reset(panel);
        else
            new PanelBesideTours(*panel, *parent);
    }
    if (parent)
        PlaceProgressPanel(*panel, *parent);
    panel->start();
    panel->show();
    TaglistRunResult result;
    QString error;
    {
        GenerationWaitCursor wait;
        try {
            result = CreateTaglisten(from, to, [panel](const TaglistProgress& p) {
                // The counter changes with each tour day written; a day without any leaves it.
                if (p.dayTourDays > 0)
                    panel->showCounts(p.dayTourDays, p.dayActivities);
                QApplication::processEvents();
                return !panel->cancelled();
            });
        } catch (const EDatabaseError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    DayListUiHooks& ui = DayListUi();
    if (ui.EnableTaglistGrids.isSet())
        ui.EnableTaglistGrids();
    panel->finish();
    // An error is reported as one, never after a notice of success.
    if (!error.isEmpty()) {
        ShowRunFailure(QStringLiteral("Die Tageslisten-Erstellung wurde abgebrochen:\r"), error);
        return;
    }
    ShowNoticeBox(QStringLiteral("Es wurden %1 Tageslisten erzeugt").arg(result.tourDays));
}
