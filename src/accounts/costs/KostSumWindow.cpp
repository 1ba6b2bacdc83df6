/*
 * Provides the common window of the cost-sum views: period controls on top, a head grid with a
 * dependent detail grid below, and print buttons at the side. A spec sets names, indexes, link
 * fields and which grid lists objects. Mode, year and month are the shared state: a control
 * changes them, showState writes them back to all controls, and applyFilter narrows the head
 * table, which the detail table follows as its master. Derived windows supply the report and can
 * add buttons of their own.
 */
#include "accounts/costs/KostSumWindow.h"

#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/documents/KostSumFields.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>

namespace
{

QVector<DbGridColumn> KostSumColumns(bool perObject)
{
    // Both grids share the five amount columns and differ only in the leading number and name, so
    // one flag serves the head grid and its negation the detail grid.
    QVector<DbGridColumn> columns;
    if (perObject) {
        columns.append({QStringLiteral("K_ObjektNr"), QStringLiteral("Objekt-Nr"), 70});
        columns.append({QStringLiteral("ObjektName"), QStringLiteral("Objektbezeichnung"), 200});
    } else {
        columns.append({QStringLiteral("K_Kostart"), QStringLiteral("Kostenart"), 70});
        columns.append({QStringLiteral("KostartName"), QStringLiteral("Bezeichnung"), 200});
    }
    columns.append({QStringLiteral("K_Zugang"), QStringLiteral("Zugang"), 90});
    columns.append({QStringLiteral("K_Bestand"), QStringLiteral("Bestand"), 90});
    columns.append({QStringLiteral("Diff"), QStringLiteral("Kosten Periode"), 100});
    columns.append({QStringLiteral("K_Erloes"), QStringLiteral("Erlöse"), 90});
    columns.append({QStringLiteral("Saldo"), QStringLiteral("Saldo"), 90});
    return columns;
}

} // namespace

KostSumStepper::KostSumStepper(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(false);
    // As wide as the style draws both arrows at the present font; a fixed width left a blank box.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The stepper holds no value of its own. It only hands the step count on, and without a callback a
// click does nothing.
void KostSumStepper::stepBy(int steps)
{
    if (onStep)
        onStep(steps);
}

QAbstractSpinBox::StepEnabled KostSumStepper::stepEnabled() const
{
    // Both arrows stay active while the control is enabled, since there is no range here to stop
    // at. stepMonth rejects steps that leave the allowed years.
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

KostSumWindow::KostSumWindow(const KostSumWindowSpec& spec, QWidget* parent)
    : QDialog(parent)
    , spec_(spec)
    , head_(std::make_unique<Table>(kTuloDB, QStringLiteral("KostSumH.db")))
    , detail_(std::make_unique<Table>(kTuloDB, QStringLiteral("KostSumD.db")))
{
    setObjectName(QString::fromLatin1(spec.objectName));
    setWindowTitle(QString::fromUtf8(spec.caption));
    head_->setObjectName(QStringLiteral("TabKSH"));
    head_->setReadOnly(true);
    head_->setIndexName(QString::fromLatin1(spec.headIndex));
    AddKostSumFields(*head_);
    detail_->setObjectName(QStringLiteral("TabKSD"));
    detail_->setReadOnly(true);
    detail_->setIndexName(QString::fromLatin1(spec.detailIndex));
    detail_->setMasterFields(QString::fromLatin1(spec.detailMasterFields));
    // The detail table takes its rows from the head table's current row, so moving in the upper
    // grid changes the lower one.
    detail_->setMasterSource(head_.get());
    AddKostSumFields(*detail_);
    // Year and month must be set before showState, which copies them into the controls that
    // buildUi has just created.
    const QDate today = QDate::currentDate();
    jahr_ = today.year();
    monat_ = today.month();
    buildUi();
    showState();
}

// Left to Qt, grids and sources would be deleted as children in the base destructor, which runs
// after the members head_ and detail_ are destroyed. They would then outlive the tables they point
// to.
KostSumWindow::~KostSumWindow()
{
    // The grids and sources go before the tables they show.
    delete GridDetail;
    delete GridHead;
    delete detailSource_;
    delete headSource_;
    closeTables();
}

void KostSumWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const auto periodButton = [this, top](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    btnMonat = periodButton("btnMonat", "&Monat");
    btnJahr = periodButton("btnJahr", "&Jahr");
    btnGesamt = periodButton("btnGesamt", "&Gesamt");
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton* b : {btnMonat, btnJahr, btnGesamt})
        group->addButton(b);
    // clicked is used because it fires on user action only. The setChecked calls in showState
    // therefore don't lead back into setMode.
    connect(btnMonat, &QPushButton::clicked, this, [this] { setMode(KostSumMode::Monat); });
    connect(btnJahr, &QPushButton::clicked, this, [this] { setMode(KostSumMode::Jahr); });
    connect(btnGesamt, &QPushButton::clicked, this, [this] { setMode(KostSumMode::Gesamt); });

    ComboMonat = NewNamed<QComboBox>("ComboMonat", this);
    for (int m = 1; m <= 12; ++m)
        ComboMonat->addItem(MonthName(m));
    // Connected after the months are filled in, because adding the first item already changes the
    // current index. The index check skips -1, the value for no selection.
    connect(ComboMonat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_ && index >= 0)
            setYearMonth(jahr_, index + 1);
    });
    UpDownJahr = NewNamed<QSpinBox>("UpDownJahr", this);
    // Raising the minimum moves the value from 0 to 2000 and emits valueChanged. The connection
    // has to follow, or the window's year would be set to 2000 while it is being built.
    UpDownJahr->setRange(2000, 2100);
    UpDownJahr->setWrapping(false);
    // The year changes by its arrows only.
    if (auto* edit = UpDownJahr->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    connect(UpDownJahr, &QSpinBox::valueChanged, this, [this](int value) {
        if (!updating_)
            setYearMonth(value, monat_);
    });
    UpDownMonat = NewNamed<KostSumStepper>("UpDownMonat", this);
    UpDownMonat->onStep = [this](int steps) { stepMonth(steps); };
    top->addSpacing(12);
    top->addWidget(ComboMonat);
    top->addWidget(UpDownJahr);
    top->addWidget(UpDownMonat);
    top->addStretch(1);
    root->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    headSource_ = new DataSource(head_.get(), this);
    detailSource_ = new DataSource(detail_.get(), this);
    GridHead = new DbGrid(split);
    GridHead->setObjectName(QString::fromLatin1(spec_.headGridName));
    GridHead->setDataSource(headSource_);
    GridHead->setColumns(KostSumColumns(spec_.headPerObject));
    GridDetail = new DbGrid(split);
    GridDetail->setObjectName(QString::fromLatin1(spec_.detailGridName));
    GridDetail->setDataSource(detailSource_);
    // The detail grid lists the other dimension: objects below a cost type, or cost types below an
    // object.
    GridDetail->setColumns(KostSumColumns(!spec_.headPerObject));
    for (DbGrid* grid : {GridHead, GridDetail}) {
        grid->setReadOnly(true);
        grid->setRowSelect(true);
        grid->setAutoSort(false);
        split->addWidget(grid);
    }

    // Stays empty here. It sits above the print buttons and takes the commands of derived windows,
    // such as "&GMK verteilen".
    commands_ = new QVBoxLayout;
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnPrint = button("btnPrint", "Druck");
    btnPreview = button("btnPreview", "Vorsc&hau");
    btnClose = button("btnClose", "S&chließen");
    btnHelp = button("btnHelp", "&?Info?");
    connect(btnPrint, &QPushButton::clicked, this, [this] { printList(false); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { printList(true); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(
        btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("kostenkontrolle.html")); });
    auto* side = new QVBoxLayout;
    side->addLayout(commands_);
    side->addWidget(btnPrint);
    side->addWidget(btnPreview);
    side->addStretch(1);
    side->addWidget(btnHelp);
    side->addWidget(btnClose);
    auto* body = new QHBoxLayout;
    body->addWidget(split, 1);
    body->addLayout(side);
    root->addLayout(body, 1);
    resize(860, 560);
}

KostSumPeriod KostSumWindow::period() const
{
    // Year and month keep their values while a wider mode hides them, so going from 3/2026 to all
    // time and back to month shows 3/2026 again.
    return KostSumViewPeriod(mode_, jahr_, monat_);
}

void KostSumWindow::setMode(KostSumMode mode)
{
    mode_ = mode;
    showState();
    applyFilter();
}

void KostSumWindow::setYearMonth(int jahr, int monat)
{
    // The bounds match the range of the year control and the twelve combo entries, so showState
    // never gives a control a value it can't show.
    jahr_ = qBound(2000, jahr, 2100);
    monat_ = qBound(1, monat, 12);
    showState();
    applyFilter();
}

void KostSumWindow::stepMonth(int delta)
{
    int jahr = jahr_;
    int monat = monat_;
    StepKostSumMonth(jahr, monat, delta);
    // Checked before setYearMonth because clamping would land in the wrong month: one step on from
    // 12/2100 gives 1/2101, which would be cut to 1/2100.
    if (jahr < 2000 || jahr > 2100)
        return;
    setYearMonth(jahr, monat);
}

void KostSumWindow::showState()
{
    // Setting the combo and the year emits the same signals as a user's change. The flag keeps
    // their handlers from calling setYearMonth again and filtering once more.
    updating_ = true;
    // The order of the three calls doesn't matter: the exclusive group ignores unchecking its
    // checked button, and checking the new one releases the old.
    btnMonat->setChecked(mode_ == KostSumMode::Monat);
    btnJahr->setChecked(mode_ == KostSumMode::Jahr);
    btnGesamt->setChecked(mode_ == KostSumMode::Gesamt);
    ComboMonat->setCurrentIndex(monat_ - 1);
    UpDownJahr->setValue(jahr_);
    // The month controls work only in the month view, while the year also applies to the year
    // view.
    ComboMonat->setEnabled(mode_ == KostSumMode::Monat);
    UpDownMonat->setEnabled(mode_ == KostSumMode::Monat);
    UpDownJahr->setEnabled(mode_ != KostSumMode::Gesamt);
    updating_ = false;
}

void KostSumWindow::openTables()
{
    // The master is opened before the table that depends on it, and closeTables goes the other way
    // round.
    head_->open();
    detail_->open();
    applyFilter();
}

void KostSumWindow::closeTables()
{
    detail_->close();
    head_->close();
}

void KostSumWindow::applyFilter()
{
    // While the table is closed there is nothing to filter. openTables calls this again once both
    // tables are open.
    if (!head_->isActive())
        return;
    const QString keyField = QString::fromLatin1(spec_.headKeyField);
    const bool hadRow = !head_->isEmpty();
    // The key is read before the filter changes, since the current row may drop out of the new
    // period. Cost type 12 selected in March is thus looked up again in April.
    const QVariant key = hadRow ? RowValue::Value(*head_, keyField) : QVariant();
    const KostSumPeriod p = period();
    head_->setFilter(spec_.headPerObject ? KostSumObjectFilter(p) : KostSumKostartFilter(p));
    head_->setFiltered(true);
    // Gives the cursor a defined start, also when there was no row before and so no key to look
    // for.
    head_->first();
    if (hadRow)
        head_->locate(keyField, key);
}

void KostSumWindow::printList(bool preview)
{
    const int id = SelectPrintForm(spec_.formType, 0, x() + 100, y() + 140);
    // An id outside the window's form family ends the call without a report.
    if (!SameFormFamily(id, spec_.formType))
        return;
    // The report gets the head table's own filter, so it covers the period on screen, and the
    // period text is built from the same state.
    printReport(head_->filter(), KostSumPeriodText(period()), preview, PrintFormPath(id));
}
