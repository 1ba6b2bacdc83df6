/*
 * Shows a billing calendar as a two-year day grid and a period list and lets the user change it
 * with the mouse. Both grids are only views: the handlers change plan_ and then repaint from it.
 * Presses, moves and releases reach the handlers through the event filter on the day grid's
 * viewport, where a left press that selects or creates a period starts a drag and the release ends
 * it. EditRechnungstermine loads the plan, redraws, runs the dialog and writes the rows after OK,
 * so Cancel leaves the table untouched.
 */
#include "accounts/billing/DefRg.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <array>
#include <cstdlib>

namespace
{

constexpr int kDefRgListRows = 120;
constexpr int kDefRgRowHeight = 19;
constexpr int kDefRgMonthWidth = 90;
constexpr int kDefRgDayWidth = 24;
// The list shows its title row and this many periods at least.
constexpr int kDefRgLeastListRows = 4;

// Windows colour values 0x00BBGGRR of periods 1..12, repeated.
constexpr std::array<unsigned, 12> kDefRgPeriodColors = {0xFFFFE9, 0xD9FFD9, 0xFFD9D9, 0xC9FFFF, 0xFFEEE9,
    0xC9EEC9, 0xEEC9C9, 0xC9EEEE, 0xFFDDC9, 0xCCCCA9, 0xDDB9B9, 0xC9DDDD};

// Red is the lowest byte, the reverse of the usual RRGGBB: 0xFFFFE9 has red 0xE9 and green and
// blue 0xFF, a pale cyan.
QColor DefRgWinColor(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString DefRgDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

const char* const kDefRgMonths[12] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
    "September", "Oktober", "November", "Dezember"};

// Each cell gets its item here, because item(row, column) returns null for a cell without one and
// the painting code uses the result unchecked.
void SetupDefRgGrid(QTableWidget* grid, int columns, int rows)
{
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kDefRgRowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid->setItem(r, c, new QTableWidgetItem);
}

} // namespace

TF_DefRg::TF_DefRg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DefRg"));
    setWindowTitle(QStringLiteral("Rechnungstermine festlegen"));

    GridDays = NewNamed<QTableWidget>("GridDays", this);
    SetupDefRgGrid(GridDays, kRgGridColumns, kRgGridRows);
    GridDays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridDays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridDays->setSelectionMode(QAbstractItemView::NoSelection);
    // A style can set a minimum section wider than 24 pixels; it is lowered before the widths are
    // set, or the day columns might not fit the fixed size below.
    GridDays->horizontalHeader()->setMinimumSectionSize(kDefRgDayWidth);
    GridDays->setTextElideMode(Qt::ElideNone);
    GridDays->setColumnWidth(0, kDefRgMonthWidth);
    for (int c = 1; c < kRgGridColumns; ++c)
        GridDays->setColumnWidth(c, kDefRgDayWidth);
    // The title column and 31 day columns of 24 pixels make 834, plus 4 for the frame: with the
    // scroll bars off, the whole grid has to fit.
    GridDays->setFixedSize(kDefRgMonthWidth + 31 * kDefRgDayWidth + 4, kRgGridRows * kDefRgRowHeight + 4);
    // Mouse events of a table arrive at its viewport, not at the table itself, so the filter sits
    // there.
    GridDays->viewport()->installEventFilter(this);
    GridDays->setMouseTracking(false);

    GridList = NewNamed<QTableWidget>("GridList", this);
    SetupDefRgGrid(GridList, 5, kDefRgListRows);
    GridList->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridList->setSelectionMode(QAbstractItemView::SingleSelection);
    GridList->setColumnWidth(0, 40);
    for (int c = 1; c < 5; ++c)
        GridList->setColumnWidth(c, 90);
    const char* titles[5] = {"Nr", "Beginn", "Ende", "Rechnungsdatum", "Erstelldatum"};
    for (int c = 0; c < 5; ++c) {
        GridList->item(0, c)->setText(QString::fromUtf8(titles[c]));
        // A title is read whole ("Rechnungsdatum").
        const int title = GridList->fontMetrics().horizontalAdvance(GridList->item(0, c)->text()) + 12;
        GridList->setColumnWidth(c, qMax(GridList->columnWidth(c), title));
    }
    // A click on the title row or on an empty row passes a number that plan_.select() refuses, so
    // nothing changes.
    connect(GridList, &QTableWidget::cellClicked, this, [this](int row, int) { ListRowClicked(row); });

    LabelHelp = NewNamed<QLabel>("LabelHelp", this);
    LabelHelp->setText(QStringLiteral(
        "Definition selektieren             :  Linke Maustaste oder Tabellenzeile anclicken\r\n\r\nNeue "
        "Definition                      : Leeres Feld anclicken\r\n\r\nZeitraum markieren                : "
        "Linke Maustaste halten und ziehen\r\n\r\nRechnungsdatum markieren  : Shift+rechte "
        "Maustaste\r\nErstelldatum markieren           : rechte Maustaste \r\n "));

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnClearAll = button("btnClearAll", QStringLiteral("Alles löschen"));
    btnDelete = button("btnDelete", QStringLiteral("Definition löschen"));
    btnRedraw = button("btnRedraw", QStringLiteral("Neuzeichnen"));
    btnOk = button("btnOk", QStringLiteral("OK"));
    btnCancel = button("btnCancel", QStringLiteral("Abbrechen"));
    connect(btnClearAll, &QPushButton::clicked, this, &TF_DefRg::btnClearAllClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_DefRg::btnDeleteClick);
    connect(btnRedraw, &QPushButton::clicked, this, &TF_DefRg::RedrawGrids);
    connect(btnOk, &QPushButton::clicked, this, &TF_DefRg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The help text wraps beside the days; the list stands under them with all its columns, so
    // that the window fits a screen 1024 pixels wide below the main window's buttons.
    LabelHelp->setWordWrap(true);
    // Its least height is not what one word per line would take: the days beside it are taller.
    LabelHelp->setMinimumSize(
        LabelHelp->fontMetrics().averageCharWidth() * 20, LabelHelp->fontMetrics().height());
    auto* top = new QHBoxLayout;
    top->addWidget(GridDays, 0, Qt::AlignTop);
    top->addWidget(LabelHelp, 1, Qt::AlignTop);

    int listWidth = GridList->frameWidth() * 2 + GridList->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < GridList->columnCount(); ++c)
        listWidth += GridList->columnWidth(c);
    GridList->setFixedWidth(listWidth);
    GridList->setMinimumHeight(GridList->frameWidth() * 2 + (kDefRgLeastListRows + 1) * kDefRgRowHeight);
    auto* edits = new QHBoxLayout;
    for (QPushButton* b : {btnClearAll, btnDelete, btnRedraw})
        edits->addWidget(b);
    edits->addStretch(1);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(btnOk);
    closing->addWidget(btnCancel);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(edits);
    buttons->addStretch(1);
    buttons->addLayout(closing);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GridList);
    bottom->addLayout(buttons, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom, 1);
    // As wide as the help text in its lines and high enough for a year of periods, where the
    // screen has the room.
    const QMargins margins = layout->contentsMargins();
    const int wide = margins.left() + GridDays->width() + top->spacing()
        + LabelHelp->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), 0, LabelHelp->text()).width()
        + margins.right();
    resize(qMin(wide, GridRoomOnScreen(*this) + margins.left() + margins.right()),
        minimumSizeHint().height() + 7 * kDefRgRowHeight);
    // Comes after the default size above, which would otherwise overwrite the restored one.
    FormPlacement(QStringLiteral("VRPlan01.ini"), QStringLiteral("RgTermin")).restoreWindow(*this);
    RedrawGrids();
}

// accept() and reject() both end here, so the placement is saved on OK, Cancel and Escape alike.
void TF_DefRg::done(int result)
{
    FormPlacement(QStringLiteral("VRPlan01.ini"), QStringLiteral("RgTermin")).saveWindow(*this);
    QDialog::done(result);
}

// Sets colour, font and text afresh from plan_, so nothing of an earlier state stays on the cell.
// The number on the cell decides which period it shows, and the bill date is asked before the
// creation date: a new period, with its four dates on one day, shows R.
void TF_DefRg::paintDayCell(int column, int row)
{
    QTableWidgetItem* item = GridDays->item(row, column);
    QFont font = item->font();
    font.setBold(true);
    font.setPointSize(8);
    item->setForeground(QColor(Qt::black));
    item->setText(QString());
    if (row == 0 || column == 0) {
        item->setBackground(palette().color(QPalette::Button));
        if (row == 0 && column > 0)
            item->setText(QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0')));
        else if (row > 0)
            item->setText(QString::fromUtf8(kDefRgMonths[(row - 1) % 12]));
        item->setFont(font);
        return;
    }
    const QDate date = plan_.cellDate(column, row);
    const int nr = plan_.numberAt(column, row);
    if (!date.isValid()) {
        item->setBackground(DefRgWinColor(15658734));
    } else if (nr == 0) {
        item->setBackground(QColor(Qt::white));
    } else {
        // The colours repeat after twelve periods: number 13 gives (13 - 1) % 12 = 0, the colour
        // of period 1. The selected period is yellow whatever its number.
        item->setBackground(nr == plan_.selected()
                ? QColor(Qt::yellow)
                : DefRgWinColor(kDefRgPeriodColors[std::size_t((nr - 1) % 12)]));
        const RgPeriod* p = plan_.period(nr);
        if (p && p->billDate == date) {
            font.setPointSize(10);
            item->setForeground(QColor(Qt::red));
            item->setText(QStringLiteral("R"));
        } else if (p && p->createDate == date) {
            font.setPointSize(10);
            item->setForeground(QColor(Qt::blue));
            item->setText(QStringLiteral("E"));
        } else {
            item->setText(QStringLiteral("%1").arg(nr, 2));
        }
    }
    item->setFont(font);
}

// List row and period number are the same. A number without a period gives empty texts, which
// clears what a deleted period left in the row.
void TF_DefRg::writeListRow(int index)
{
    if (index < 1)
        return;
    if (index >= GridList->rowCount()) {
        // The 120th period gets a row of its own below the fixed list.
        const int old = GridList->rowCount();
        GridList->setRowCount(index + 1);
        for (int r = old; r <= index; ++r)
            for (int c = 0; c < 5; ++c)
                GridList->setItem(r, c, new QTableWidgetItem);
    }
    const RgPeriod* p = plan_.period(index);
    const QString texts[5] = {p ? QString::number(p->nr) : QString(),
        p ? DefRgDateText(p->rangeStart) : QString(), p ? DefRgDateText(p->rangeEnd) : QString(),
        p ? DefRgDateText(p->billDate) : QString(), p ? DefRgDateText(p->createDate) : QString()};
    for (int c = 0; c < 5; ++c)
        GridList->item(index, c)->setText(texts[c]);
}

void TF_DefRg::RedrawGrids()
{
    for (int r = 0; r < kRgGridRows; ++r)
        for (int c = 0; c < kRgGridColumns; ++c)
            paintDayCell(c, r);
    for (int i = 1; i < GridList->rowCount(); ++i)
        writeListRow(i);
    // In the fresh list the loop above ends at row 119; with 120 periods this call makes row 120
    // and fills it. From then on the loop reaches that row too, so it is cleared after a deletion.
    if (plan_.count() >= GridList->rowCount())
        writeListRow(plan_.count());
}

void TF_DefRg::showSelectedRow()
{
    const int row = plan_.selected();
    if (row < 1)
        return;
    GridList->selectRow(row);
    // rowAt(0) is the topmost visible row. With row 20 on top, rows 20 to 30 stay where they are
    // and row 31 is scrolled to the top.
    const int top = GridList->rowAt(0);
    if (row < top || row > top + 10)
        GridList->scrollToItem(GridList->item(row, 0), QAbstractItemView::PositionAtTop);
}

void TF_DefRg::DayMouseDown(
    int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos)
{
    downPos_ = pos;
    // Title cells, days beyond the month and a press outside the cells (row or column -1) have no
    // date and end here.
    if (!plan_.cellDate(column, row).isValid())
        return;
    if (button == Qt::RightButton) {
        if (plan_.setDateAt(column, row, modifiers.testFlag(Qt::ShiftModifier)))
            RedrawGrids();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const int nr = plan_.numberAt(column, row);
    // An empty cell makes a new period, a numbered one selects its period. A refusal, such as a
    // full plan, starts no drag.
    if (nr == 0 ? plan_.newPeriodAt(column, row) : plan_.select(nr)) {
        RedrawGrids();
        showSelectedRow();
        dragging_ = true;
    }
}

void TF_DefRg::DayMouseMove(int column, int row, const QPoint& pos)
{
    if (!dragging_)
        return;
    // A click with a slightly moving hand must not change the range: positions within 2 pixels of
    // the press in both directions are ignored.
    if (std::abs(pos.x() - downPos_.x()) < 3 && std::abs(pos.y() - downPos_.y()) < 3)
        return;
    // dragTo() neither sorts nor renumbers, so the list row of the selected period is enough here,
    // and the title row and column need no repaint.
    if (plan_.dragTo(column, row)) {
        writeListRow(plan_.selected());
        for (int r = 1; r < kRgGridRows; ++r)
            for (int c = 1; c < kRgGridColumns; ++c)
                paintDayCell(c, r);
    }
}

void TF_DefRg::DayMouseUp()
{
    dragging_ = false;
}

void TF_DefRg::ListRowClicked(int row)
{
    if (plan_.select(row)) {
        RedrawGrids();
        showSelectedRow();
    }
}

void TF_DefRg::btnClearAllClick()
{
    if (!AskYesNo(QStringLiteral("Gesamte Tabelle löschen?")))
        return;
    plan_.clear();
    GridList->clearSelection();
    RedrawGrids();
}

// deleteSelected() leaves the selection on a neighbour where there is one, so repeated clicks
// remove one period after the other. With none left, the list's own selection is cleared to match.
void TF_DefRg::btnDeleteClick()
{
    if (plan_.selected() < 1)
        return;
    plan_.deleteSelected();
    RedrawGrids();
    if (plan_.selected() > 0)
        showSelectedRow();
    else
        GridList->clearSelection();
}

// A gap keeps the dialog open. A plan without periods has no gap, so OK then stores an empty
// calendar.
void TF_DefRg::btnOkClick()
{
    const QString gap = plan_.checkComplete();
    if (!gap.isEmpty()) {
        ShowNoticeBox(gap);
        return;
    }
    accept();
}

// Takes press, move and release away from the table and hands them to the day handlers with the
// cell under the mouse. Returning true keeps the table from acting on them too; other events,
// painting among them, go the normal way.
bool TF_DefRg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GridDays->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos = me->position().toPoint();
            // Outside the cells this is -1; the plan refuses such a cell, so dragging beyond the
            // grid leaves the range as it was last.
            const int row = GridDays->rowAt(pos.y());
            const int column = GridDays->columnAt(pos.x());
            if (event->type() == QEvent::MouseButtonPress)
                DayMouseDown(column, row, me->button(), me->modifiers(), pos);
            else if (event->type() == QEvent::MouseMove)
                DayMouseMove(column, row, pos);
            else
                DayMouseUp();
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditRechnungstermine(int calendarNr, const QString& comment)
{
    TF_DefRg form(FindMainForm());
    form.setWindowTitle(form.windowTitle() + QStringLiteral("  [") + comment + QStringLiteral("]"));
    // A calendar of more than 120 rows is turned away before the dialog opens: saving replaces the
    // stored rows by those of the plan, so editing just a part would lose the rest.
    if (!form.plan().load(LoadBillingCalendar(calendarNr))) {
        ShowNoticeBox(QStringLiteral("Der Rechnungskalender hat mehr als %1 Termine und kann hier nicht "
                                     "bearbeitet werden.")
                          .arg(kRgMaxPeriods));
        return false;
    }
    // The constructor painted the empty plan, so the loaded periods have to be drawn now.
    form.RedrawGrids();
    if (form.exec() != QDialog::Accepted)
        return false;
    return RunDbAction([&] { StoreRgIntervalPlan(form.plan(), calendarNr); });
}
