/*
 * Shows the report heads of one database in a grid and writes their marks. The panel owns its
 * table, which stays closed until openTable(); while it is closed or empty, marking does nothing.
 * Key presses go through toggleCurrent() and setCurrent(), a mouse click writes directly, and both
 * post at once, so a mark is stored before the user moves on.
 */
#include "planning/reports/BerichtMarkPanel.h"

#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtColumns.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QBoxLayout>

BerichtMarkPanel::BerichtMarkPanel(const QString& databaseName, QWidget* parent)
    : QFrame(parent)
    , mark_(std::make_unique<Table>(databaseName, kBerKopf))
{
    setObjectName(QStringLiteral("PanelMark"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    mark_->setObjectName(QStringLiteral("TabMark"));
    // The same order in which MarkedBerichtIds lists the heads, so the grid shows them as they
    // will print.
    mark_->setIndexFieldNames(QStringLiteral("B_DruckDatum;B_ObjektNr"));
    // The heads hold just the object number; the name is looked up by it in the data module's
    // object table.
    mark_->addLookupField(QStringLiteral("Objektname"), ftString, 40, QStringLiteral("B_ObjektNr"),
        RequireDataModule().TabLUObjekt, QStringLiteral("O_Nr"), QStringLiteral("O_Match"));
    source_ = new DataSource(mark_.get(), this);
    DBGridMark = NewNamed<DbGrid>("DBGridMark", this);
    DBGridMark->setDataSource(source_);
    // Cell editing is off because marks are written through mark_; automatic sorting is off to
    // keep the print order.
    DBGridMark->setReadOnly(true);
    DBGridMark->setAutoSort(false);
    DBGridMark->setRowSelect(true);
    const BerichtColumn columns[] = {{"B_ObjektNr", "Objekt-Nr", 70},
        {"Objektname", "Objekt-Bezeichnung", 220}, {"B_DruckDatum", "Drucktermin", 90},
        {"B_TourFirst", "Zeitraum von", 90}, {"B_TourLast", "Zeitraum bis", 90},
        {"B_Positionen", "Sätze", 50}, {"B_Gedruckt", "Drucke", 50}, {"B_Selected", "Wahl", 50}};
    // The local array may go out of scope afterwards, as SetBerichtColumns copies its texts into
    // strings.
    SetBerichtColumns(DBGridMark, columns);
    DBGridMark->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            toggleCurrent();
            break;
        case Qt::Key_J:
            setCurrent(true, true);
            break;
        case Qt::Key_N:
            setCurrent(false, true);
            break;
        case Qt::Key_Escape:
            emit leaveRequested();
            break;
        // Returning early leaves key as it is, so the grid still moves the cursor itself.
        case Qt::Key_Up:
        case Qt::Key_Down:
            return;
        default:
            break;
        }
        // A zero key counts as handled and keeps the grid from acting on it too.
        key = 0;
    };
    // Unlike the keys, a click does not move down, so a second click on the same row takes the
    // mark back.
    connect(DBGridMark, &QAbstractItemView::clicked, this, [this] {
        RunDbAction([this] {
            if (mark_->isActive() && !mark_->isEmpty()) {
                mark_->edit();
                RowValue::Set(*mark_, "B_Selected", !RowValue::Bool(*mark_, "B_Selected"));
                mark_->post();
            }
        });
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(DBGridMark);
}

// Defined here because the header merely declares Table, and unique_ptr needs the full type to
// delete it.
BerichtMarkPanel::~BerichtMarkPanel() = default;

void BerichtMarkPanel::openTable()
{
    // A second call keeps the open cursor and its current row.
    if (mark_->isActive())
        return;
    mark_->open();
    if (Field* f = mark_->findField(QStringLiteral("B_Selected")))
        f->setDisplayValues(QStringLiteral("Ja;Nein"));
}

void BerichtMarkPanel::closeTable()
{
    mark_->close();
}

void BerichtMarkPanel::refresh()
{
    if (mark_->isActive())
        mark_->refresh();
}

void BerichtMarkPanel::toggleCurrent()
{
    RunDbAction([this] {
        if (!mark_->isActive() || mark_->isEmpty())
            return;
        // Passes on the opposite of the stored mark, so holding Space flips row after row.
        setCurrent(!RowValue::Bool(*mark_, "B_Selected"), true);
    });
}

void BerichtMarkPanel::setCurrent(bool marked, bool moveDown)
{
    RunDbAction([&] {
        if (!mark_->isActive() || mark_->isEmpty())
            return;
        mark_->edit();
        RowValue::Set(*mark_, "B_Selected", marked);
        // The mark must be posted before next(), while the marked row is still current.
        mark_->post();
        if (moveDown)
            mark_->next(); // at the end the last row stays current
    });
}

bool BerichtMarkPanel::gotoHead(int headId)
{
    // False as well while the table is closed, so callers need not check that first.
    return mark_->isActive() && mark_->locate(QStringLiteral("B_ID"), headId);
}
