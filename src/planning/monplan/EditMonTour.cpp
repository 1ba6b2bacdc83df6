/*
 * Shows one month of tour planning in three dependent grids: tours, the objects of the selected
 * tour, and the services of the selected object. OpenMonth locks and loads the month into month_,
 * Rebuild reloads the lists from the top down and finds the selection again by number, and
 * FillGrids copies the lists into the grids, which StyleCell colours. Clicks set the selected
 * rows, current_ and lastGrid_, and the menu commands, prints and delivery note act on these.
 * Commands and drops write to the database first and then call Rebuild, so the grids show what was
 * stored.
 */
#include "planning/monplan/EditMonTour.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "masterdata/MasterDataPickers.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/monplan/MonTourMoves.h"
#include "planning/monplan/MonTourPrint.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/MonthGrid.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "sales/delivery/LSEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The constructor loops from kGridTour to kGridTaetig, so the three values must stay consecutive.
// They also serve as lastGrid_ and as the kind of a MonTourDrag.
constexpr int kGridTour = 0;
constexpr int kGridObjekt = 1;
constexpr int kGridTaetig = 2;

// StyleCell gives the today colour precedence over the weekend colour; a filled cell then covers
// both.
const QColor kEmTodayColor(218, 209, 219);
const QColor kEmObjectColor(128, 208, 255);

// The first letter of the German short weekday name: S for Saturday and Sunday.
QChar EmWeekdayLetter(const QDate& date)
{
    // An empty name yields a null QChar, which never equals 'S', so StyleCell colours such a day
    // as a working day.
    const QString name = WeekdayShortName(date.dayOfWeek());
    return name.isEmpty() ? QChar() : name.at(0);
}

// A grid under its title, with the panel that covers it while it is empty.
QWidget* EmGridBox(const QString& title, MonthGrid* grid, QLabel* emptyPanel, QStackedLayout** stackOut)
{
    // The box starts without a parent; the splitter it is added to takes ownership of it, and with
    // it of the grid and panel laid out inside.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(title);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    layout->addWidget(caption);
    auto* stack = new QStackedLayout;
    stack->addWidget(grid);
    // The grid is page 0 of the stack and the panel page 1; FillGrids switches by these indexes,
    // so the order of adding matters. The tour grid passes no panel and keeps a single page.
    if (emptyPanel) {
        emptyPanel->setAlignment(Qt::AlignCenter);
        emptyPanel->setFrameShape(QFrame::Panel);
        emptyPanel->setFrameShadow(QFrame::Raised);
        stack->addWidget(emptyPanel);
    }
    layout->addLayout(stack);
    // The caller keeps this pointer to switch pages later; the layout belongs to the box and lives
    // as long as it does.
    if (stackOut)
        *stackOut = stack;
    return box;
}

QString EmMonthName(int month)
{
    return MonthName(month);
}

// "number : name" over a printed sheet; no name when the row is not in the list.
QString SheetHeading(int number, const QVector<MonTourRow>& rows, int row)
{
    // The number is filled in before the name, so a percent sign in a name is not taken for a
    // placeholder. Number 12 with the name Nord gives "12 : Nord"; an empty list gives number 0
    // and no name.
    return QStringLiteral("%1 : %2").arg(number).arg(row < rows.size() ? rows[row].name : QString());
}

} // namespace

TF_EditMonTour::TF_EditMonTour(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EditMonTour"));
    setWindowTitle(QStringLiteral("Touren-Monatsübersicht"));
    // Read once, so colouring, drop checks and menu rules all work with the same day while the
    // window is open.
    today_ = QDate::currentDate();
    auto* main = new QVBoxLayout(this);

    // Head: hovered date, month switch and commands.
    auto* head = new QHBoxLayout;
    auto* caption = NewNamed<QLabel>("Label1", QStringLiteral("Datum/Wochentag"));
    lbDatum = new QLabel;
    lbDatum->setObjectName(QStringLiteral("lbDatum"));
    lbDatum->setMinimumWidth(80);
    lbWochentag = new QLabel;
    lbWochentag->setObjectName(QStringLiteral("lbWochentag"));
    lbWochentag->setMinimumWidth(90);
    tbZurueck = new QToolButton;
    tbZurueck->setObjectName(QStringLiteral("tbZurueck"));
    tbZurueck->setArrowType(Qt::LeftArrow);
    tbZurueck->setToolTip(QStringLiteral("Vorheriger Monat"));
    edMonat = new QLineEdit;
    edMonat->setObjectName(QStringLiteral("edMonat"));
    edMonat->setReadOnly(true);
    edMonat->setAlignment(Qt::AlignCenter);
    edMonat->setFixedWidth(140);
    edMonat->setFocusPolicy(Qt::NoFocus);
    tbVor = new QToolButton;
    tbVor->setObjectName(QStringLiteral("tbVor"));
    tbVor->setArrowType(Qt::RightArrow);
    tbVor->setToolTip(QStringLiteral("Nächster Monat"));
    btnLieferschein = NewNamed<QPushButton>("btnLieferschein", QStringLiteral("Lieferschein"));
    // Stays disabled until CellClicked sees a click right of the name column in the object or
    // service grid.
    btnLieferschein->setEnabled(false);
    btnDruck = NewNamed<QPushButton>("btnDruck", QStringLiteral("Dr&uck"));
    btnVorschau = NewNamed<QPushButton>("btnVorschau", QStringLiteral("Vorsc&hau"));
    head->addWidget(caption);
    head->addWidget(lbDatum);
    head->addWidget(lbWochentag);
    head->addSpacing(20);
    head->addWidget(tbZurueck);
    head->addWidget(edMonat);
    head->addWidget(tbVor);
    head->addStretch();
    head->addWidget(btnLieferschein);
    head->addWidget(btnDruck);
    head->addWidget(btnVorschau);
    main->addLayout(head);

    // The three grids.
    GridTour = NewNamed<MonthGrid>("GridTour", this);
    GridObjekt = NewNamed<MonthGrid>("GridObjekt", this);
    GridTaetig = NewNamed<MonthGrid>("GridTaetig", this);
    pnKeineObjekte = NewNamed<QLabel>("pnKeineObjekte", QStringLiteral("Keine Objekte definiert"));
    pnKeineTaetig = NewNamed<QLabel>("pnKeineTaetig", QStringLiteral("Keine Tätigkeiten definiert"));
    auto* splitter = NewNamed<QSplitter>("Splitter", Qt::Vertical);
    splitter->addWidget(EmGridBox(QStringLiteral("Teams"), GridTour, nullptr, nullptr));
    splitter->addWidget(EmGridBox(QStringLiteral("Objekte"), GridObjekt, pnKeineObjekte, &stackObjekt_));
    splitter->addWidget(EmGridBox(QStringLiteral("Taetigkeiten"), GridTaetig, pnKeineTaetig, &stackTaetig_));
    main->addWidget(splitter, 1);

    // Bottom: the all-tour prints and closing.
    auto* bottom = new QHBoxLayout;
    // Takes the member pointer by reference, so one call creates the button, stores it in the
    // member and appends it to the bottom row. The call order is the order on screen.
    const auto button = [bottom](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
    };
    button(btnDruckObjTaetig, "btnDruckObjTaetig", QStringLiteral("Druck Objekt-Tätigk."));
    button(btnVorschauObjTaetig, "btnVorschauObjTaetig", QStringLiteral("Vorschau Objekt-Tätigk."));
    button(btnDruckObjListe, "btnDruckObjListe", QStringLiteral("Druck Objekt-Liste"));
    button(btnVorschauObjListe, "btnVorschauObjListe", QStringLiteral("Vorschau Objekt-Liste"));
    bottom->addStretch();
    button(btnSchliessen, "btnSchliessen", QStringLiteral("&Schließen"));
    main->addLayout(bottom);

    PopupMenu = CreateNamedMenu(this, "PopupMenu");
    // Ties each menu entry to its command. The command number is also stored as the action's data,
    // by which CellDoubleClicked decides whether to enable the entry.
    struct Item {
        const char* name;
        const char* text;
        MonTourCommand command;
    };
    const Item items[] = {
        {"miAlleTourenErledigt", "Alle Touren erledigt setzen", MonTourCommand::AlleTourenErledigt},
        {"miAlleOffenenErledigt", "Alle offenen Termine erledigt setzen",
            MonTourCommand::AlleOffenenErledigt},
        {"miTerminErledigt", "Termin erledigt setzen", MonTourCommand::TerminErledigt},
        {"miTerminOffen", "Termin offen setzen", MonTourCommand::TerminOffen},
        {"miTerminAuslassen", "Termin auslassen", MonTourCommand::TerminAuslassen},
        {"miTerminEinfuegen", "Termin einfügen", MonTourCommand::TerminEinfuegen},
        {"miTerminLoeschen", "Termin löschen", MonTourCommand::TerminLoeschen},
        {"miObjektEinfuegen", "Objekt einfügen", MonTourCommand::ObjektEinfuegen},
        {"miObjektLoeschen", "Objekt löschen", MonTourCommand::ObjektLoeschen},
    };
    for (const Item& item : items) {
        QAction* a = PopupMenu->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setData(int(item.command));
        // The command is captured by value because the item table is gone once the constructor
        // returns.
        connect(a, &QAction::triggered, this, [this, c = int(item.command)] { RunCommand(c); });
    }
    PopupMenu->addSeparator();
    AddNamedAction(PopupMenu, "miAbbrechen", QStringLiteral("Abbrechen"));

    // All three grids share the same handlers; kind and grid are captured by value, so each
    // handler knows which grid it serves. The drag source arrives as a pointer instead, and DragOf
    // turns it back into a kind.
    for (int kind = kGridTour; kind <= kGridTaetig; ++kind) {
        MonthGrid* grid = gridOf(kind);
        grid->setDefaultColumnWidth(24);
        // Names that start alike are told apart by their ends: they take the grid's free width.
        grid->setNameColumnWidth(150);
        grid->setCellDragEnabled(true);
        grid->canStartDrag = [this, kind](int col, int row) { return CanStartDrag(kind, col, row); };
        grid->canDrop = [this, grid](MonthGrid* source, int srcCol, int srcRow, int col, int row) {
            return CanDrop(grid, source, srcCol, srcRow, col, row);
        };
        grid->cellStyle
            = [this, kind](int col, int row, MonthGridCellStyle& s) { StyleCell(kind, col, row, s); };
        connect(grid, &MonthGrid::cellClicked, this,
            [this, kind](int col, int row) { CellClicked(kind, col, row); });
        connect(grid, &MonthGrid::cellDoubleClicked, this,
            [this, kind](int col, int row) { CellDoubleClicked(kind, col, row); });
        connect(grid, &MonthGrid::cellHovered, this, [this](int col, int row) { CellHovered(col, row); });
        connect(grid, &MonthGrid::cellDropped, this,
            [this, grid](MonthGrid* source, int srcCol, int srcRow, int col, int row) {
                CellDropped(grid, source, srcCol, srcRow, col, row);
            });
    }

    connect(tbZurueck, &QToolButton::clicked, this, [this] { SwitchMonth(-1); });
    connect(tbVor, &QToolButton::clicked, this, [this] { SwitchMonth(1); });
    connect(btnLieferschein, &QPushButton::clicked, this, [this] { LieferscheinClick(); });
    connect(btnDruck, &QPushButton::clicked, this, [this] { PrintPlan(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { PrintPlan(true); });
    connect(btnDruckObjTaetig, &QPushButton::clicked, this, [this] { PrintAllTours(true, false); });
    connect(btnVorschauObjTaetig, &QPushButton::clicked, this, [this] { PrintAllTours(true, true); });
    connect(btnDruckObjListe, &QPushButton::clicked, this, [this] { PrintAllTours(false, false); });
    connect(btnVorschauObjListe, &QPushButton::clicked, this, [this] { PrintAllTours(false, true); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    // The sort field of the object picker, remembered between sessions; ObjektEinfuegen in
    // RunCommand writes it back under the same key.
    objektSort_ = FormPlacement(QStringLiteral("VRPlan02.ini"), QStringLiteral("Montour"))
                      .readValue(QStringLiteral("ObjektSort.Field"))
                      .toString();
    resize(1000, 720);
}

TF_EditMonTour::~TF_EditMonTour() = default;

MonthGrid* TF_EditMonTour::gridOf(int kind) const
{
    return kind == kGridTour ? GridTour : kind == kGridObjekt ? GridObjekt : GridTaetig;
}

const QVector<MonTourRow>& TF_EditMonTour::rowsOf(int kind) const
{
    // Needs a loaded month: month_ is used unchecked, so callers test it first. The reference
    // points into month_ and must not be kept across a reload of its lists.
    return kind == kGridTour ? month_->tours() : kind == kGridObjekt ? month_->objects() : month_->taetig();
}

int& TF_EditMonTour::selectionOf(int kind)
{
    // Returns the member itself, so CellClicked can store the new row index through it.
    return kind == kGridTour ? selTour_ : kind == kGridObjekt ? selObjekt_ : selTaetig_;
}

int TF_EditMonTour::selectedTour() const
{
    // Gives 0 when no month is loaded or the index lies past the list. With an empty list the
    // index 0 is not below the size 0, so the result is 0, which the callers read as no tour.
    return month_ && selTour_ < month_->tours().size() ? month_->tours()[selTour_].nr : 0;
}

int TF_EditMonTour::selectedObjekt() const
{
    return month_ && selObjekt_ < month_->objects().size() ? month_->objects()[selObjekt_].nr : 0;
}

int TF_EditMonTour::selectedTaetig() const
{
    return month_ && selTaetig_ < month_->taetig().size() ? month_->taetig()[selTaetig_].nr : 0;
}

// Switches the window to a month and returns true only when everything up to Rebuild has run.
// Without tour days it reports this and leaves the lock, the loaded month and the selection as
// they were.
bool TF_EditMonTour::OpenMonth(int year, int month)
{
    bool opened = false;
    RunDbAction([&] {
        if (!MonTourMonth::monthHasTourDays(year, month)) {
            ShowErrorBox(QStringLiteral("Keine Tageslisten gefunden!"));
            return;
        }
        // The lock comes before month_ is replaced, so a failure here or while the new month is
        // built keeps the old one on display.
        lock_.acquire(year, month);
        auto next = std::make_unique<MonTourMonth>(year, month);
        // The sort mode carries over to the new month, but the day sorted by does not.
        if (month_)
            next->dateOrder = month_->dateOrder;
        month_ = std::move(next);
        // Clearing the keys keeps numbers selected in the previous month from steering the
        // selection in the new one. current_ goes to the first day, so it never points outside the
        // loaded month.
        keyTour_ = keyObjekt_ = keyTaetig_ = 0;
        current_ = month_->firstDate();
        edMonat->setText(EmMonthName(month) + QLatin1Char(' ')
            + QString::number(year).rightJustified(4, QLatin1Char('0')));
        Rebuild();
        opened = true;
    });
    return opened;
}

// Keeps the selection as numbers instead of row indexes, since reloading or sorting can move a
// row. Call it before the lists change: it reads them through the current indexes.
void TF_EditMonTour::SaveSelection()
{
    keyTour_ = selectedTour();
    keyObjekt_ = selectedObjekt();
    keyTaetig_ = selectedTaetig();
}

// Reloads the three lists from the database, restores the selection from the saved keys and
// refills the grids. Callers set keyTour_, keyObjekt_ and keyTaetig_ beforehand to decide what is
// selected afterwards.
void TF_EditMonTour::Rebuild()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunDbAction([this] {
        // A number that is no longer in the list falls back to the first row. In an empty list
        // that row does not exist either, and the selected number becomes 0.
        const auto reselect = [](const QVector<MonTourRow>& rows, int key) {
            const int row = MonTourMonth::rowOf(rows, key);
            return row >= 0 ? row : 0;
        };
        // The order is fixed: each list is loaded for the selection made in the one above, so a
        // selection has to be settled before the next load.
        month_->loadTours();
        selTour_ = reselect(month_->tours(), keyTour_);
        month_->loadObjects(selectedTour());
        selObjekt_ = reselect(month_->objects(), keyObjekt_);
        month_->loadTaetig(selectedTour(), selectedObjekt());
        selTaetig_ = reselect(month_->taetig(), keyTaetig_);
        // The arrows are enabled only when the neighbouring month has tour days. addMonths carries
        // the year along: one month before January 2024 is December 2023.
        const QDate first = month_->firstDate();
        tbZurueck->setEnabled(
            MonTourMonth::monthHasTourDays(first.addMonths(-1).year(), first.addMonths(-1).month()));
        tbVor->setEnabled(
            MonTourMonth::monthHasTourDays(first.addMonths(1).year(), first.addMonths(1).month()));
    });
    QApplication::restoreOverrideCursor();
    // Padding the year to five characters supplies the space after the month name: 2024 becomes "
    // 2024".
    setWindowTitle(QStringLiteral("Tourenübersicht für ") + EmMonthName(month_->month())
        + QString::number(month_->year()).rightJustified(5, QLatin1Char(' ')));
    FillGrids();
}

void TF_EditMonTour::FillGrids()
{
    FillGrid(GridTour, month_->tours(), kGridTour);
    FillGrid(GridObjekt, month_->objects(), kGridObjekt);
    FillGrid(GridTaetig, month_->taetig(), kGridTaetig);
    // Page 1 is the panel that says nothing is defined, page 0 the grid.
    stackObjekt_->setCurrentIndex(month_->objects().isEmpty() ? 1 : 0);
    stackTaetig_->setCurrentIndex(month_->taetig().isEmpty() ? 1 : 0);
}

void TF_EditMonTour::FillGrid(MonthGrid* grid, const QVector<MonTourRow>& rows, int kind)
{
    const int days = month_->daysInMonth();
    grid->clearCells();
    // 32 columns are the name column and 31 days, whatever the month; in a shorter month the last
    // ones stay empty. Row 0 is the header, so list index r is shown in grid row r + 1, an offset
    // all the cell handlers undo.
    grid->setGridSize(32, int(rows.size()) + 1);
    for (int day = 1; day <= days; ++day)
        grid->setCellText(day, 0, QString::number(day).rightJustified(2, QLatin1Char(' ')));
    for (int r = 0; r < rows.size(); ++r) {
        const MonTourRow& row = rows[r];
        grid->setCellText(0, r + 1, QStringLiteral("%1: %2").arg(row.nr).arg(row.name));
        for (int day = 1; day <= days; ++day) {
            // Days without an entry stay empty text, which CellDoubleClicked relies on to ignore
            // them. The tour grid shows the plain number, the object grid converts minutes to a
            // time, and the service grid shows the state letter, where a space means no entry.
            QString text;
            if (kind == kGridTaetig)
                text = row.letters[day] == QLatin1Char(' ') ? QString() : QString(row.letters[day]);
            else if (row.days[day] > 0)
                text = kind == kGridTour ? QString::number(row.days[day])
                                         : MinutesToTextZero(row.days[day], 1);
            grid->setCellText(day, r + 1, text);
        }
    }
    grid->update();
}

// Sets the look of one cell in layers: the plain day colour first, then whatever the cell's
// content puts over it. It only reads the loaded lists and the selection, so a change there shows
// at the next repaint.
void TF_EditMonTour::StyleCell(int kind, int col, int row, MonthGridCellStyle& style) const
{
    if (!month_)
        return;
    if (row == 0) {
        style.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return;
    }
    const QVector<MonTourRow>& rows = rowsOf(kind);
    if (row - 1 >= rows.size())
        return;
    // Repeats the choice made by selectionOf, which cannot be called here because it is not const.
    const int selected = kind == kGridTour ? selTour_ : kind == kGridObjekt ? selObjekt_ : selTaetig_;
    if (col == 0) {
        const bool isSelected = row - 1 == selected;
        style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        style.background
            = isSelected ? QColor(Qt::darkBlue) : QApplication::palette().color(QPalette::Button);
        style.foreground
            = isSelected ? QColor(Qt::white) : QApplication::palette().color(QPalette::ButtonText);
        return;
    }
    // Columns after the last day keep the default style; day 31 of a 30-day month would have no
    // date to colour.
    if (col > month_->daysInMonth())
        return;
    const MonTourRow& r = rows[row - 1];
    const QDate date = month_->dateOfDay(col);
    style.background = Qt::white;
    // Today is tested first, so a Saturday that is today gets the today colour and not the weekend
    // colour.
    if (date == today_)
        style.background = kEmTodayColor;
    else if (EmWeekdayLetter(date) == QLatin1Char('S'))
        style.background = QColor(Qt::cyan);
    switch (kind) {
    case kGridTour:
        if (r.days[col] > 0) {
            style.background = Qt::green;
            style.bold = true;
            style.pointSize = 12;
        }
        break;
    case kGridObjekt:
        // h:mm fits the narrow day column only a size below the default.
        style.pointSize = 7;
        if (r.days[col] > 0)
            style.background = kEmObjectColor;
        break;
    default: {
        const QChar letter = r.letters[col];
        // Leaves only the switch: the cell keeps its day colour and still gets the centred
        // alignment below.
        if (letter == QLatin1Char(' '))
            break;
        style.bold = true;
        style.pointSize = 12;
        style.background = MonTourLetterColor(letter);
        if (letter == QLatin1Char('B') || letter == QLatin1Char('X'))
            style.foreground = Qt::gray;
        else if (letter == QLatin1Char('V'))
            style.foreground = Qt::white;
        break;
    }
    }
    style.alignment = Qt::AlignCenter;
}

// Takes over the clicked cell as the selection and reloads the lists that depend on it.
// CellDoubleClicked calls it as well, so the menu works on the cell under the pointer.
void TF_EditMonTour::CellClicked(int kind, int col, int row)
{
    if (!month_)
        return;
    if (row == 0) {
        // Header of the tour grid: sort the tours.
        if (kind != kGridTour)
            return;
        // The keys must be saved before sorting, so that Rebuild finds the same tour again in its
        // new row.
        SaveSelection();
        // A click on the name column turns date order off. A click on day 14 turns it on with
        // sortDay 14; a column after the month's end turns it on with sortDay 0.
        month_->dateOrder = col > 0;
        month_->sortDay = col > 0 && col <= month_->daysInMonth() ? col : 0;
        Rebuild();
        return;
    }
    const int index = row - 1;
    if (index >= rowsOf(kind).size())
        return;
    // Remembers the grid last used: PrintPlan picks its sheet by it, and CompleteOpen and the
    // command for all tours their scope.
    lastGrid_ = kind;
    // A click on a name changes the row but keeps the day chosen before.
    if (col >= 1 && col <= month_->daysInMonth())
        current_ = month_->dateOfDay(col);
    btnLieferschein->setEnabled(kind != kGridTour && col >= 1);
    selectionOf(kind) = index;
    // Only the lists below the clicked one are reloaded; a click in the service grid loads
    // nothing.
    RunDbAction([&] {
        if (kind == kGridTour) {
            month_->loadObjects(selectedTour());
            // Must come before loadTaetig, because selectedObjekt reads this index. With the old
            // index 5 and a new tour of three objects it would return 0 instead of the first
            // object.
            selObjekt_ = 0;
            month_->loadTaetig(selectedTour(), selectedObjekt());
            selTaetig_ = 0;
        } else if (kind == kGridObjekt) {
            month_->loadTaetig(selectedTour(), selectedObjekt());
            selTaetig_ = 0;
        }
    });
    // Saved only now, when the dependent selections are settled, so the next Rebuild returns to
    // exactly these rows.
    SaveSelection();
    FillGrids();
}

// A drag can start only on a day of the month that holds an entry: a letter other than a space in
// the service grid, a value of at least 1 in the others.
bool TF_EditMonTour::CanStartDrag(int kind, int col, int row) const
{
    if (!month_ || row < 1 || col < 1 || col > month_->daysInMonth())
        return false;
    const QVector<MonTourRow>& rows = rowsOf(kind);
    if (row - 1 >= rows.size())
        return false;
    const MonTourRow& r = rows[row - 1];
    return kind == kGridTaetig ? r.letters[col] != QLatin1Char(' ') : r.days[col] >= 1;
}

// Gives -1 for a grid that is none of the three, which DragOf turns into an empty drag.
int TF_EditMonTour::kindOf(const MonthGrid* grid) const
{
    return grid == GridTour  ? kGridTour
        : grid == GridObjekt ? kGridObjekt
        : grid == GridTaetig ? kGridTaetig
                             : -1;
}

// Translates the source cell into tour, object, service and day. A cell that cannot be dragged
// yields the default drag, which CellDropped rejects through active().
MonTourDrag TF_EditMonTour::DragOf(MonthGrid* source, int srcCol, int srcRow) const
{
    MonTourDrag drag;
    const int kind = kindOf(source);
    if (kind < 0 || !CanStartDrag(kind, srcCol, srcRow))
        return drag;
    // The row taken up names its own number; the other numbers are those of the selected rows.
    drag.kind = kind;
    drag.day = srcCol;
    drag.date = month_->dateOfDay(srcCol);
    const MonTourRow& dragged = rowsOf(kind)[srcRow - 1];
    // With tour 3 and object 120 selected, dragging service 7 gives 3, 120 and 7. Dragging tour 5
    // gives 5, 0 and 0, whatever is selected below it.
    drag.tourNr = kind == kGridTour ? dragged.nr : selectedTour();
    drag.objektNr = kind == kGridObjekt ? dragged.nr : kind == kGridTaetig ? selectedObjekt() : 0;
    drag.taetigNr = kind == kGridTaetig ? dragged.nr : 0;
    return drag;
}

// The tour under the pointer, or 0 when the target is another grid, the header or a row past the
// list. Needs a loaded month.
int TF_EditMonTour::TargetTourOf(MonthGrid* target, int row) const
{
    return target == GridTour && row >= 1 && row - 1 < month_->tours().size() ? month_->tours()[row - 1].nr
                                                                              : 0;
}

bool TF_EditMonTour::CanDrop(
    MonthGrid* target, MonthGrid* source, int srcCol, int srcRow, int col, int row) const
{
    if (!month_)
        return false;
    const MonTourDrag drag = DragOf(source, srcCol, srcRow);
    const int targetTour = TargetTourOf(target, row);
    // The same tour on the same day would move nothing; the other rules are left to
    // MonTourDropAllowed.
    if (targetTour == drag.tourNr && col == drag.day)
        return false;
    return MonTourDropAllowed(*month_, drag, targetTour, col, today_);
}

// Carries out a drop: works out source and target again from the cells, hands the move to
// MonTourDrop and reloads only when that reports a change.
void TF_EditMonTour::CellDropped(
    MonthGrid* target, MonthGrid* source, int srcCol, int srcRow, int col, int row)
{
    if (!month_)
        return;
    const MonTourDrag drag = DragOf(source, srcCol, srcRow);
    if (!drag.active() || (target == source && col == srcCol && row == srcRow))
        return;
    const int targetTour = TargetTourOf(target, row);
    // Only the columns of the tour grid count as a target day; elsewhere the day is 0, as the tour
    // is.
    const int targetDay = target == GridTour ? col : 0;
    if (targetTour == drag.tourNr && targetDay == drag.day)
        return;
    bool changed = false;
    RunDbAction([&] {
        if (targetTour == 0) {
            ShowErrorBox(QStringLiteral("Ungültige Auswahl!"));
            return;
        }
        changed = MonTourDrop(*month_, drag, targetTour, targetDay, today_);
    });
    if (!changed)
        return;
    // The keys are set directly instead of through SaveSelection, so that Rebuild selects the tour
    // dropped on. For a service its object is selected too, which keeps the moved entry in view if
    // that object is listed there.
    keyTour_ = targetTour;
    if (drag.kind == kGridTaetig)
        keyObjekt_ = drag.objektNr;
    Rebuild();
}

// Shows the date of the column under the pointer; the row has no influence, so it works over the
// header as well.
void TF_EditMonTour::CellHovered(int col, int row)
{
    Q_UNUSED(row);
    if (!month_ || col < 1 || col > month_->daysInMonth()) {
        lbDatum->clear();
        lbWochentag->clear();
        return;
    }
    const QDate date = month_->dateOfDay(col);
    lbDatum->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    lbWochentag->setText(WeekdayName(date.dayOfWeek()));
    // Qt counts Monday as 1, so 6 and 7 are the weekend. The empty style sheet for other days
    // removes the red left by an earlier hover.
    lbWochentag->setStyleSheet(date.dayOfWeek() > 5 ? QStringLiteral("color: red;") : QString());
}

// Opens the command menu over a filled day cell; names, the header and empty cells get none.
void TF_EditMonTour::CellDoubleClicked(int kind, int col, int row)
{
    if (!month_ || col < 1 || col > month_->daysInMonth() || row < 1 || row - 1 >= rowsOf(kind).size())
        return;
    const QString text = gridOf(kind)->cellText(col, row);
    if (text.trimmed().isEmpty())
        return;
    // Selects the cell first, since RunCommand later reads the tour, object, service and day from
    // the selection and not from the menu.
    CellClicked(kind, col, row);
    current_ = month_->dateOfDay(col);
    // The first character of the cell takes part in the choice of commands; in the service grid it
    // is the state letter. The check for blank text above guarantees that it exists.
    const QList<MonTourCommand> enabled = MonTourCommandsFor(kind, current_, today_, text.at(0));
    if (enabled.isEmpty())
        return;
    // Entries without command data, such as the separator, are skipped and keep their state.
    for (QAction* a : PopupMenu->actions())
        if (a->data().isValid())
            a->setEnabled(enabled.contains(MonTourCommand(a->data().toInt())));
    MonthGrid* grid = gridOf(kind);
    // popup returns at once; the chosen command arrives later through the action's triggered
    // signal. The cell rectangle is in viewport coordinates and has to be mapped to the screen.
    PopupMenu->popup(
        grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(row, col)).center()));
}

// Completes open services on the day current_ in one of three scopes: all tours of the month, the
// selected object when the object grid was used last, or else all objects of the selected tour.
void TF_EditMonTour::CompleteOpen(bool allTours)
{
    const auto completeTour = [this](int tourNr, const QList<int>& objekte) {
        CompleteMonTourObjects(tourNr, objekte, current_);
    };
    const auto objectsOfTour = [this](int tourNr) {
        // Uses a month object of its own, because loading objects into month_ would replace the
        // list shown for the selected tour.
        MonTourMonth m(month_->year(), month_->month());
        m.loadObjects(tourNr);
        QList<int> list;
        for (const MonTourRow& r : m.objects())
            list << r.nr;
        return list;
    };
    if (allTours) {
        for (const MonTourRow& tour : month_->tours())
            completeTour(tour.nr, objectsOfTour(tour.nr));
    } else if (lastGrid_ == kGridObjekt) {
        completeTour(selectedTour(), {selectedObjekt()});
    } else {
        completeTour(selectedTour(), objectsOfTour(selectedTour()));
    }
}

// Runs a menu command on the selected tour, object, service and day, then reloads. The numbers are
// read up front, and the saved keys let Rebuild return to the same rows where they still exist.
void TF_EditMonTour::RunCommand(int command)
{
    const int tour = selectedTour();
    const int objekt = selectedObjekt();
    const int taetig = selectedTaetig();
    SaveSelection();
    RunDbAction([&] {
        switch (MonTourCommand(command)) {
        case MonTourCommand::TerminErledigt:
            // The states 4, 0 and 2 used here correspond to tglErledigt, tglOffen and
            // tglAusgelassen of TglStateCode.
            SetMonTourTaetigkeitState(tour, objekt, current_, taetig, 4);
            break;
        case MonTourCommand::TerminOffen:
            SetMonTourTaetigkeitState(tour, objekt, current_, taetig, 0);
            break;
        case MonTourCommand::TerminAuslassen:
            SetMonTourTaetigkeitState(tour, objekt, current_, taetig, 2);
            break;
        case MonTourCommand::TerminEinfuegen: {
            // A picker closed without a choice gives 0, and then no activity is added.
            const int service = SelectTaetigNr(0, 400, x(), y(), QString(), QString()).value_or(0);
            if (service != 0)
                AddMonTourTaetigkeit(tour, objekt, current_, service, 0);
            break;
        }
        case MonTourCommand::TerminLoeschen:
            DeleteMonTourTaetigkeit(tour, objekt, current_, taetig);
            break;
        case MonTourCommand::AlleOffenenErledigt:
            CompleteOpen(false);
            break;
        case MonTourCommand::AlleTourenErledigt:
            // Takes effect only when the tour grid was used last, because it reaches beyond the
            // selected tour.
            if (lastGrid_ == kGridTour)
                CompleteOpen(true);
            break;
        case MonTourCommand::ObjektEinfuegen: {
            const int chosen = SelectObjekt(0, 400, x(), y(), objektSort_).value_or(0);
            // Written before the choice is tested, so the sort field is stored even when no object
            // was picked.
            FormPlacement(QStringLiteral("VRPlan02.ini"), QStringLiteral("Montour"))
                .writeValue(QStringLiteral("ObjektSort.Field"), objektSort_);
            if (chosen != 0)
                InsertMonTourObjekt(tour, chosen, current_);
            break;
        }
        case MonTourCommand::ObjektLoeschen:
            DeleteMonTourObjekt(tour, objekt, current_);
            break;
        }
    });
    // Runs after every command, even if a picker brought no choice; the reload then just shows the
    // stored state again.
    Rebuild();
}

// Steps from the first of the month, so the day cannot overflow: January 2025 with step -1 gives 1
// December 2024. If that month has no tour days, OpenMonth leaves the current one on display.
void TF_EditMonTour::SwitchMonth(int step)
{
    if (!month_)
        return;
    const QDate next = month_->firstDate().addMonths(step);
    OpenMonth(next.year(), next.month());
}

// Prints or previews the list of the grid used last. The object sheet carries the tour as its
// heading, the service sheet both tour and object, since their rows belong to that selection.
void TF_EditMonTour::PrintPlan(bool preview)
{
    if (!month_)
        return;
    const QString tourHeading = SheetHeading(selectedTour(), month_->tours(), selTour_);
    const QString objektHeading = SheetHeading(selectedObjekt(), month_->objects(), selObjekt_);
    RunDbAction([&] {
        switch (lastGrid_) {
        case kGridTour:
            PrintMonTourSheet(
                MonTourSheet::Tours, *month_, month_->tours(), {}, {}, preview, x() + 100, y() + 140);
            break;
        case kGridObjekt:
            PrintMonTourSheet(MonTourSheet::Objects, *month_, month_->objects(), tourHeading, {}, preview,
                x() + 100, y() + 140);
            break;
        default:
            PrintMonTourSheet(MonTourSheet::Services, *month_, month_->taetig(), tourHeading, objektHeading,
                preview, x() + 100, y() + 140);
            break;
        }
    });
}

// Prints across all tours, which the load calls request with tour number 0. With services set, the
// sheet covers the selected object's services; otherwise it lists the objects.
void TF_EditMonTour::PrintAllTours(bool services, bool preview)
{
    if (!month_)
        return;
    const QString objektHeading = SheetHeading(selectedObjekt(), month_->objects(), selObjekt_);
    RunDbAction([&] {
        // A month of its own, so the plan keeps the selected tour's lists.
        MonTourMonth all(month_->year(), month_->month());
        if (services) {
            all.loadTaetig(0, selectedObjekt());
            PrintMonTourSheet(MonTourSheet::Services, all, all.taetig(), QStringLiteral("( alle )"),
                objektHeading, preview, x() + 100, y() + 140);
        } else {
            all.loadObjects(0);
            PrintMonTourSheet(MonTourSheet::Objects, all, all.objects(), QStringLiteral("(alle)"), {},
                preview, x() + 100, y() + 140);
        }
    });
    FillGrids();
}

// Opens the delivery note for the selected object on the day current_ and links the result to the
// object's row. It follows the stored rows: tour and date give the tour day, and its A_TourID with
// the object number gives the object row. If either is missing, nothing happens.
void TF_EditMonTour::LieferscheinClick()
{
    const int tour = selectedTour();
    const int objekt = selectedObjekt();
    // Both numbers are needed for the lookup; 0 means that list has no selected row.
    if (tour == 0 || objekt == 0)
        return;
    RunDbAction([&] {
        Table tourDay(kTuloDB, kTglTourDB);
        if (!OpenFirstStoredRow(
                tourDay, {QStringLiteral("A_TourNr"), QStringLiteral("A_Date")}, {tour, current_}))
            return;
        Table row(kTuloDB, kTglObjDB);
        if (!OpenFirstStoredRow(row, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")},
                {RowValue::Int(tourDay, "A_TourID"), objekt}))
            return;
        // The note linked to the row comes first. If there is no link, or no number was returned
        // for it, an open note of the object is looked for; if that finds none, the editor starts
        // with an empty number.
        QString nr;
        const int lsId = RowValue::Int(row, "A_LsID");
        if (lsId != 0)
            DataModule1->GetOpenLieferscheinNr(lsId, nr);
        if (nr.isEmpty())
            DataModule1->FindOpenLieferschein(objekt, 1, nr);
        const int toId = RowValue::Int(row, "A_TOID");
        const int id = EditLieferschein(nr, objekt, true, 1, toId);
        // An id of 0 leaves the link as it was. Otherwise the row is fetched afresh by its A_TOID
        // after editing, so the link is written to the record as it stands then.
        if (id != 0) {
            Table again(kTuloDB, kTglObjDB);
            if (OpenFirstStoredRow(again, {QStringLiteral("A_TOID")}, {toId})) {
                again.edit();
                RowValue::Set(again, "A_LsID", id);
                again.post();
            }
        }
    });
}

// Opens the plan for the month of the date as a modal dialog. The month is loaded before exec, so
// if it has no tour days the user gets the message and no empty window.
void ShowMonTourForm(const QDate& date)
{
    QWidget* mainForm = FindMainForm();
    TF_EditMonTour form(mainForm);
    PlaceBelowMainForm(&form, mainForm, 0, 0, 0);
    if (!form.OpenMonth(date.year(), date.month()))
        return;
    form.exec();
}
