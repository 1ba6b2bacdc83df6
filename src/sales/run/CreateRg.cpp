/*
 * Runs the recurring invoices, or their plan, from a window that starts by itself and closes when
 * done. The first show queues CreateRechnungen, which asks for the period, offers a backup unless
 * it is planning, and drives RecurringInvoiceRun. The engine reports back through callbacks that
 * fill the log and the counter. An exception is kept as text until the plan is released and the
 * cursor restored, and only then is one message box shown.
 */
#include "sales/run/CreateRg.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/base/RunFailure.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "platform/ui/desktop/NewNamed.h"
#include "sales/plan/RechplanWriter.h"
#include "sales/run/CreateRgEngine.h"
#include "shell/dialogs/DateRangeDlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace
{

// The invoices a refused run made: a second run finds them and makes only the others.
QString CreatedSoFarText(int created)
{
    // German grouping turns 1234 into 1.234; a count of 1 gets its own singular sentence.
    const QString count = QLocale(QLocale::German).toString(created);
    return (created == 1 ? QStringLiteral("1 Rechnung wurde erzeugt.")
                         : QStringLiteral("%1 Rechnungen wurden erzeugt.").arg(count))
        + QStringLiteral(" Ein erneutes Erzeugen ergänzt die übrigen.");
}

} // namespace

TF_CreateRg::TF_CreateRg(bool planMode, QWidget* parent)
    : QDialog(parent)
    , planMode_(planMode)
{
    setObjectName(QStringLiteral("F_CreateRg"));
    setWindowTitle(QStringLiteral("Dauerrechnungen erstellen"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    Memo1->setFont(fixed);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->appendPlainText(RecurringInvoiceRun::LogHeader());
    layout->addWidget(Memo1);
    auto* row = new QHBoxLayout;
    LabelCount = NewNamed<QLabel>("LabelCount", this);
    row->addWidget(LabelCount, 1);
    BtnClose = NewNamed<QPushButton>("BtnClose", QStringLiteral("&Schließen"), this);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(BtnClose);
    layout->addLayout(row);
    resize(720, 420);
}

void TF_CreateRg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ran_)
        return;
    // Set before the run is queued, since a window can receive further show events and each would
    // otherwise start another run.
    ran_ = true;
    // The zero timer lets the show event finish first, so the run starts from the event loop with
    // the window already up. The click at the end accepts the dialog and thereby ends exec().
    QTimer::singleShot(0, this, [this] {
        BtnClose->hide();
        CreateRechnungen();
        BtnClose->show();
        BtnClose->click();
    });
}

int TF_CreateRg::CreateRechnungen()
{
    const QDate today = QDate::currentDate();
    // The period starts out as the current month: on 14 February 2024 it is 01.02.2024 to
    // 29.02.2024.
    TDateTime from = DateValueFromDate(QDate(today.year(), today.month(), 1));
    TDateTime to = DateValueFromDate(QDate(today.year(), today.month(), today.daysInMonth()));
    if (!EnterDateRange(from, to, 122, 128, QStringLiteral("Rechnungen erstellen für den Zeitraum")))
        return 0;
    if (!planMode_
        && AskYesNo(QStringLiteral("Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!\r"
                                   "Möchten Sie jetzt die Daten sichern?")))
        BackupDatabases(0,
            QStringLiteral("Autosicherung vor Rechnungserstellung am ")
                + today.toString(QStringLiteral("dd.MM.yyyy")));

    AutoRefreshGuard noRefresh;
    RecurringInvoiceRun run(RequireDataModule());
    auto plan = planMode_ ? std::make_unique<RechplanWriter>(today) : nullptr;
    // The run only borrows the writer; the unique_ptr here owns it. It stays null outside plan
    // mode, and the engine takes that as the order to write real invoices.
    run.plan = plan.get();
    run.onLog = [this](const QString& line) { Memo1->appendPlainText(line); };
    run.onProgress = [this](int created) {
        LabelCount->setText(PadLeft(QString::number(created), 3) + QStringLiteral(" Rechnungen erstellt."));
        // Lets the window repaint during the run while keeping clicks and keys out, so the user
        // cannot close the dialog under it.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        run.run(DateFromDateValue(from), DateFromDateValue(to));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Read from the run object rather than from run()'s return value, which is lost when it
    // throws.
    const RecurringRunResult& result = run.made();
    // A plan that did not finish is rolled back before anyone is asked anything.
    run.plan = nullptr;
    // The run's pointer is cleared first so that it does not point to a destroyed writer.
    plan.reset();
    QGuiApplication::restoreOverrideCursor();
    // A plan that did not finish was rolled back with its rows.
    created_ = planMode_ && !failure.isEmpty() ? 0 : result.created;
    const QString errors
        = result.errors != 0 ? QStringLiteral("Es sind %1 Fehler aufgetreten").arg(result.errors) : QString();
    QString notice = QString::number(result.created) + QStringLiteral(" Rechnungen erstellt.");
    if (!errors.isEmpty())
        notice += QStringLiteral("\r") + errors;
    LabelCount->clear();
    // An error that ended the run early is the one box; the invoices created before it stay and
    // are told with it. A plan that did not finish keeps nothing.
    QString told;
    if (!planMode_ && result.created != 0)
        told = CreatedSoFarText(result.created);
    if (!errors.isEmpty())
        told += (told.isEmpty() ? QString() : QStringLiteral("\r")) + errors;
    if (failure.isEmpty())
        ShowNoticeBox(notice);
    else
        ShowRunFailure(QString(), failure, told.isEmpty() ? QString() : QStringLiteral("\r\r") + told);
    return created_;
}

int RunDauerrechnungen(bool planMode)
{
    // The form outlives exec(), so its count can still be read after it has closed.
    TF_CreateRg form(planMode);
    form.exec();
    return form.createdCount();
}
