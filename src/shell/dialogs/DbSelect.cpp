/*
 * Lets the user choose a row of a table in a grid that belongs to the caller. Each picker function
 * fills a DbSelectRun, whose run() opens its own Table, moves the grid into a new TF_DbSelect,
 * sorts, sizes and positions everything, and then executes the dialog. Selected carries the user's
 * decision back to run(), which reads the key while the table is still open. A scope guard then
 * returns the grid and the sort field on every way out, so whatever lend() changes for the dialog
 * has its counterpart in giveBack() or the guard.
 */
#include "shell/dialogs/DbSelect.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDBGrid.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/GridSearch.h"
#include "shell/main/SplashForm.h"
#include "shell/texts/RtfLayer.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{

constexpr int kPanel1Height = 41;
constexpr int kPanel2Height = 43;
// High enough for the texts' boxes with their scroll bars.
constexpr int kPanelREHeight = 72;

// Both editors start hidden; ShowRichTextFields shows them for a run that has memo texts. Without
// a focus policy they stay out of the tab order.
QTextEdit* richEdit(QWidget* parent, const char* name)
{
    auto* e = NewNamed<QTextEdit>(name, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->hide();
    return e;
}

bool isLetterOrDigitKey(int key)
{
    // Qt's codes for these keys equal the characters "A" to "Z" and "0" to "9", which lets
    // FormKeyDown turn the key straight into a QChar. Umlauts and punctuation are outside both
    // ranges.
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

TF_DbSelect::TF_DbSelect(QWidget* parent)
    : TPickerDialog(parent, "F_DbSelect", QStringLiteral("Datenbank-Auswahl"), kPanel1Height)
{
    resize(649, 503);
    Panel1->layout()->setContentsMargins(6, 0, 6, 0);
    QFont bold = LbEdSearch->font();
    bold.setBold(true);
    LbEdSearch->setFont(bold);
    EditSearch->setFixedWidth(114);
    QPalette pal = EditSearch->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    EditSearch->setPalette(pal);
    // The lent grid goes here, between the strips.

    PanelRE = NewPickerPanel(this, "PanelRE", kPanelREHeight);
    auto* strip = new QHBoxLayout(PanelRE);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    DBRichEdit1 = richEdit(PanelRE, "DBRichEdit1");
    DBRichEdit2 = richEdit(PanelRE, "DBRichEdit2");
    DBRichEdit2->setFixedWidth(320);
    strip->addWidget(DBRichEdit1, 1);
    strip->addWidget(DBRichEdit2);
    PanelRE->hide();
    frameLayout()->addWidget(PanelRE);

    addButtonStrip(kPanel2Height);

    DsSelect = NewNamed<DataSource>("DsSelect", this);
    DsSelect->setAutoEdit(false);
    DBNavigator->setDataSource(DsSelect);

    connect(btnOK, &QPushButton::clicked, this, &TF_DbSelect::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_DbSelect::btnCancelClick);
    // Keeps SortField in step with each sort reported by Search; run() hands the last value back
    // to the caller.
    connect(Search, &GridSearch::sorted, this, [this](int, const QString& field) { SortField = field; });
    connect(DsSelect, &DataSource::recordChanged, this, [this] { showRichText(); });

    // The window sees the keys first.
    for (QWidget* w :
        {static_cast<QWidget*>(EditSearch), static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnCancel)})
        w->installEventFilter(this);
    // The filter on the dialog itself also catches keys that a child left unhandled, and it gets
    // Escape before QDialog does, so that Escape goes through btnCancelClick.
    installEventFilter(this);

    SetSplashStatus(QStringLiteral("DbSelect"));
}

TF_DbSelect::~TF_DbSelect() = default;

void TF_DbSelect::btnOKClick()
{
    // run() looks at Selected and not at the result of exec(), so it must be set before the dialog
    // closes.
    Selected = true;
    accept();
}

void TF_DbSelect::btnCancelClick()
{
    Selected = false;
    reject();
}

void TF_DbSelect::GridTitleClick(int column)
{
    Search->sortByColumn(column);
}

void TF_DbSelect::ShowRichTextFields(const QString& field1, const QString& field2)
{
    richField1_ = field1;
    // A second field name of nothing but blanks counts as none, and its editor is then hidden.
    richField2_ = TrimText(field2).isEmpty() ? QString() : field2;
    DBRichEdit1->show();
    DBRichEdit2->setVisible(!richField2_.isEmpty());
    showRichText();
}

void TF_DbSelect::showRichText()
{
    // isVisibleTo asks whether the panel would show if the dialog did. run() fills the texts
    // before exec(), when isVisible() would still be false and the first record's texts would be
    // missed.
    if (!PanelRE->isVisibleTo(this))
        return;
    Table* t = DsSelect->dataSet();
    const QString* names[] = {&richField1_, &richField2_};
    QTextEdit* edits[] = {DBRichEdit1, DBRichEdit2};
    for (int i = 0; i < 2; ++i) {
        // With no open table, no field name or no such field, f is null and the editor is loaded
        // with an empty text, so nothing of the previous record stays on show.
        const Field* f = t && t->isActive() && !names[i]->isEmpty() ? t->findField(*names[i]) : nullptr;
        LoadRichTextField(f ? f->asString() : QString(), *edits[i]->document());
    }
}

void TF_DbSelect::FormActivate()
{
    // Centres only on the first activation of a run; lend() resets the flag. Coming back from
    // another window therefore keeps the scroll position the user left.
    if (grid_ && !activated_) {
        // The start row in the middle of the list, with its neighbours in view.
        grid_->scrollTo(grid_->currentIndex(), QAbstractItemView::PositionAtCenter);
        activated_ = true;
    }
    // Tab order is grid, search field, OK, Cancel. The keyboard starts in the search field all the
    // same.
    if (grid_) {
        grid_->setFocusPolicy(Qt::StrongFocus);
        QWidget::setTabOrder(grid_, EditSearch);
        QWidget::setTabOrder(EditSearch, btnOK);
        QWidget::setTabOrder(btnOK, btnCancel);
    }
    EditSearch->setFocus();
}

bool TF_DbSelect::FormKeyDown(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    // Tested ahead of the modifiers, so Escape cancels with Ctrl or Alt held too. A return value
    // of true tells eventFilter to swallow the key.
    if (key == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    // Shortcuts such as Ctrl+C stay with the widget that has the focus; without this test they
    // would start a search for "C".
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The key code knows no case, so typing "a" on the grid puts "A" into the search field and
    // replaces what was there. In the search field itself letters take their normal way, or each
    // one would overwrite the last.
    if (isLetterOrDigitKey(key) && target != EditSearch) {
        // Type-ahead from anywhere: a new search with that one character.
        EditSearch->setText(QString(QChar(key)));
        EditSearch->setFocus();
        return true;
    }
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The first arrow or page key only moves the focus to the grid and is used up by that. The
        // next one has the grid as its target, falls through and moves the row.
        if (grid_ && target != grid_) {
            grid_->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void TF_DbSelect::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; isActiveWindow() leaves only
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TF_DbSelect::eventFilter(QObject* watched, QEvent* event)
{
    // A filter can be handed any QObject, so the widget type is checked before the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(static_cast<QWidget*>(watched), key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- one run ----

class DbSelectRun
{
public:
    // The picker functions fill these fields by position in a braced list. A field moved or
    // inserted here needs the same change in both lists.
    DbGrid* grid;
    QString keyField;
    // Points at the caller's variable: the start row is located by it, and it is overwritten only
    // when a row was confirmed.
    QVariant* keyValue;
    // Used only together with withRtf; otherwise the start row is found through keyField.
    QString locateField;
    QVariant locateValue;
    int left;
    int top;
    QString caption;
    QString databaseName;
    QString tableName;
    // Points at the caller's variable, read for the first order and written again by the scope
    // guard at the end.
    QString* sortField;
    QString filter;
    bool withRtf;
    QString richText1;
    QString richText2;

    bool run() const;

private:
    static void lend(TF_DbSelect& dlg, DbGrid* grid);
    static void giveBack(TF_DbSelect& dlg, DbGrid* grid, QWidget* formerParent, bool readOnly);
};

void DbSelectRun::lend(TF_DbSelect& dlg, DbGrid* grid)
{
    // Reset with each lent grid, so that the next activation centres its start row.
    dlg.grid_ = grid;
    dlg.activated_ = false;
    grid->setParent(&dlg);
    // Index 1 puts the grid right below the search panel, and the stretch of 1 gives it the spare
    // height. The cast relies on the dialog's layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(dlg.layout())->insertWidget(1, grid, 1);
    grid->setDataSource(dlg.DsSelect);
    grid->setReadOnly(true);
    grid->show();
    QObject::connect(grid, &DbGrid::dblClick, &dlg, &TF_DbSelect::btnOKClick);
    dlg.Search->setGrid(grid);
    // With the dialog as its filter the grid's keys pass through FormKeyDown too, so type-ahead
    // and Escape work while the grid has the focus.
    grid->installEventFilter(&dlg);
    QWidget::setTabOrder(dlg.EditSearch, grid);
}

// Undoes lend() while the dialog still exists. The filter, the search and the double click are
// detached first, so nothing in the dialog reacts to the grid during the rest.
void DbSelectRun::giveBack(TF_DbSelect& dlg, DbGrid* grid, QWidget* formerParent, bool readOnly)
{
    grid->removeEventFilter(&dlg);
    dlg.Search->setGrid(nullptr);
    QObject::disconnect(grid, &DbGrid::dblClick, &dlg, &TF_DbSelect::btnOKClick);
    dlg.layout()->removeWidget(grid);
    grid->hide();
    grid->setDataSource(nullptr);
    grid->setReadOnly(readOnly);
    // Ends the dialog's ownership: a QWidget deletes its children, so a grid left here would be
    // destroyed with the dialog.
    grid->setParent(formerParent);
    dlg.grid_ = nullptr;
}

bool DbSelectRun::run() const
{
    AutoRefreshGuard noRefresh;
    auto dlg = std::make_unique<TF_DbSelect>();
    dlg->setWindowTitle(caption);
    dlg->Selected = false;
    auto table = std::make_unique<Table>(databaseName, tableName);
    table->setObjectName(QStringLiteral("TabSelect"));
    if (withRtf)
        table->setIndexName(QString());
    dlg->SortField = *sortField;
    if (withRtf)
        dlg->PanelRE->show();
    // The filter is in place before the table opens, so the sort, the locate and the first row all
    // work on the filtered rows.
    if (!filter.isEmpty()) {
        table->setFilter(filter);
        table->setFiltered(true);
    }
    // A picker only reads.
    table->setReadOnly(true);
    table->open();

    // Noted before lend() and the column sharing change them; the guard below needs the former
    // values.
    QWidget* formerParent = grid->parentWidget();
    const bool gridReadOnly = grid->isReadOnly();
    const QString gridColumns = grid->columnLayout();
    // From here everything is undone also when an error ends the run.
    auto restore = qScopeGuard([&] {
        *sortField = dlg->SortField;
        // The guard is declared after dlg and table and therefore runs before either is destroyed.
        // The data source lets go of the table before it closes.
        dlg->DsSelect->setDataSet(nullptr);
        table->close();
        // Sharing the widths changed the caller's columns; this puts back the layout noted before.
        grid->setColumnLayout(gridColumns);
        giveBack(*dlg, grid, formerParent, gridReadOnly);
        dlg->PanelRE->hide();
        dlg->DBRichEdit1->hide();
        dlg->DBRichEdit2->hide();
        dlg->hide();
    });
    dlg->DsSelect->setDataSet(table.get());
    lend(*dlg, grid);

    // The caller's last order wins. Without one, a run with memo texts sorts by its locate field
    // if it has one, any other by the key field.
    QString sortBy = dlg->SortField;
    if (sortBy.isEmpty())
        sortBy = withRtf && !locateField.isEmpty() ? locateField : keyField;
    dlg->Search->sortByField(sortBy);
    dlg->SortField = GetLastSortField();

    // The designed width, shared by the columns as their texts need it; texts it still cuts widen
    // the picker as far as the screen has room; the screen fitting takes what it has not.
    const int room = GridRoomOnScreen(*dlg);
    ShareColumnsByContent(*grid, std::min(grid->width(), room));
    WidenToContent(*grid);
    // If the columns are 1200 wide and the room is 1000, they are shared out again within 1000.
    if (grid->allColumnsWidth() > room)
        ShareColumnsByContent(*grid, room);
    const QMargins margins = dlg->layout()->contentsMargins();
    // The wider of grid and columns plus margins decides the width. For the height the two strips
    // add 41 + 43, so a grid 300 high makes a dialog of 384.
    dlg->resize(std::max(grid->width(), margins.left() + grid->allColumnsWidth() + margins.right()),
        grid->height() + kPanel1Height + kPanel2Height);
    // Placed after resizing, so that the final size is the one fitted to the screen.
    WindowFrame::placeFrame(*dlg, QPoint(left, top));

    if (withRtf)
        dlg->ShowRichTextFields(richText1, richText2);

    // A failed locate is no error: the picker then opens on the first row. An exact match is asked
    // of the key field, a match of the beginning only of the locate field.
    bool found;
    if (withRtf && !locateField.isEmpty())
        found = table->locate(locateField, locateValue, loCaseInsensitive | loPartialKey);
    else
        found = table->locate(keyField, *keyValue);
    if (!found)
        table->first();

    // Keys typed right after the key that opened the list reach it before it has the keyboard:
    // they go where its activation puts the keyboard (Return for its first row).
    dlg->EditSearch->setFocus();
    {
        // Keys typed on after the choice are the window's below, once the choice is taken.
        const BlockedInput::Choice choice(dlg.get());
        dlg->exec();
    }
    const bool result = dlg->Selected;
    // The value must be fetched here, because the guard closes the table as soon as run() returns.
    // On cancel the caller's variable is not touched.
    if (result)
        *keyValue = table->fieldByName(keyField)->value();
    return result;
}

bool SelectFromTable(DbGrid* grid, const QString& keyField, QVariant& keyValue, int left, int top,
    const QString& caption, const QString& databaseName, const QString& tableName, QString& sortField,
    const QString& filter)
{
    // The empty braces stand for the locate field, the locate value and the two memo fields, which
    // a run without memo texts does not use.
    return DbSelectRun{grid, keyField, &keyValue, {}, {}, left, top, caption, databaseName, tableName,
        &sortField, filter, false, {}, {}}
        .run();
}

bool SelectFromTableUnfiltered(DbGrid* grid, const QString& keyField, QVariant& keyValue, int left, int top,
    const QString& caption, const QString& databaseName, const QString& tableName, QString& sortField)
{
    return SelectFromTable(
        grid, keyField, keyValue, left, top, caption, databaseName, tableName, sortField, {});
}

bool SelectFromTableWithRtf(DbGrid* grid, const QString& keyField, QVariant& keyValue,
    const QString& locateField, const QVariant& locateValue, int left, int top, const QString& caption,
    const QString& databaseName, const QString& tableName, QString& sortField, const QString& filter,
    const QString& richText1, const QString& richText2)
{
    // The true after filter is withRtf, which turns on the text strip and the search by
    // locateField.
    return DbSelectRun{grid, keyField, &keyValue, locateField, locateValue, left, top, caption, databaseName,
        tableName, &sortField, filter, true, richText1, richText2}
        .run();
}

bool SelectFromTableWithRtfUnfiltered(DbGrid* grid, const QString& keyField, QVariant& keyValue,
    const QString& locateField, const QVariant& locateValue, int left, int top, const QString& caption,
    const QString& databaseName, const QString& tableName, QString& sortField, const QString& richText1,
    const QString& richText2)
{
    return SelectFromTableWithRtf(grid, keyField, keyValue, locateField, locateValue, left, top, caption,
        databaseName, tableName, sortField, {}, richText1, richText2);
}
