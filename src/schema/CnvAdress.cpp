/*
 * Fills the address book from five source tables, one group after the other, in a dialog whose
 * grid shifts each group's numbers by an offset. The grid texts are the working data: the ranges
 * are read into them once before the dialog runs, every check recalculates from them, and the run
 * takes its offsets from there. A run starts only when all five rows show "OK", then works inside
 * one transaction that is committed after the last group. A set of address keys travels through
 * all groups, so an address met earlier, in the book or in a previous group, is not added again.
 * Contact persons are written right after their address, because they carry its new ID.
 */
#include "schema/CnvAdress.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "schema/CnvAdressMap.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

using RowValue::Str;

// The row number, counted from 1, is also the number of the group: it selects the role and, less
// one, the source column of the field map. Columns 1 and 2 hold the present range, 3 the offset, 4
// and 5 the shifted range, 6 the status.
constexpr int kGridRows = 5;
constexpr int kGridColumns = 6;

// Empties a table through an exclusive open, so no other workstation works on it meanwhile.
void emptyExclusively(Table* table)
{
    table->close();
    table->setExclusive(true);
    try {
        table->open();
        table->emptyTable();
    } catch (...) {
        table->close();
        table->setExclusive(false);
        throw;
    }
    table->close();
    table->setExclusive(false);
}

} // namespace

TF_CnvAdress::TF_CnvAdress(QWidget* parent)
    : RunGuardedDialog(parent)
{
    setObjectName(QStringLiteral("F_CnvAdress"));
    setWindowTitle(QStringLiteral("Adressendaten erzeugen"));
    resize(620, 543);

    auto* layout = new QVBoxLayout(this);
    auto* top = NewNamed<QFrame>("Panel1", this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    TheGrid = NewNamed<QTableWidget>("TheGrid", kGridRows, kGridColumns, top);
    TheGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TheGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    TheGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TheGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TheGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 1; r <= kGridRows; ++r) {
        for (int c = 1; c <= kGridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only the offsets are the user's to choose.
            item->setFlags(
                c == 3 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
            TheGrid->setItem(r - 1, c - 1, item);
        }
    }
    // Both scroll bars are off, so the height must hold the header, all five rows and the frame; a
    // lower grid would hide rows beyond reach.
    TheGrid->setFixedHeight(TheGrid->horizontalHeader()->sizeHint().height()
        + kGridRows * TheGrid->verticalHeader()->defaultSectionSize() + 2 * TheGrid->frameWidth());
    TheGrid->installEventFilter(this);
    // Item columns count from 0 here, so 2 is the offset column that the grid helpers call 3. The
    // recalculation writes cells itself, and the flag keeps those writes from starting another
    // one.
    connect(TheGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!recalculating_ && item->column() == 2)
            RecalcNumberGrid();
    });
    connect(TheGrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!recalculating_)
            NumberRangesOk();
    });
    topLayout->addWidget(TheGrid);
    layout->addWidget(top);

    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(
        QStringLiteral("Mit diesem Programmteil erzeugen Sie eine neue Adress-Datenbank.\n"
                       "Anschließend werden in Ihrem System erfasste Adressdaten (Kunden, Objekte,\n"
                       "Lieferanten, Mitarbeiter, Notdienste) in diese Datenbank übertragen. Sie\n"
                       "können jedem Datenbereich einen Nummern-Offset zuweisen, der zur vorhandenen\n"
                       "Nummer addiert oder davon subtrahiert wird, um die neue Nummer in der\n"
                       "Adressdatenbank zu erzeugen. Dies ist obligatorisch, wenn es bei den\n"
                       "vorhandenen Nummern Überscheidungen gibt (z. B. Kunden- und Lieferanten-\n"
                       "Nummer sind identisch). In diesem Falle müssen Sie einer der beiden Daten-\n"
                       "banken einen Offset zuweisen. Ob sich Überscheidungen ergeben, erkennen\n"
                       "Sie in der Spalte \"Status\". Die Datenumsetzung kann nur dann erfolgen,\n"
                       "wenn in allen Statusfeldern der Wert \"OK\" angezeigt wird.\n"
                       "\n"
                       "Denken Sie bitte daran, dass Sie alle in Ihrem System installierten Mandanten\n"
                       "anpassen.\n"
                       "\n"));
    layout->addWidget(Memo1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnStart = NewNamed<QPushButton>("btnStart", QStringLiteral("Starten"), this);
    btnStart->setDefault(true);
    connect(btnStart, &QPushButton::clicked, this, &TF_CnvAdress::btnStartClick);
    bottom->addWidget(btnStart);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("&Schließen"), this);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &TF_CnvAdress::reject);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    TabAAnsp = NewNamed<Table>("TabAAnsp", kTuloDB, QStringLiteral("AAnsp.DB"), this);
    TabAAnsp->setIndexName(QStringLiteral("I_Ref"));
    // The link makes the contact table a detail of the current address. Without a data module the
    // table stays unlinked, and the form can still be constructed.
    if (DataModule1) {
        TabAAnsp->setMasterSource(DataModule1->TabAdress);
        TabAAnsp->setMasterFields(QStringLiteral("A_ID"));
    }
    TabJour = NewNamed<Table>("TabJour", kTuloDB, QStringLiteral("AdrJour.db"), this);
    TabProto = NewNamed<Table>("TabProto", kTuloDB, QStringLiteral("AdrProto.DB"), this);
}

TF_CnvAdress::~TF_CnvAdress() = default;

// ---- Grid ----

QString TF_CnvAdress::GridText(int row, int column) const
{
    const QTableWidgetItem* item = TheGrid->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

void TF_CnvAdress::SetGridText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = TheGrid->item(row - 1, column - 1))
        item->setText(text);
}

// Reads a cell as a number; an empty cell or text that is no whole number counts as 0. A cleared
// offset therefore means no shift, and a row whose table could not be read takes part as 0 to 0.
qint64 TF_CnvAdress::GridInt(int row, int column) const
{
    bool ok = false;
    const qint64 value = GridText(row, column).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

void TF_CnvAdress::FillNumberRanges()
{
    QStringList rowTitles;
    for (int r = 1; r <= kGridRows; ++r)
        rowTitles << QString::fromUtf8(CnvAdressRoleOf(r).gridTitle);
    TheGrid->setVerticalHeaderLabels(rowTitles);
    TheGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Kleinste Nr"), QStringLiteral("Größte Nr"), QStringLiteral("Offset"),
            QStringLiteral("Kleinste Nr"), QStringLiteral("Größte Nr"), QStringLiteral("Status")});
    // Writing the offsets below raises the item signal for the offset column. The flag holds back
    // recalculation until all rows are filled, and one pass then follows for the complete grid.
    recalculating_ = true;
    for (int r = 1; r <= kGridRows; ++r) {
        const CnvAdressRoleInfo& role = CnvAdressRoleOf(r);
        const QString numberField = QLatin1String(role.prefix) + QStringLiteral("_Nr");
        try {
            Table table(kTuloDB, QString::fromLatin1(role.tableName));
            // With the number index active, the first record has the smallest number and the last
            // one the largest, so two reads give the range without a scan. In another order both
            // values would be arbitrary.
            table.setIndexName(QString::fromLatin1(role.numberIndex));
            table.open();
            int lo = 0;
            int hi = 0;
            // An empty table keeps 0 for both ends.
            if (!table.isEmpty()) {
                table.first();
                lo = FieldAsIntDef(&table, numberField, 0);
                table.last();
                hi = FieldAsIntDef(&table, numberField, 0);
            }
            SetGridText(r, 1, QString::number(lo));
            SetGridText(r, 2, QString::number(hi));
        } catch (const std::exception&) {
            // A table that cannot be read leaves its row empty: 0 to 0.
        }
        SetGridText(r, 3, QStringLiteral("0"));
    }
    recalculating_ = false;
    RecalcNumberGrid();
    // The grid cannot scroll: every column, "Status" above all, must fit the window.
    TheGrid->resizeColumnsToContents();
    int width = TheGrid->verticalHeader()->sizeHint().width() + 2 * TheGrid->frameWidth();
    for (int c = 0; c < TheGrid->columnCount(); ++c)
        width += TheGrid->columnWidth(c);
    TheGrid->setMinimumWidth(width);
}

// Works in two passes because a row's status depends on the shifted ranges of all rows, which must
// be complete before the first status is asked for. Example: a range of 1 to 500 with offset 10000
// becomes 10001 to 10500, and an offset of -1 makes it 0 to 499. The sums are 64-bit, so adding an
// offset to a table's int numbers does not wrap at the int limit.
void TF_CnvAdress::RecalcNumberGrid()
{
    recalculating_ = true;
    QList<QPair<qint64, qint64>> shifted;
    for (int r = 1; r <= kGridRows; ++r) {
        const qint64 offset = GridInt(r, 3);
        const qint64 lo = GridInt(r, 1) + offset;
        const qint64 hi = GridInt(r, 2) + offset;
        SetGridText(r, 4, QString::number(lo));
        SetGridText(r, 5, QString::number(hi));
        shifted << qMakePair(lo, hi);
    }
    for (int r = 1; r <= kGridRows; ++r)
        SetGridText(r, 6, CnvAdressRowStatus(shifted, r));
    recalculating_ = false;
}

// Recalculates before it looks, so the answer fits the offsets now in the grid and not an earlier
// status. The other callers ignore the result and use it just to refresh the display.
bool TF_CnvAdress::NumberRangesOk()
{
    RecalcNumberGrid();
    for (int r = 1; r <= kGridRows; ++r) {
        if (GridText(r, 6) != QLatin1String("OK"))
            return false;
    }
    return true;
}

// Leaving the grid refreshes the status column. The event is passed on in every case, so the
// grid's own focus handling still takes place.
bool TF_CnvAdress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheGrid && event->type() == QEvent::FocusOut)
        NumberRangesOk();
    return QDialog::eventFilter(watched, event);
}

// ---- Run ----

void TF_CnvAdress::addLine(const QString& line)
{
    Memo1->appendPlainText(line);
}

// The run lets events through between records, so the controls that could start a second run,
// close the window or change an offset are locked until it ends.
void TF_CnvAdress::setRunning(bool running)
{
    setRunGuard(running);
    btnStart->setEnabled(!running);
    btnClose->setEnabled(!running);
    TheGrid->setEnabled(!running);
}

void TF_CnvAdress::btnStartClick()
{
    if (isRunning())
        return;
    if (!NumberRangesOk()) {
        ShowErrorBox(QStringLiteral("Fehler in der Nummernzuteilung"));
        return;
    }
    Memo1->clear();
    QApplication::processEvents();
    addLine(QStringLiteral("Konvertiere Mandant ") + QString::number(MandantNr));
    addLine(RepeatChar(QLatin1Char('='), 47));

    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays false on both kinds of exception, so the closing lines report success only after the
    // conversion has returned normally, which means after its commit.
    bool done = false;
    try {
        ConvertAddresses();
        done = true;
    } catch (const EAbort&) {
        // A rule has shown why.
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
    QApplication::restoreOverrideCursor();
    setRunning(false);
    if (!done) {
        addLine(QStringLiteral("Abbruch: Das Adressbuch ist unverändert."));
        return;
    }
    addLine(RepeatChar(QLatin1Char('='), 47));
    addLine(QStringLiteral("Erstellung der Adressdatenbank beendet"));
    ShowNoticeBox(QStringLiteral("Erstellung der Adressdatenbank beendet"));
}

// Empties the contact persons and both further address tables together with the addresses, so no
// rows remain that belong to deleted ones. Only the address table is opened again here; the
// contact table is opened by the caller, and the other two stay closed.
void TF_CnvAdress::emptyAddressTables()
{
    Table* adress = RequireDataModule().TabAdress;
    for (Table* table : {adress, TabAAnsp, TabJour, TabProto})
        emptyExclusively(table);
    adress->open();
}

// Seeds the set with the addresses already in the book, so a repeated run without deletion adds
// just what is new. It reads through a table object of its own and leaves the cursor of the shared
// address table alone. The key parts must come in the same order as in the transfer, or equal
// addresses would get different keys.
void TF_CnvAdress::addExistingKeys(RunState& state)
{
    Table existing(kTuloDB, QStringLiteral("Adress.DB"));
    existing.open();
    const auto& fields = CnvAdressFields();
    for (existing.first(); !existing.eof(); existing.next()) {
        QStringList texts;
        for (int entry : CnvAdressKeyEntries())
            texts << Str(existing, QLatin1String(fields[entry].addressField));
        state.seenKeys.insert(CnvAdressKey(texts));
    }
}

void TF_CnvAdress::ConvertAddresses()
{
    RunState state;
    Table* adress = RequireDataModule().TabAdress;
    if (!adress->isActive())
        adress->open();
    // The question comes before the transaction, which holds the database's write lock.
    const bool hadAddresses = !adress->isEmpty();
    // Asked only when there is something to delete. With "no" the existing addresses stay and the
    // new ones are added beside them.
    const bool deleteExisting = hadAddresses && AskYesNo(QStringLiteral("Vorhandene Adressen löschen?"));

    // Declared before the transaction and therefore destroyed after it: the second cursor is
    // released on every way out, also by exception, once the transaction has ended. It also keeps
    // a later run from reading through a cursor left by this one.
    struct CloseContacts {
        TF_CnvAdress& form;
        ~CloseContacts() { form.contactSource_.reset(); }
    } closeContacts{*this};
    Transaction tx(Session::instance().database(kTuloDB));
    if (deleteExisting)
        emptyAddressTables();
    else if (hadAddresses)
        addExistingKeys(state);
    // Has to follow the emptying, which leaves this table closed.
    TabAAnsp->open();
    QApplication::processEvents();
    for (int r = 1; r <= kGridRows; ++r) {
        const CnvAdressRoleInfo& role = CnvAdressRoleOf(r);
        // Set before each group; the transfer adds it to every number of that group.
        state.offset = GridInt(r, 3);
        addLine(QString::fromUtf8(role.logLine));
        addLine(RepeatChar(QLatin1Char('-'), 31));
        TransferRoleAddresses(QString::fromLatin1(role.tableName), r, state);
        addLine(RepeatChar(QLatin1Char('-'), 31));
    }
    QApplication::processEvents();
    // The last step on purpose: an exception in any group skips it, and none of the groups is
    // kept.
    tx.commit();
}

// Copies one group. The first record with a given key wins, so with a customer and a supplier at
// the same address the earlier row of the grid supplies number, fields and contact persons, and
// the later record is skipped entirely. The same holds for duplicates within one table.
void TF_CnvAdress::TransferRoleAddresses(const QString& tableName, int row, RunState& state)
{
    const CnvAdressRoleInfo& role = CnvAdressRoleOf(row);
    const QString prefix = QLatin1String(role.prefix);
    Table* adress = RequireDataModule().TabAdress;

    Table source(kTuloDB, tableName);
    source.open();
    // Field pairs of the map for this role; a field either table lacks gives no value.
    QList<QPair<Field*, Field*>> pairs;
    for (const CnvAdressFieldMap& entry : CnvAdressFields()) {
        const char* from = entry.source[size_t(row - 1)];
        if (!from)
            continue;
        Field* target = adress->findField(QLatin1String(entry.addressField));
        Field* origin = source.findField(QLatin1String(from));
        if (target && origin)
            pairs << qMakePair(target, origin);
    }
    // A key part this group does not have is kept as a null entry instead of being left out, so
    // the remaining parts keep their places and keys stay comparable between groups.
    QList<Field*> keyFields;
    for (int entry : CnvAdressKeyEntries()) {
        const char* from = CnvAdressFields()[size_t(entry)].source[size_t(row - 1)];
        keyFields << (from ? source.findField(QLatin1String(from)) : nullptr);
    }

    int count = 0;
    for (source.first(); !source.eof(); source.next()) {
        QStringList texts;
        for (Field* f : std::as_const(keyFields))
            texts << (f && !f->isNull() ? f->asString() : QString());
        const QString key = CnvAdressKey(texts);
        if (state.seenKeys.contains(key))
            continue;
        state.seenKeys.insert(key);

        adress->append();
        // The ID is kept in a variable because the contact persons copied after the post refer to
        // it.
        const int id = NextFreeID(*adress, QStringLiteral("A_ID"));
        adress->fieldByName(QStringLiteral("A_ID"))->setAsInteger(id);
        // Number 17 with offset 10000 becomes 10017. A record without a number counts as 0 and
        // gets the bare offset.
        const qint64 number = FieldAsIntDef(&source, prefix + QStringLiteral("_Nr"), 0) + state.offset;
        adress->fieldByName(QStringLiteral("A_Nr"))->setAsLargeInt(number);
        // Mapped values are written after ID and number, so a map entry that named one of those
        // two fields would overwrite the value just set.
        for (const auto& [target, origin] : std::as_const(pairs))
            target->setValue(origin->value());
        adress->post();
        addLine(QStringLiteral("Ergänzt: ") + QString::number(number));

        // Runs after the post, when the address the contacts point to is already stored.
        if (role.contactPersons)
            CopyContactPersons(
                tableName, prefix, id, FieldAsIntDef(&source, prefix + QStringLiteral("_ID"), 0));
        // Only added addresses count here, so events are handled after the 100th, the 200th and so
        // on; skipped duplicates do not move the counter.
        if (++count % 100 == 0)
            QApplication::processEvents();
    }
    source.close();
    QApplication::processEvents();
}

// Turns up to four numbered contact fields of one source record into separate rows tied to the new
// address. The record is found by its ID through a second cursor, since a search on the transfer's
// own cursor would disturb its loop.
void TF_CnvAdress::CopyContactPersons(
    const QString& tableName, const QString& prefix, int adressId, int sourceId)
{
    // The cursor is kept from record to record and replaced when the group's table changes. If it
    // cannot be opened, the address stays without contacts and the run goes on; the next record
    // tries again.
    if (!contactSource_ || contactSource_->tableName().compare(tableName, Qt::CaseInsensitive) != 0) {
        contactSource_ = std::make_unique<Table>(kTuloDB, tableName);
        try {
            contactSource_->open();
        } catch (const std::exception&) {
            contactSource_.reset();
            return;
        }
    }
    Table& source = *contactSource_;
    if (!source.locate(prefix + QStringLiteral("_ID"), sourceId))
        return;
    for (int i = 1; i <= 4; ++i) {
        const QString digit = QString::number(i);
        const QString name = Str(source, prefix + QStringLiteral("_Ansprech") + digit);
        // The name decides: a blank one drops its department and phone as well. The loop goes on,
        // so with names in 1 and 3 both are copied despite the gap.
        if (name.trimmed().isEmpty())
            continue;
        TabAAnsp->append();
        TabAAnsp->fieldByName(QStringLiteral("AA_ID"))
            ->setAsInteger(NextFreeID(*TabAAnsp, QStringLiteral("AA_ID")));
        // The reference is the new address ID, not the ID of the source record used for the
        // search.
        TabAAnsp->fieldByName(QStringLiteral("AA_RefID"))->setAsInteger(adressId);
        TabAAnsp->fieldByName(QStringLiteral("AA_Ansprechname"))->setAsString(name);
        TabAAnsp->fieldByName(QStringLiteral("AA_AnsprechAbt"))
            ->setAsString(Str(source, prefix + QStringLiteral("_AnsprechAbt") + digit));
        TabAAnsp->fieldByName(QStringLiteral("AA_AnsprechTel"))
            ->setAsString(Str(source, prefix + QStringLiteral("_AnsprechTel") + digit));
        TabAAnsp->post();
    }
}

// ---- Entry points ----

void ShowCnvAdressForm()
{
    if (CountMasterRecords(RequireDataModule()) == 0)
        return;
    AutoRefreshGuard refresh;
    TF_CnvAdress form;
    PlaceBelowMainForm(&form, 200, 100, -420);
    form.resize(form.width(), 543);
    // Must come before the dialog is shown: the constructor leaves the cells without text, and
    // ranges, titles and minimum width are set here.
    form.FillNumberRanges();
    form.exec();
}

void StartCnvAdressFromMenu()
{
    Table* adress = RequireDataModule().TabAdress;
    if (!adress->isActive())
        adress->open();
    // This question only concerns going on at all. Whether the existing addresses are deleted is
    // asked separately when the run starts.
    if (!adress->isEmpty()
        && !AskYesNo(QStringLiteral("Es existieren bereits Adresseneinträge!\rTrotzdem fortfahren?")))
        return;
    ShowCnvAdressForm();
}
