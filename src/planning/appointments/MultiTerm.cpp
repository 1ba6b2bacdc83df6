/*
 * Lets the user mark days in a twelve-month grid and objects in a list, and turns both selections
 * into copies of the current appointment. The two selections are kept differently: day marks exist
 * only as cell text in the calendar and go with the dialog, while object marks are written at once
 * to O_Selected in the object table and remain after a cancel. OK collects both and passes them,
 * with the data module's appointment table, to the free function CreateSelectedTermine. The dialog
 * runs modally over the appointment editor, which reloads its table afterwards.
 */
#include "planning/appointments/MultiTerm.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "planning/appointments/TermEdit.h"
#include "planning/appointments/TerminRules.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/MonthGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace
{

// A month row has 31 day cells whatever the month's length; cells for which MultiTermDate gives no
// valid date cannot be marked.
constexpr int kDayColumns = 31;
constexpr int kMonthRows = 12;
// The mark is both what the user sees and the stored state: painting, toggling and MarkedDates all
// compare the cell text with it.
const QString kMark = QStringLiteral("*");

} // namespace

// The objects with their selection mark, in number order, on a cursor of the
// window's own.
struct MultiTermObjects {
    // The table must stay declared before the source that points to it, so that it is built first
    // and destroyed last.
    Table table{kTuloDB, QStringLiteral("Objekte.DB")};
    DataSource source{&table};
};

TF_MultiTerm::TF_MultiTerm(int objektNr, const QDate& date, QWidget* parent)
    : QDialog(parent)
    , SourceObjekt(objektNr)
    , SourceDate(date)
{
    setObjectName(QStringLiteral("F_MultiTerm"));
    setWindowTitle(QStringLiteral("Mehrfachtermine erzeugen"));
    resize(980, 560);
    auto* objects = new MultiTermObjects();
    objects->table.setIndexName(QStringLiteral("O_INr"));
    objects->table.open();
    objects_.reset(objects);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    GridObjekte = NewNamed<DbGrid>("GridObjekte", this);
    GridObjekte->setDataSource(&objects->source);
    GridObjekte->setColumns({{QStringLiteral("O_Nr"), QStringLiteral("Obj-Nr"), 60},
        {QStringLiteral("O_Match"), QStringLiteral("Bezeichnung"), 200},
        {QStringLiteral("O_Selected"), QStringLiteral("Wahl"), 40}});
    GridObjekte->setReadOnly(true);
    GridObjekte->setAutoSort(false);
    GridObjekte->setMinimumWidth(340);
    top->addWidget(GridObjekte);

    GridKalender = NewNamed<MonthGrid>("GridKalender", this);
    // The extra column and row hold the headings, so a column number equals the day and row 1 is
    // the appointment's month.
    GridKalender->setGridSize(kDayColumns + 1, kMonthRows + 1);
    GridKalender->setColumnWidth0(80);
    GridKalender->setDefaultColumnWidth(16);
    for (int day = 1; day <= kDayColumns; ++day)
        GridKalender->setCellText(day, 0, QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    const QLocale german(QLocale::German);
    for (int row = 1; row <= kMonthRows; ++row) {
        // The rows run on across the year's end: for a date in November, row 1 reads "November"
        // and row 3, two months on, "Januar".
        const QDate month = QDate(date.year(), date.month(), 1).addMonths(row - 1);
        GridKalender->setCellText(0, row, german.monthName(month.month()));
    }
    // The appointment's own day starts out marked and counts as a selected day unless the user
    // double-clicks it off.
    if (date.isValid())
        GridKalender->setCellText(date.day(), 1, kMark);
    // The colour follows from the cell text at painting time, so changing the text is all
    // ToggleDay has to do.
    GridKalender->cellStyle = [this](int col, int row, MonthGridCellStyle& style) {
        if (col == 0 || row == 0)
            return;
        style.bold = true;
        style.pointSize = 14;
        if (GridKalender->cellText(col, row) == kMark)
            style.background = QColor(Qt::yellow);
    };
    connect(GridKalender, &MonthGrid::cellDoubleClicked, this, &TF_MultiTerm::ToggleDay);
    top->addWidget(GridKalender, 1);
    outer->addLayout(top, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = NewNamed<QPushButton>("btnOK", QStringLiteral("&OK"), this);
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("&Abbrechen"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // The dialog closes only if the copying went through; after a failure it stays open with its
    // marks intact.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (RunDbAction([this] { CreateSelectedTermine(); }))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    PopupObjekte = CreateNamedMenu(this, "PopupObjekte");
    AlleJa1 = AddNamedAction(PopupObjekte, "AlleJa1", QStringLiteral("Alle auf Ja"));
    AlleNein1 = AddNamedAction(PopupObjekte, "AlleNein1", QStringLiteral("Alle auf Nein"));
    connect(AlleJa1, &QAction::triggered, this, [this] { SetAllSelected(true); });
    connect(AlleNein1, &QAction::triggered, this, [this] { SetAllSelected(false); });
    GridObjekte->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridObjekte, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { PopupObjekte->popup(GridObjekte->viewport()->mapToGlobal(p)); });
    connect(GridObjekte, &DbGrid::dblClick, this, &TF_MultiTerm::ToggleObjekt);
    GridObjekte->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) {
        if (m & (Qt::ControlModifier | Qt::AltModifier))
            return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            key = 0;
            SetObjektSelected(!RowValue::Bool(objects_->table, "O_Selected"), true);
        } else if (key == Qt::Key_J || key == Qt::Key_N) {
            // The answer has to be read before key is cleared, because key is a reference and J
            // and N differ only in its value.
            const bool on = key == Qt::Key_J;
            key = 0;
            SetObjektSelected(on, true);
        }
    };
    setTabOrder(GridObjekte, GridKalender);
    setTabOrder(GridKalender, btnOK);
    setTabOrder(btnOK, btnCancel);
}

TF_MultiTerm::~TF_MultiTerm() = default;

// Walking the months outside and the days inside gives ascending dates without sorting.
QList<QDate> TF_MultiTerm::MarkedDates() const
{
    QList<QDate> dates;
    for (int row = 1; row <= kMonthRows; ++row) {
        for (int day = 1; day <= kDayColumns; ++day) {
            if (GridKalender->cellText(day, row) != kMark)
                continue;
            const QDate d = MultiTermDate(SourceDate, row, day);
            if (d.isValid())
                dates.append(d);
        }
    }
    return dates;
}

// The grid passes the column first, but MultiTermDate takes the row, that is the month, before the
// day. Double clicks on the headings have no effect.
void TF_MultiTerm::ToggleDay(int col, int row)
{
    if (col < 1 || row < 1 || !MultiTermDate(SourceDate, row, col).isValid())
        return;
    GridKalender->setCellText(col, row, GridKalender->cellText(col, row) == kMark ? QString() : kMark);
}

void TF_MultiTerm::ToggleObjekt()
{
    SetObjektSelected(!RowValue::Bool(objects_->table, "O_Selected"), false);
}

// Stores the mark of the current object immediately. With moveOn the cursor goes to the next
// object and from the last back to the first, so the whole list can be worked through by keyboard.
void TF_MultiTerm::SetObjektSelected(bool selected, bool moveOn)
{
    Table& t = objects_->table;
    if (t.isEmpty())
        return;
    RunDbAction([&] {
        t.edit();
        RowValue::Set(t, "O_Selected", selected);
        t.post();
        if (moveOn) {
            t.next();
            if (t.eof())
                t.first();
        }
    });
}

// The bulk change bypasses this window's cursor, so the table is reloaded and put back on the
// object number read beforehand.
void TF_MultiTerm::SetAllSelected(bool selected)
{
    Table& t = objects_->table;
    const int keep = RowValue::Int(t, "O_Nr");
    RunDbAction([&] {
        SetFieldAllRecords(
            kTuloDB, QStringLiteral("Objekte.DB"), QStringLiteral("O_Selected"), QString(), selected);
        t.refresh();
        t.locate(QStringLiteral("O_Nr"), keep);
    });
}

// The leading :: is required, since this member hides the free function of the same name.
int TF_MultiTerm::CreateSelectedTermine()
{
    return ::CreateSelectedTermine(*DataModule1->TabTermObj, MarkedDates(), SelectedObjekte());
}

void ShowMultiTermForm(int objektNr, const QDate& date)
{
    TF_MultiTerm form(objektNr, date, QApplication::activeWindow());
    // The dialog lines up with the left edge of the appointment editor if that window exists;
    // otherwise its position is left alone.
    if (const QWidget* editor = F_TermEdit.data())
        WindowFrame::placeFrame(form, QPoint(WindowFrame::frameTopLeft(*editor).x(), 170));
    form.exec();
}
