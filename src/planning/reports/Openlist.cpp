/*
 * A dialog that lists open activities and completes the selected ones at once. Row r of the grid
 * stands for rows_[r], so both are refilled together in openList(), which runs on every window
 * activation and after a completion run. The constructor loads nothing; the first activation does.
 * The current row drives the text pane, the selected rows drive the run, and Memo1 collects one
 * result line per completed activity.
 */
#include "planning/reports/Openlist.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/Kalender.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace
{

QString OpenlistText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TF_Openlist::TF_Openlist(QWidget* parent)
    : QDialog(parent)
    , date_(QDate::currentDate())
{
    setObjectName(QStringLiteral("F_Openlist"));
    setWindowTitle(QStringLiteral("Soforterledigung offener Tätigkeiten"));

    // Six columns: the labels, the widths below and the cells array in openList() must keep the
    // same order and number.
    GridSelect = NewNamed<QTableWidget>("GridSelect", 0, 6, this);
    GridSelect->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Tour-Nr."), QStringLiteral("Bezeichnung"),
            QStringLiteral("Obj-Nr."), QStringLiteral("Objektbezeichnung"), QStringLiteral("Tätigkeit")});
    GridSelect->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the user pick several rows, also with gaps, for one run.
    GridSelect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSelect->verticalHeader()->hide();
    GridSelect->verticalHeader()->setDefaultSectionSize(GridSelect->fontMetrics().height() + 6);
    GridSelect->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {80, 60, 180, 60, 220, 60};
    for (int c = 0; c < 6; ++c)
        GridSelect->setColumnWidth(c, widths[c]);
    connect(GridSelect, &QTableWidget::currentCellChanged, this, [this] { showTourText(); });

    DBRichEdit1 = NewNamed<RichTextEdit>("DBRichEdit1", this);
    DBRichEdit1->setReadOnly(true);

    cbDate = NewNamed<QCheckBox>("cbDate", QStringLiteral("Erledigungsdatum setzen auf den "), this);
    EditDate = NewNamed<QLineEdit>("EditDate", this);
    EditDate->setReadOnly(true);
    EditDate->setFixedWidth(90);
    // The field is read-only, so a double click is caught in eventFilter() to open the calendar.
    EditDate->installEventFilter(this);
    UpDownUp = NewNamed<QToolButton>("UpDownDate", this);
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = NewNamed<QToolButton>("UpDownDateDown", this);
    UpDownDown->setArrowType(Qt::DownArrow);
    connect(cbDate, &QCheckBox::toggled, this, [this](bool on) {
        EditDate->setEnabled(on);
        UpDownUp->setEnabled(on);
        UpDownDown->setEnabled(on);
    });
    // The arrows step by one day and cross month ends: from 31.01. up gives 01.02.
    connect(UpDownUp, &QToolButton::clicked, this, [this] { setCompletionDate(date_.addDays(1)); });
    connect(UpDownDown, &QToolButton::clicked, this, [this] { setCompletionDate(date_.addDays(-1)); });

    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);

    btnErledigen = NewNamed<QPushButton>("btnErledigen", QStringLiteral("Erledigen"), this);
    // Return triggers the completion; the close button gives up its auto-default so that it does
    // not take over this role.
    btnErledigen->setDefault(true);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), this);
    btnClose->setAutoDefault(false);
    connect(btnErledigen, &QPushButton::clicked, this, &TF_Openlist::btnErledigenClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(cbDate);
    dateRow->addWidget(EditDate);
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(UpDownUp);
    upDown->addWidget(UpDownDown);
    dateRow->addLayout(upDown);
    dateRow->addStretch(1);
    dateRow->addWidget(btnErledigen);
    dateRow->addWidget(btnClose);
    auto* lower = new QHBoxLayout;
    lower->addWidget(DBRichEdit1, 1);
    lower->addWidget(Memo1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridSelect, 3);
    layout->addLayout(lower, 1);
    layout->addLayout(dateRow);

    // Shows today's date from the start, although the box is off and the date is not used until it
    // is ticked.
    setCompletionDate(date_);
    // The box is already unchecked, so this emits no toggled signal; the date controls have to be
    // disabled by hand below.
    cbDate->setChecked(false);
    EditDate->setEnabled(false);
    UpDownUp->setEnabled(false);
    UpDownDown->setEnabled(false);
    setTabOrder(GridSelect, cbDate);
    setTabOrder(cbDate, EditDate);
    setTabOrder(EditDate, btnErledigen);
    setTabOrder(btnErledigen, btnClose);
    // 100 pixels right of the main window's left edge and below its bottom, 200 narrower.
    if (QWidget* main = FindMainForm()) {
        // A main window 1200 wide gives a form of 1000; at 800 the lower limit of 700 applies.
        PlaceByMainForm(this, main, [](const QRect& m, QWidget& form) {
            form.resize(qMax(700, m.width() - 200), 520);
            return QPoint(m.left() + 100, m.bottom() + 100);
        });
    } else {
        resize(900, 520);
    }
}

TF_Openlist::~TF_Openlist() = default;

// Sets the date and its text together. Changes go through here so that the field shows the date
// the run will use.
void TF_Openlist::setCompletionDate(const QDate& date)
{
    date_ = date;
    EditDate->setText(OpenlistText(date));
}

bool TF_Openlist::event(QEvent* event)
{
    // Every activation reads the list anew; a visit elsewhere drops the selection.
    if (event->type() == QEvent::WindowActivate)
        openList();
    return QDialog::event(event);
}

bool TF_Openlist::eventFilter(QObject* watched, QEvent* event)
{
    // The enabled state is tested here because a filter sees the event before the widget does;
    // without the test a double click could change the date while the box is off.
    if (watched == EditDate && event->type() == QEvent::MouseButtonDblClick && EditDate->isEnabled()) {
        TF_Kalender calendar(this);
        calendar.SetDate(DateValueFromDate(date_));
        calendar.SetPos(x() + 122, y() + 128);
        // Closing the calendar without accepting keeps the date.
        if (calendar.ShowModal() == QDialog::Accepted)
            setCompletionDate(DateFromDateValue(calendar.GetDate()));
        // The double click ends here, so the line edit does not select text on it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Openlist::openList()
{
    // When reading fails, rows_ is not assigned, and the grid is rebuilt from the earlier list.
    RunDbAction([this] { rows_ = ListOpenTaetigkeiten(); });
    GridSelect->clearContents();
    GridSelect->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const OpenTaetigkeit& o = rows_.at(r);
        const QString cells[] = {OpenlistText(o.date), QString::number(o.tourNr), o.bezeichnung,
            QString::number(o.objNr), o.objMatch, QString::number(o.taetigNr)};
        for (int c = 0; c < 6; ++c) {
            // The grid takes ownership of the item and deletes it when the cells are cleared.
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 1 || c == 3 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridSelect->setItem(r, c, item);
        }
    }
    // Called directly because the current cell may stay the same while another activity now stands
    // in that row.
    showTourText();
}

void TF_Openlist::showTourText()
{
    const int row = GridSelect->currentRow();
    // The row is -1 without a current cell. It can also lie past the list while openList() is
    // shrinking the grid, as rows_ is replaced first.
    if (row < 0 || row >= rows_.size()) {
        DBRichEdit1->clear();
        return;
    }
    const QString text = rows_.at(row).tourText.toString();
    // RTF is recognised by its opening mark, leading blanks aside; anything else is shown as plain
    // text.
    if (text.trimmed().startsWith(QLatin1String("{\\rtf")))
        DBRichEdit1->setRtf(text.toLatin1());
    else
        DBRichEdit1->setPlainText(text);
}

void TF_Openlist::btnErledigenClick()
{
    Memo1->clear();
    QList<int> selected;
    for (const QModelIndex& index : GridSelect->selectionModel()->selectedRows())
        selected.append(index.row());
    // The selection model promises no row order; sorting makes the run and its log go from top to
    // bottom.
    std::sort(selected.begin(), selected.end());
    // Tested before the wait cursor is set and the form disabled, so this way out has nothing to
    // undo.
    if (selected.isEmpty()) {
        ShowErrorBox(QStringLiteral("Keine Datensätze markiert!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the user from starting a second run or changing the selection while this one works.
    setEnabled(false);
    // An invalid date stands for "no date chosen" when the box is off.
    const QDate chosen = cbDate->isChecked() ? date_ : QDate();
    // A box shown meanwhile activates the window again, which reads the list anew.
    const QList<OpenTaetigkeit> rows = rows_;
    for (const int row : selected) {
        // Moves the current cell so that the text pane follows the run; NoUpdate leaves the
        // selection untouched.
        GridSelect->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
        QString line;
        if (!RunDbAction([&] { line = CompleteOpenTaetigkeiten(rows.at(row), chosen); }))
            break; // an error ends the run; what was completed stays
        Memo1->appendPlainText(line);
    }
    // Written after an error too, since the break leads here as well; the form and the cursor are
    // then put back.
    Memo1->appendPlainText(QStringLiteral("Beendet"));
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // The grid still shows the rows from before the run, so the list is read again.
    openList();
}

void ShowOpenlistForm()
{
    // The form lives on the stack for this one modal call, so date and log start fresh each time
    // it is shown.
    TF_Openlist form(FindMainForm());
    form.exec();
}
