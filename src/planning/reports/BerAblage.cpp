/*
 * Builds the window for the archived inspection reports, with the objects on the left and the
 * report heads above their lines and text on the right. On top of BerichtBrowser it creates the
 * archive tables before they are opened, deletes a head together with its lines, prints the marked
 * reports and deletes old ones up to a date. Printing and both ways of deleting end in refreshAll,
 * so the grids show the new state. ShowBerAblageForm is the entry: it switches ReportDatabaseName
 * to the archive while the window exists.
 */
#include "planning/reports/BerAblage.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DsTools.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Rights.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtMarkPanel.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtPrint.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DateRange.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

namespace
{

const BerichtColumn kAblageLineColumns[]
    = {{"B_TaetigNr", "T.-Nr", 50}, {"B_ZusatzText", "Tätigkeit", 150}, {"B_WieOft", "Ausf.", 45}};

const BerichtBrowserKind kAblageKind{kAblageDB, "F_BerAblage", "Kontrollberichte [Ablage]", "TabAblKopf",
    "TabAblage", false, true, "datenablage.html", kAblageLineColumns, true};

} // namespace

TF_BerAblage::TF_BerAblage(QWidget* parent)
    : BerichtBrowser(kAblageKind, parent)
{
    // Takes the addresses of the button pointers, so it has to run before the connects below use
    // them.
    addButtons({{&btnSelect, "btnSelect", "W&ählen"}, {&btnPrint, "btnPrint", "Dr&uck"},
        {&btnDelete, "btnDelete", "&Löschen"}, {&btnInfo, "btnInfo", "&?Info?"},
        {&btnClose, "btnClose", "S&chließen"}});
    connect(btnPrint, &QPushButton::clicked, this, &TF_BerAblage::btnPrintClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_BerAblage::btnDeleteClick);
    buildGrids();
    // The handler below asks its own question; with the navigator's confirmation left on, the user
    // would be asked twice.
    Navigator->setConfirmDelete(false);
    // A head goes with its lines, in one transaction.
    Navigator->beforeAction = [this](DbNavigator::Button b) {
        // Only deleting is taken over; the other buttons carry on as usual.
        if (b != DbNavigator::Delete)
            return;
        // The current head supplies the B_ID, so an empty table must be ruled out before reading
        // it.
        if (!heads_->isEmpty() && AskDeleteRecord()) {
            DeleteAblageBericht(RowValue::Int(*heads_, "B_ID"));
            refreshAll();
        }
        // Thrown on every delete, even after a successful one. Returning normally would let the
        // navigator go on with its own delete, which by then could hit the head that became
        // current after the refresh.
        throw EAbort();
    };
    GridBerkopf->setConfirmDelete(false);

    auto* textLabel = new QLabel(QStringLiteral("Kontrolltext"), this);
    DBREKontrollText = NewNamed<DbRichEdit>("DBREKontrollText", this);
    // Bound to the source of the lines, so the text belongs to the current line, not to the head.
    DBREKontrollText->bind(lineSource_, QStringLiteral("B_KontrollText"));
    DBREKontrollText->setDataReadOnly(true);
    auto* textPanel = new QWidget(this);
    auto* textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(textLabel);
    textLayout->addWidget(DBREKontrollText, 1);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(GridBerSatz);
    lower->addWidget(textPanel);
    lower->setSizes({300, 250});
    // A wider window widens the reports' lines, not their text.
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 0);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(GridBerkopf);
    right->addWidget(lower);
    auto* split = split_ = new QSplitter(Qt::Horizontal, this);
    split->addWidget(GridObjekt);
    split->addWidget(right);
    split->setSizes({380, 560});
    // Extra window width goes to the reports on the right, while the object list keeps its width.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The layout below takes the returned widget, not the splitter, because the splitter is passed
    // into the mark area.
    QWidget* mainArea = buildMarkArea(split);
    connectGridFocus();

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnSelect, btnPrint, btnDelete, btnInfo})
        bar->addWidget(b);
    bar->addWidget(searchLabel_);
    bar->addWidget(EditSearch);
    bar->addWidget(Navigator);
    bar->addStretch(1);
    bar->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(mainArea, 1);
    // Tab runs from the search field to the objects, then the heads, then the lines; each call
    // links one pair, so the order of the calls matters.
    setTabOrder(EditSearch, GridObjekt);
    setTabOrder(GridObjekt, GridBerkopf);
    setTabOrder(GridBerkopf, GridBerSatz);
    resize(960, 640);
    PlaceBelowMainForm(this, 0, 0);
}

TF_BerAblage::~TF_BerAblage() = default;

void TF_BerAblage::openTables()
{
    // Both tables have to be created before the base class opens its tables.
    CreateAblageBerKopf();
    CreateAblageBerSatz();
    BerichtBrowser::openTables();
}

void TF_BerAblage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunDbAction([this] { PanelMark->openTable(); });
    setMarkMode(false);
    btnPrint->setEnabled(true);
    btnSelect->setEnabled(true);
    focusObjects();
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Fitting the columns only on the program's own show leaves widths alone that the
    // user has changed since.
    if (!event->spontaneous())
        fitReportColumns(*split_);
}

void TF_BerAblage::btnPrintClick()
{
    // Ignores a further click that arrives while a print run is still going on.
    if (printing_)
        return;
    // The mark mode stays on while the marks are counted and the question is open, and is switched
    // off again whatever the answer.
    setMarkMode(true);
    int n = 0;
    RunDbAction([&n] { n = CountSelectedBerKopf(kAblageDB); });
    bool yes = false;
    if (n > 0)
        yes = AskYesNo(QStringLiteral("Es sind %1 Objekte markiert").arg(n)
            + QStringLiteral("\nMöchten Sie diese Kontrollberichte wirklich drucken?"));
    else
        ShowNoticeBox(QStringLiteral("Es sind keine Objekte markiert!"));
    setMarkMode(false);
    if (!yes)
        return;
    printing_ = true;
    int printed = 0;
    {
        // The block ends the guard's life before refreshAll below, so automatic refreshing is held
        // back only during printing.
        AutoRefreshGuard noRefresh;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunDbAction([&printed] { printed = PrintMarkedBerichte(kAblageDB, true); });
        QApplication::restoreOverrideCursor();
    }
    printing_ = false;
    refreshAll();
    ShowNoticeBox(QStringLiteral("Es wurden %1 Kontrollberichte gedruckt.").arg(printed));
}

void TF_BerAblage::btnDeleteClick()
{
    // Proposes the last day of the previous year: on 15 March 2024 that is 31 December 2023.
    TDateTime limit = DateValueFromDate(QDate(QDate::currentDate().year() - 1, 12, 31));
    // The dialog works on limit itself. When it returns false, neither the backup question nor the
    // deletion follows.
    if (!AskGrenzdatum(limit, x() + 542, y() + 376, NoDate,
            QStringLiteral("Kontrollberichte löschen bis einschließlich"), QString()))
        return;
    // Answering no skips only the backup; the deletion follows either way.
    if (AskYesNo(
            QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\nMöchten Sie "
                           "jetzt die Daten sichern?")))
        BackupDatabases(0,
            QStringLiteral("Autosicherung vor Berichtserstellung am ") + QStringLiteral(" ")
                + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    try {
        DeleteAblageBerichteBis(DateFromDateValue(limit));
    } catch (const std::exception&) {
        PassOnRefusal();
        ShowErrorBox(QStringLiteral("Beim Löschen der Berichte ist ein Fehler aufgetreten!"));
    }
    // Stands after the try block, so the grids are also reloaded when the deletion failed and its
    // error box was shown.
    refreshAll();
}

void ShowBerAblageForm()
{
    // Without the right, nothing else happens: no data module is requested and the database name
    // stays as it was.
    if (!CheckFunctionRight(kBerAblageFunction))
        return;
    RequireDataModule();
    const QString previous = ReportDatabaseName;
    ReportDatabaseName = kAblageDB;
    {
        // The inner block destroys the form before the previous name is put back, so the window's
        // destructor still runs with the archive set.
        TF_BerAblage form(FindMainForm());
        ExecBerichtBrowser(form);
    }
    ReportDatabaseName = previous;
}
