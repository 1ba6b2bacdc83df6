// The parts the document lists share around their commands: side buttons with their rights, the
// confirmation of a bulk command, the editor's preconditions, marks, colours and tables.
#include "accounts/docframe/DocumentListWindow.h"
#include "core/base/Common.h"
#include "core/base/Hook.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QToolButton>

namespace
{

// ListRight::None needs no right and gives true.
bool HasListRight(ListRight right, TRightFunction fn)
{
    switch (right) {
    case ListRight::Print:
        return CanPrint(fn);
    case ListRight::Delete:
        return CanDelete(fn);
    case ListRight::Export:
        return CanExport(fn);
    case ListRight::Change:
        return CanChange(fn);
    case ListRight::Create:
        return CanCreate(fn);
    case ListRight::None:
        break;
    }
    return true;
}

} // namespace

// Qt stacks override cursors, so these objects may be nested. The destructor takes back exactly
// one level, also when an exception leaves the scope.
ListWaitCursor::ListWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ListWaitCursor::~ListWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

// Closes in reverse order of opening. Each close has its own try, so one failure neither keeps the
// remaining tables open nor lets an exception out of the destructor.
OpenedListTables::~OpenedListTables()
{
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        try {
            (*it)->close();
        } catch (const std::exception&) {
            // Closing errors are of no consequence here.
        }
    }
}

// A null or already active table counts as success but is not recorded, so a table someone else
// opened stays open when this object goes. On failure the user sees a box with reportedName, or
// the table's own name when that is empty, and the caller gets false.
bool OpenedListTables::open(Table* table, const QString& reportedName)
{
    if (!table || table->isActive())
        return true;
    const QString name = reportedName.isEmpty() ? table->tableName() : reportedName;
    try {
        table->setDatabaseName(kTuloDB);
        table->open();
        opened_ << table;
        return true;
    } catch (const std::exception& e) {
        ShowOpenFailure(e, name);
        return false;
    }
}

// The line type table is opened just for grids that have the PosartText column. A failed open is
// reported by OpenedListTables and does not stop the caller.
void OpenLineLookups(OpenedListTables& tables, const DbGrid* grid)
{
    if (DataModule1 && grid && grid->columnIndexOfField(QStringLiteral("PosartText")) >= 0)
        tables.open(DataModule1->TabPosArt);
}

// Turns exceptions into a result, so a caller printing several documents can decide whether to go
// on. Handlers are tried in order, so the one for an unassigned hook has to stand before the
// general one; it yields NoForm instead of Failed.
PrintResult PrintOne(const std::function<void()>& print)
{
    try {
        print();
        return PrintResult::Printed;
    } catch (const UnassignedHookError& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return PrintResult::NoForm;
    } catch (const std::exception& e) {
        ShowErrorBox(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!\r") + ExceptionText(e));
        return PrintResult::Failed;
    }
}

// Reads by row number instead of from the current row, as needed for colouring grid rows. An
// unknown field gives an invalid QVariant. The cast is there because the field list is searched
// for a non-const pointer; the field is not changed.
QVariant ValueAtRow(const Table& table, int row, const QString& field)
{
    const Field* f = table.findField(field);
    return f ? table.valueAt(row, int(table.fields().indexOf(const_cast<Field*>(f)))) : QVariant();
}

// The returned function keeps its own copy of the field name, so it may outlive the caller's
// string. A missing or null value reaches color as 0.
std::function<QColor(const Table&, int)> ColorByField(const QString& field, QColor (*color)(int value))
{
    return [field, color](const Table& t, int row) { return color(ValueAtRow(t, row, field).toInt()); };
}

// Opens its own table on each call, so no shared cursor is moved; fetch a value once instead of
// calling this in a loop. It reads the first row and returns an invalid QVariant when there is
// none.
QVariant CompanyValue(const char* field)
{
    Table company(kTuloDB, QStringLiteral("Firmen"));
    company.open();
    company.first();
    return company.isEmpty() ? QVariant() : RowValue::Value(company, field);
}

// Setting a non-empty question also switches on the check in mayMark, which lets every row pass
// while the question is empty. The marking button then shows for users with just the change right,
// too.
void DocumentListSpec::setBooked(const QString& question, QColor (*rowColor)(int buchung))
{
    bookedQuestion = question;
    markingButton = MarkingButton::BulkOrChangeRights;
    headerRowColor = ColorByField(QStringLiteral("R_Buchung"), rowColor);
}

DocumentListSpec MakeDocumentListSpec(const DocumentListNames& names, DataSource* headers, DataSource* lines)
{
    DocumentListSpec s;
    s.objectName = QString::fromUtf8(names.objectName);
    s.caption = QString::fromUtf8(names.caption);
    s.function = names.function;
    s.helpPage = QString::fromUtf8(names.helpPage);
    s.placementFile = QString::fromUtf8(names.placementFile);
    s.placementSection = QString::fromUtf8(names.placementSection);
    s.headerGridName = QString::fromUtf8(names.headerGridName);
    s.lineGridName = QString::fromUtf8(names.lineGridName);
    s.headerSource = headers;
    s.lineSource = lines;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QString::fromUtf8(names.defaultSortField);
    return s;
}

// The sources are given as members of TDataModule1, so a list can name them before the data module
// exists. They are looked up at the time of the call and are null without a data module.
DocumentListSpec MakeDocumentListSpec(
    const DocumentListNames& names, DataSource* TDataModule1::*headers, DataSource* TDataModule1::*lines)
{
    return MakeDocumentListSpec(
        names, DataModule1 ? DataModule1->*headers : nullptr, DataModule1 ? DataModule1->*lines : nullptr);
}

QVector<DbGridColumn> GridColumns(std::initializer_list<ColumnText> columns)
{
    QVector<DbGridColumn> out;
    for (const ColumnText& c : columns)
        out.append({QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width});
    return out;
}

// Gives nine columns, or ten when delivered adds the delivered quantity after the unit. PosartText
// is the column OpenLineLookups looks for, so lists using these columns need that call.
QVector<DbGridColumn> DocumentLineColumns(bool delivered, const QString& numberTitle)
{
    QVector<DbGridColumn> columns{{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 60},
        {QStringLiteral("S_SrcNr"), numberTitle, 80}, {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60}};
    if (delivered)
        columns.append({QStringLiteral("S_MengeGeliefert"), QStringLiteral("Geliefert"), 60});
    columns.append({{QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    return columns;
}

// ---- Side buttons ----

QPushButton* DocumentListWindow::addSideButton(
    const char* name, const QString& caption, ListRight right, const std::function<void()>& click)
{
    auto* b = new QPushButton(caption, SidePanel);
    b->setObjectName(QString::fromLatin1(name));
    sideLayout_->addWidget(b);
    // Only buttons that need a right are recorded. applyButtonRights sets the visibility of
    // recorded buttons, so one with ListRight::None keeps whatever its list gives it.
    if (right != ListRight::None)
        rightButtons_.append({b, right});
    if (click)
        connect(b, &QPushButton::clicked, this, click);
    return b;
}

QPushButton* DocumentListWindow::addSideButton(
    const char* name, const QString& caption, const std::function<void()>& click)
{
    return addSideButton(name, caption, ListRight::None, click);
}

// Whether the button is enabled is decided once, here, so the hook must be set before the window
// is built. The export right separately decides whether it is visible.
QPushButton* DocumentListWindow::addArchiveButton(
    const char* name, const QString& caption, const std::function<void()>& click)
{
    QPushButton* b = addSideButton(name, caption, ListRight::Export, click);
    b->setEnabled(AppHooks().accounts.StartAuslagerung.isSet());
    return b;
}

// The enabled state is taken from the hook at creation, and the click checks the hook again before
// calling it. With resetsReportSource the report source goes back to the documents after the hook
// returns, so later printing does not use a source set meanwhile.
QPushButton* DocumentListWindow::addRgvButton(const char* name, bool withToolTip, bool resetsReportSource)
{
    QPushButton* b = addSideButton(name, QStringLiteral("RGV"));
    if (withToolTip)
        b->setToolTip(QStringLiteral("Rechnungsvorlagen einblenden"));
    b->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    connect(b, &QPushButton::clicked, this, [resetsReportSource] {
        if (!AppHooks().accounts.ShowRgvListForm.isSet())
            return;
        AppHooks().accounts.ShowRgvListForm();
        if (resetsReportSource)
            ReportSourceKind = ReportSourceDocuments;
    });
    return b;
}

// Enabled by the same report entry that printHeaderList tests before it prints.
QPushButton* DocumentListWindow::addListButton(const char* name, const std::function<void()>& click)
{
    QPushButton* b = addSideButton(name, QStringLiteral("&Liste"), click);
    b->setProperty("tag", 1);
    b->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
    return b;
}

// Works on visibility alone; disabled buttons stay disabled. It needs the side buttons to have
// been added already, since later ones are not in rightButtons_ yet.
void DocumentListWindow::applyButtonRights()
{
    const TRightFunction fn = spec_.function;
    for (const auto& [button, right] : rightButtons_)
        button->setVisible(HasListRight(right, fn));
    using Marking = DocumentListSpec::MarkingButton;
    // The marking button shows when at least one bulk command is permitted: a user who may export
    // but not print or delete still sees it. With ListDecides it is left untouched.
    if (spec_.markingButton != Marking::ListDecides)
        sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn)
            || (spec_.markingButton == Marking::BulkOrChangeRights && CanChange(fn)));
}

void DocumentListWindow::printHeaderList(bool preview)
{
    if (!ReportEntries().PrintFaktList01Report.isSet())
        return;
    printHeaderList(preview, spec_.listFormType, spec_.listTitle, kTuloDB);
}

// addTextsPage puts two memos in a row, so the order decides which pair is on top: the general
// texts, or with IndividualFirst the individual ones.
QWidget* DocumentListWindow::addDocumentTextsPage(TextsOrder order)
{
    const TextMemo kopf{
        "MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true};
    const TextMemo fuss{"MemoFussText", "R_FussText", "Nachspanntext allgemein", true};
    const TextMemo vorspann{"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false};
    const TextMemo nachspann{"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false};
    if (order == TextsOrder::IndividualFirst)
        return addTextsPage({vorspann, nachspann, kopf, fuss});
    return addTextsPage({kopf, fuss, vorspann, nachspann});
}

// ---- Bulk commands and the editor ----

int DocumentListWindow::confirmMarked(const QString& question)
{
    // The count is taken before marking mode ends and is put into the question. Marking mode ends
    // whatever the answer, and 0 means do nothing, be it for want of marks or because the user
    // declined.
    const int marked = beginBulk();
    const bool go = marked > 0 && AskYesNo(question.arg(marked));
    setMarkingMode(false);
    return go ? marked : 0;
}

// Pending edits are posted last, so the editor starts from stored rows; if posting fails, the
// result is false and the editor must not open.
bool DocumentListWindow::readyForEditor()
{
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return false;
    }
    setMarkingMode(false);
    return postPending();
}

bool DocumentListWindow::readyForChangeInEditor()
{
    if (!CanChange(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return false;
    }
    setMarkingMode(false);
    return readyForEditor();
}

// Lines come before headers. An exception in the first step skips the second, and RunDbAction's
// result tells the caller whether to go on.
bool DocumentListWindow::postPending()
{
    return RunDbAction([this] {
        lines()->checkBrowseMode();
        headers()->checkBrowseMode();
    });
}

bool DocumentListWindow::mayMark()
{
    return spec_.bookedQuestion.isEmpty() || mayTouchBooked();
}

// The Fibu bit is tested first: a row carrying it is refused without a question, even if it is
// booked as well. A row that is just booked needs a yes to bookedQuestion. Without a current row
// the flags count as 0 and the answer is true.
bool DocumentListWindow::mayTouchBooked()
{
    Table* h = headers();
    const int buchung = h && h->isActive() && !h->isEmpty() ? RowValue::Int(*h, "R_Buchung") : 0;
    if (buchung & BuchungFibu) {
        ShowErrorBox(QStringLiteral("Diese Rechnung wurde bereits an die Fibu übergeben!\rEine "
                                    "Änderung/Löschung ist nicht mehr möglich.\rVerwenden Sie zum Ausdrucken "
                                    "den \"Drucken\"-Schalter."));
        return false;
    }
    return !(buchung & BuchungGebucht) || AskYesNo(spec_.bookedQuestion);
}

// Works on the table's current row and posts at once, so the caller must have positioned the table
// on the document.
void DocumentListWindow::setMark(Table& table, bool on)
{
    table.edit();
    table.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(on);
    table.post();
}

// Count and mark change in one post, so a printed document cannot be stored as counted but still
// marked: R_Drucke 2 with the mark set becomes 3 without it.
void DocumentListWindow::countPrintAndUnmark(Table& table)
{
    table.edit();
    RowValue::SetInt(table, "R_Drucke", RowValue::Int(table, "R_Drucke") + 1);
    RowValue::Set(table, "R_Selected", false);
    table.post();
}

// The keys are fetched once before the loop, and each row is found again by key, so a step may
// move the cursor. A key that is no longer found is skipped. With keys 5, 7 and 9, where 7 is gone
// and the steps for 5 and 9 return Counted, the result is 2. Stop ends the loop but keeps what was
// counted before.
int DocumentListWindow::forEachMarked(const std::function<MarkedStep(Table& headers)>& step)
{
    Table* h = headers();
    int counted = 0;
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key))
            continue;
        const MarkedStep done = step(*h);
        if (done == MarkedStep::Stop)
            break;
        if (done == MarkedStep::Counted)
            ++counted;
    }
    return counted;
}

// 0 stands for no variant and is refused before the family is compared.
bool DocumentListWindow::isFormVariant(int variant) const
{
    return variant > 0 && SameFormFamily(variant, spec_.formType);
}

// A stored number from another form family is treated like none, so chooseVariant asks instead of
// printing with a layout that does not belong to this kind of document. Needs a current header
// row.
int DocumentListWindow::ownVariant() const
{
    const int stored = RowValue::Int(*headers(), "R_PrintFormNo");
    return isFormVariant(stored) ? stored : 0;
}

// A fitting variant stored in the document wins and nothing is asked; otherwise the user chooses,
// starting from the R_PrintFormNo field.
int DocumentListWindow::chooseVariant(QWidget* at)
{
    if (const int own = ownVariant())
        return own;
    return SelectPrintFormNo(
        at, headers()->fieldByName(QStringLiteral("R_PrintFormNo")), spec_.formType, true);
}

void DocumentListWindow::previewCurrent(
    QWidget* at, const std::function<void(Table& headers, const QString& layout)>& print)
{
    if (!previewable())
        return;
    // Pending line edits are settled first, so the preview reads stored lines. The variant is
    // tested again after the choice, so a result of 0 or one from another family prints nothing.
    RunDbAction([&] {
        lines()->checkBrowseMode();
        const int variant = chooseVariant(at);
        if (isFormVariant(variant))
            print(*headers(), PrintFormPath(variant));
    });
}

bool DocumentListWindow::previewable() const
{
    Table* h = headers();
    return !markingMode_ && h && h->isActive() && !h->isEmpty();
}

// The column is kept per list kind for as long as the program runs, so a reopened window finds its
// last one; -1 means none stored yet. Use the returned reference at once, since the first call for
// another list inserts into the hash and may move its entries.
int& DocumentListWindow::storedSortColumn()
{
    static QHash<QString, int> columns;
    if (!columns.contains(spec_.objectName))
        columns.insert(spec_.objectName, -1);
    return columns[spec_.objectName];
}
