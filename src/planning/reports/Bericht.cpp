/*
 * Runs the control-report window: it creates reports, marks them, and prints, deletes or archives
 * the marked ones. The five print and removal buttons share sbtnPrintClick, which counts the
 * marks, asks once and then combines printing with removeMarked according to the button's tag.
 * Marks live in the working database, not in the window, so the marking, printing and removal
 * functions find their heads there, and the grids must be refreshed after each change. Long runs
 * report through callbacks to showState, and their errors are held until the hourglass and the
 * state panel are gone. The rights read in applyRights decide which buttons show and whether the
 * control text can be edited.
 */
#include "planning/reports/Bericht.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DsTools.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "planning/reports/BerText.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtCreate.h"
#include "planning/reports/BerichtMarkPanel.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtPrint.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "shell/texts/DbRtfDlg.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>

namespace
{

const QString kBerichtIni = QStringLiteral("VRPlan02.ini");
const QString kBerichtSection = QStringLiteral("Bericht");
const QString kBerichtBackupQuestion
    = QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung "
                     "vornehmen!\nMöchten Sie jetzt die Daten sichern?");

QString BerichtTodayText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

bool BerichtCompanyFlag(const char* field)
{
    return FieldAsBoolDef(RequireDataModule().TabFirmen, QString::fromLatin1(field), false);
}

const BerichtColumn kBerichtLineColumns[] = {{"B_TaetigNr", "T.-Nr", 50}, {"B_ZusatzText", "Tätigkeit", 220},
    {"B_WieOft", "Ausf.", 45}, {"B_TourDatum", "Datum", 80}};

const BerichtBrowserKind kBerichtKind{kTuloDB, "F_Bericht", "Kontrollberichte", "TabBerKopf", "TabBerSatz",
    true, false, "berichte.html", kBerichtLineColumns, false};

// Shows the hourglass for its lifetime.
class BerichtWaitCursor
{
public:
    BerichtWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BerichtWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack; a copy would restore twice for one set and take away a
    // cursor that an outer holder had pushed.
    BerichtWaitCursor(const BerichtWaitCursor&) = delete;
    BerichtWaitCursor& operator=(const BerichtWaitCursor&) = delete;
};

} // namespace

TF_Bericht::TF_Bericht(QWidget* parent)
    : BerichtBrowser(kBerichtKind, parent)
{
    addButtons({{&btnCreateBer, "btnCreateBer", "Er&zeugen"}, {&btnSelect, "btnSelect", "W&ählen"},
        {&sbtnPrint, "sbtnPrint", "Dr&uck"}, {&sbtnDelete, "sbtnDelete", "&Löschen"},
        {&sbtnPrintDel, "sbtnPrintDel", "Druck+L."}, {&sbtnAblage, "sbtnAblage", "Abla&ge"},
        {&sbtnPrintAbl, "sbtnPrintAbl", "Druck+A."}, {&btnEdTexte, "btnEdTexte", "&Zusatztext"},
        {&btnInfo, "btnInfo", "&?Info?"}, {&btnPost, "btnPost", "Überneh&men"},
        {&btnCancel, "btnCancel", "&Abbrechen"}, {&btnClose, "btnClose", "S&chließen"}});
    btnPost->setShortcut(QKeySequence(Qt::Key_F10));
    btnCancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    connect(btnCreateBer, &QPushButton::clicked, this, &TF_Bericht::btnCreateBerClick);
    // The position in this array is the tag, so its order must match the verbs and the switch in
    // sbtnPrintClick: sbtnAblage at index 3 means "auslagern" there.
    const QPushButton* printButtons[] = {sbtnPrint, sbtnDelete, sbtnPrintDel, sbtnAblage, sbtnPrintAbl};
    for (int tag = 0; tag < 5; ++tag)
        connect(printButtons[tag], &QPushButton::clicked, this, [this, tag] { sbtnPrintClick(tag); });
    connect(btnEdTexte, &QPushButton::clicked, this, &TF_Bericht::btnEdTexteClick);
    connect(
        btnPost, &QPushButton::clicked, this, [this] { RunDbAction([this] { lines_->checkBrowseMode(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { RunDbAction([this] { lines_->cancel(); }); });
    buildGrids();

    auto* textPanel = NewNamed<QFrame>("PanelKontrollText", this);
    textPanel->setFrameShape(QFrame::StyledPanel);
    LabelKontrollText = NewNamed<QLabel>("LabelKontrollText", QStringLiteral("Kontrolltext"), textPanel);
    LabelKontrollText->setCursor(Qt::PointingHandCursor);
    DBREKontrollText = NewNamed<DbRichEdit>("DBREKontrollText", textPanel);
    DBREKontrollText->bind(lineSource_, QStringLiteral("B_KontrollText"));
    DBREKontrollText->setDataReadOnly(true);
    textPanel->installEventFilter(this);
    LabelKontrollText->installEventFilter(this);
    // The read-only text takes the clicks on most of the panel; they edit it as well.
    DBREKontrollText->viewport()->installEventFilter(this);
    auto* textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(4, 4, 4, 4);
    textLayout->addWidget(LabelKontrollText);
    textLayout->addWidget(DBREKontrollText, 1);

    auto* right = NewNamed<QSplitter>("SplitterRight", Qt::Vertical, this);
    right->addWidget(GridBerkopf);
    right->addWidget(GridBerSatz);
    right->addWidget(textPanel);
    auto* split = NewNamed<QSplitter>("SplitterMain", Qt::Horizontal, this);
    split->addWidget(GridObjekt);
    split->addWidget(right);
    split->setSizes({400, 540});
    // A wider window widens the reports.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);

    QWidget* mainArea = buildMarkArea(split);
    auto* markMenu = new QMenu(PanelMark->DBGridMark);
    const auto addMark = [&](const char* name, const char* text, auto&& run) {
        QAction* a = markMenu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
    };
    addMark("AlleAus", "Alle aus", [this] { markAll(false); });
    addMark("AlleEin", "Alle ein", [this] { markAll(true); });
    addMark("SummarischEin", "summarisch ein", [this] { markByModus(1); });
    addMark("GezaehltEin", "gezählt ein", [this] { markByModus(2); });
    addMark("KomplettEin", "komplett ein", [this] { markByModus(3); });
    addMark("WaehlenVonBis", "wählen von-bis", [this] { markRange(); });
    // Choosing an entry closes the menu by itself, so this one has nothing to do.
    addMark("Abbruch", "Abbruch", [] {});
    PanelMark->DBGridMark->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        PanelMark->DBGridMark, &QWidget::customContextMenuRequested, this, [this, markMenu](const QPoint& p) {
            // For a scroll area Qt gives the position in viewport coordinates, so the viewport has
            // to map it to the screen.
            markMenu->exec(PanelMark->DBGridMark->viewport()->mapToGlobal(p));
        });

    PanelState = NewNamed<QFrame>("PanelState", this);
    PanelState->setFrameShape(QFrame::Panel);
    LabelState = NewNamed<QLabel>("LabelState", PanelState);
    LabelCounter = NewNamed<QLabel>("LabelCounter", PanelState);
    auto* stateLayout = new QHBoxLayout(PanelState);
    stateLayout->addWidget(LabelState, 1);
    stateLayout->addWidget(LabelCounter);
    PanelState->hide();

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnCreateBer, btnSelect, sbtnPrint, sbtnDelete, sbtnPrintDel, sbtnAblage,
             sbtnPrintAbl, btnEdTexte, btnInfo})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnClose);
    auto* searchBar = new QHBoxLayout;
    searchBar->addWidget(searchLabel_);
    searchBar->addWidget(EditSearch);
    searchBar->addWidget(Navigator);
    searchBar->addStretch(1);
    searchBar->addWidget(btnPost);
    searchBar->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(searchBar);
    layout->addWidget(mainArea, 1);
    layout->addWidget(PanelState);

    connectGridFocus();
    restWhileMarking({btnEdTexte, btnCreateBer});

    setTabOrder(EditSearch, GridObjekt);
    setTabOrder(GridObjekt, GridBerkopf);
    setTabOrder(GridBerkopf, GridBerSatz);
    setMinimumSize(780, 520);
    resize(960, 640);
    PlaceBelowMainForm(this, 0, 0);
    // The stored column widths and splitter sizes replace the defaults set above, so restore()
    // runs only after the widgets are set up and each property is registered. closeEvent saves the
    // same set.
    place_ = std::make_unique<FormPlacement>(kBerichtIni, kBerichtSection);
    for (QWidget* w : {static_cast<QWidget*>(GridObjekt), static_cast<QWidget*>(GridBerkopf),
             static_cast<QWidget*>(GridBerSatz)})
        place_->storeProperty(w, QStringLiteral("Columns"));
    place_->storeProperty(split, QStringLiteral("Sizes"));
    place_->storeProperty(right, QStringLiteral("Sizes"));
    place_->restore();
    applyRights();
}

TF_Bericht::~TF_Bericht() = default;

void TF_Bericht::openTables()
{
    BerichtBrowser::openTables();
    PanelMark->openTable();
}

// A combined button needs both of its rights, while "Wählen" needs just one of the three. With
// print and export but no delete right, "Druck", "Ablage", "Druck+A." and "Wählen" show, and
// "Löschen" and "Druck+L." stay hidden. canChange_ is kept because the control text is opened by a
// click on its panel, where no hidden button could prevent it.
void TF_Bericht::applyRights()
{
    const bool create = CanCreate(kBerichtFunction);
    const bool print = CanPrint(kBerichtFunction);
    const bool del = CanDelete(kBerichtFunction);
    const bool exp = CanExport(kBerichtFunction);
    canChange_ = CanChange(kBerichtFunction);
    btnCreateBer->setVisible(create);
    sbtnPrint->setVisible(print);
    sbtnDelete->setVisible(del);
    sbtnAblage->setVisible(exp);
    sbtnPrintDel->setVisible(print && del);
    sbtnPrintAbl->setVisible(print && exp);
    btnSelect->setVisible(del || print || exp);
    btnEdTexte->setVisible(canChange_);
    btnPost->setVisible(canChange_);
    btnCancel->setVisible(canChange_);
}

void TF_Bericht::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    WriteSyslog(QStringLiteral("Berichte IN"));
    focusObjects();
    // A spontaneous show comes from the window system, for instance after minimizing; the columns
    // are fitted only when the program itself shows the window.
    if (!event->spontaneous())
        if (auto* split = findChild<QSplitter*>(QStringLiteral("SplitterMain")))
            fitReportColumns(*split);
}

void TF_Bericht::closeEvent(QCloseEvent* event)
{
    setMarkMode(false);
    place_->save();
    BerichtBrowser::closeEvent(event);
}

bool TF_Bericht::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the text panel edits the control text.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == LabelKontrollText || watched == DBREKontrollText->parent()
            || watched == DBREKontrollText->viewport())) {
        EditKontrollText();
        // The press ends here, so the read-only text does not also place a cursor or start a
        // selection.
        return true;
    }
    return BerichtBrowser::eventFilter(watched, event);
}

// The runs block the event loop, so the panel is painted by handling events here. User input is
// held back meanwhile, otherwise a click could start a second run inside the first. The counter is
// padded to five places: 42 becomes three blanks and "42".
void TF_Bericht::showState(const QString& text, int counter)
{
    LabelState->setText(text);
    LabelCounter->setText(QStringLiteral("%1").arg(counter, 5));
    PanelState->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Bericht::hideState()
{
    PanelState->hide();
}

void TF_Bericht::btnCreateBerClick()
{
    if (!AskCreateBerichte())
        return;
    WriteSyslog(QStringLiteral("Berichte:Create"));
    btnCreateBer->setEnabled(false);
    int count = 0;
    bool failed = false;
    QString error;
    {
        BerichtWaitCursor wait;
        showState(QStringLiteral("Datenübernahme"), 0);
        try {
            // The backup is offered before anything is written, and inside the try block, so an
            // exception from it skips the creation.
            OfferAutoBackup(BerichtCompanyFlag("F_AutoSichernKontroll"), kBerichtBackupQuestion,
                QStringLiteral("Autosicherung vor Berichtserstellung am ") + QStringLiteral(" ")
                    + BerichtTodayText());
            BerichtCreateProgress progress;
            // The count is kept outside the run because an exception loses the return value: if
            // the run fails after reporting 120, the notice below still names 120 before the error
            // is shown.
            progress.counted = [&](int n) {
                count = n;
                showState(QStringLiteral("Datenübernahme"), n);
            };
            progress.removingEmpty = [&] { showState(QStringLiteral("Leersätze löschen"), count); };
            count = CreateBerichteRun(RequireDataModule(), progress);
        } catch (const std::exception& e) {
            failed = true;
            error = ExceptionText(e);
        }
        hideState();
    }
    refreshAll();
    // Each activity is taken with its line or not at all: what was taken stands.
    ShowNoticeBox(QStringLiteral("Es wurden %1 Datensätze in die Berichtsdatei übernommen.").arg(count));
    if (failed) {
        ShowErrorBox(error);
    } else {
        // The fixed dates are rolled on only after a run without error. They have their own try
        // block, as the reports already exist and a failure here concerns only this step.
        try {
            AppHooks().planning.RollFixTermine();
        } catch (const std::exception& e) {
            ShowErrorBox(ExceptionText(e));
        }
    }
    btnCreateBer->setEnabled(true);
}

void TF_Bericht::sbtnPrintClick(int tag)
{
    static const char* const verbs[]
        = {"drucken", "löschen", "drucken und löschen", "auslagern", "drucken und auslagern"};
    if (tag < 0 || tag > 4)
        return;
    // Mark mode is on while the question is open and is left again on each path, including a
    // failed count and a "no".
    setMarkMode(true);
    int n = 0;
    if (!RunDbAction([&n] { n = CountSelectedBerKopf(kTuloDB); })) {
        setMarkMode(false);
        return;
    }
    bool yes = false;
    if (n > 0)
        yes = AskYesNo(QStringLiteral("Es sind %1 Berichte markiert").arg(n)
            + QStringLiteral("\nMöchten Sie diese Kontrollberichte wirklich") + QStringLiteral(" ")
            + QString::fromUtf8(verbs[tag]));
    else
        ShowNoticeBox(QStringLiteral("Es sind keine Sätze markiert!"));
    setMarkMode(false);
    if (!yes)
        return;
    // Held until the method returns, so it spans printing, removal and their message boxes, but
    // not the question before.
    AutoRefreshGuard noRefresh;
    const auto print = [this](bool clearMarks) {
        int printed = 0;
        {
            BerichtWaitCursor wait;
            RunDbAction([&] { printed = PrintMarkedBerichte(kTuloDB, clearMarks); });
        }
        refreshAll();
        ShowNoticeBox(QStringLiteral("Es wurden %1 Berichte gedruckt.").arg(printed));
    };
    switch (tag) {
    case 0:
        print(true);
        break;
    case 1:
        removeMarked(false);
        break;
    case 2:
        // The marks must survive the printing here, because RemoveMarkedBerichte looks up its
        // heads by them; had they been cleared, it would find nothing to remove. Only plain
        // printing clears them.
        print(false);
        removeMarked(false);
        break;
    case 3:
        removeMarked(true);
        break;
    case 4:
        print(false);
        removeMarked(true);
        break;
    default:
        break;
    }
}

// Deletes or archives the marked heads and reports the lines from the last callback value, which
// also holds after an error. Deletion commits head by head: with heads of 10, 5 and 8 lines and an
// error at the third, 15 lines are gone and 15 are reported. Archiving is one move: if it fails
// before the archive has committed, the callback is called with 0, and the notice says 0.
void TF_Bericht::removeMarked(bool toArchive)
{
    const QString word = toArchive ? QStringLiteral("Auslagerung") : QStringLiteral("Löschung");
    int lines = 0;
    QString error;
    {
        BerichtWaitCursor wait;
        try {
            OfferAutoBackup(BerichtCompanyFlag("F_AutoSichernAblage"), kBerichtBackupQuestion,
                QStringLiteral("Autosicherung vor %1 am ").arg(word) + QStringLiteral(" ")
                    + BerichtTodayText());
            showState(word, 0);
            RemoveMarkedBerichte(toArchive, [&](int n) {
                lines = n;
                showState(word, n);
            });
        } catch (const std::exception& e) {
            error = ExceptionText(e);
        }
        hideState();
    }
    // Refreshed after an error too, since heads deleted before it are already gone.
    refreshAll();
    ShowNoticeBox(QStringLiteral("Es wurden %1 Berichtssätze").arg(lines)
        + (toArchive ? QStringLiteral(" in die Datenablage überstellt.") : QStringLiteral(" gelöscht.")));
    if (!error.isEmpty())
        ShowErrorBox(error);
}

void TF_Bericht::btnEdTexteClick()
{
    ShowBerTextForm();
}

void TF_Bericht::EditKontrollText()
{
    // Reached by a click on the panel as well, so the right is checked here; without a current
    // line there is no text to edit.
    if (!canChange_ || !lines_->isActive() || lines_->isEmpty())
        return;
    RunDbAction([this] { EditDbRichText(this, DBREKontrollText, nullptr); });
}

void TF_Bericht::markAll(bool marked)
{
    RunDbAction([marked] { SetAllBerichtMarks(kTuloDB, marked); });
    // The marks were changed through the database and not through the panel's own table, so the
    // panel has to read them again. The same holds for the other marking commands.
    PanelMark->refresh();
}

void TF_Bericht::markByModus(int modus)
{
    RunDbAction([modus] { MarkBerichteByModus(kTuloDB, modus); });
    PanelMark->refresh();
}

// Proposes a range from the earliest print date to 365 days before the latest, so that the reports
// of the last year stay unmarked by default. Print dates from 15.03.2020 to 10.06.2024 give
// 15.03.2020 to 11.06.2023. If all dates lie within a year, the end is raised to the first date
// and the range is that single day; without any print date it is today.
void TF_Bericht::markRange()
{
    QDate first;
    QDate last;
    RunDbAction([&] {
        // A separate cursor covers the heads of all objects and leaves the position in the
        // window's grids alone.
        Table heads(kTuloDB, kBerKopf);
        heads.open();
        for (heads.first(); !heads.eof(); heads.next()) {
            const QDate d = RowValue::Date(heads, "B_DruckDatum");
            if (!d.isValid())
                continue;
            if (!first.isValid() || d < first)
                first = d;
            if (!last.isValid() || d > last)
                last = d;
        }
    });
    if (!first.isValid())
        first = last = QDate::currentDate();
    QDate end = last.addDays(-365);
    if (end < first)
        end = first;
    TDateTime from = DateValueFromDate(first);
    TDateTime to = DateValueFromDate(end);
    // The dialog changes both dates in place; when it returns false, no mark is touched.
    if (!EnterDateRange(from, to, x() + 100, y() + 140, QStringLiteral("Berichtssätze markieren")))
        return;
    RunDbAction([&] { MarkBerichteInRange(kTuloDB, DateFromDateValue(from), DateFromDateValue(to)); });
    PanelMark->refresh();
}

void ShowBerichtForm()
{
    if (!CheckFunctionRight(kBerichtFunction))
        return;
    // The form lives on the stack and is destroyed when ExecBerichtBrowser returns.
    TF_Bericht form(FindMainForm());
    ExecBerichtBrowser(form);
}
