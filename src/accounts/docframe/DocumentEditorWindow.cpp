/*
 * Runs the modal editor of one document, whose header row and line rows come from the two data
 * sources of a DocumentEditorSpec. Controls are added after construction, then finishSetup
 * restores the layout and runModal installs the field checks, shows the dialog and tidies up. The
 * first show reaches activate through event, and there a new document gets its stored header.
 * Keys, clicks and focus changes arrive in event, eventFilter and gridKeyDown. On closing, reject
 * and closeEvent try the same steps in the same order: lost session, vanished document, then
 * posting what is pending.
 */
#include "accounts/docframe/DocumentEditorWindow.h"

#include "accounts/docframe/DocumentListWindow.h"
#include "accounts/docframe/PosArtRowColours.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/WindowToolBar.h"
#include "core/data/AbandonedNewDocuments.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DocumentGone.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/ControlLabel.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DbText.h"
#include "platform/ui/controls/LookupChoices.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridEditor.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/messages/LostSessionBox.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/OverflowScroll.h"
#include "platform/ui/window/WholeFields.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace
{

// A missing table counts as not being edited, so callers can pass header() or lines() unchecked.
bool DocEditorIsEditing(const Table* t)
{
    return t && (t->state() == dsEdit || t->state() == dsInsert);
}

// Only invoice-like headers carry the customer's account with the payment terms; quotations and
// orders have no R_FKontoNr.
bool HasPaymentAccount(const Table& header)
{
    return header.findField(QStringLiteral("R_FKontoNr")) != nullptr;
}

} // namespace

// Kinds without a colour of their own, 0 among them, give an invalid QColor, which a caller can
// tell apart with isValid().
QColor DocumentEditorWindow::PosArtColor(int posArt)
{
    switch (posArt) {
    case 1:
        return QColor(0xE0, 0xE0, 0xE0);
    case 2:
        return QColor(0xD3, 0xF0, 0xF1);
    case 3:
        return QColor(0xA0, 0xA0, 0x00);
    case 4:
        return QColor(0x00, 0xA0, 0xA0);
    case 5:
        return QColor(0xA0, 0xF0, 0xF0);
    default:
        return {};
    }
}

// Builds the frame, the pages, the grid and the totals. The header panel and the line button row
// stay empty until addHeaderEdit, addLineCommand and their like fill them, and finishSetup has to
// come after those calls.
DocumentEditorWindow::DocumentEditorWindow(const DocumentEditorSpec& spec, bool isNew, QWidget* parent)
    : QDialog(parent)
    , spec_(spec)
    , new_(isNew)
    , placement_(spec.placementFile, spec.placementSection)
{
    setObjectName(spec.objectName);
    setWindowTitle(isNew ? spec.captionNew : spec.captionEdit);
    resize(spec.width, spec.height);

    const WindowToolBar frame = CreateWindowToolBar(this, spec.lineSource,
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Insert,
            DbNavigator::Delete, DbNavigator::Post, DbNavigator::Cancel});
    QVBoxLayout* outer = frame.outer;
    QHBoxLayout* bar = frame.row;
    ToolBar = frame.bar;
    DBNavigator = frame.navigator;
    // The navigator's own question is off because navigatorBeforeAction asks it; with both on, the
    // user would be asked twice.
    DBNavigator->setConfirmDelete(false);
    DBNavigator->beforeAction = [this](DbNavigator::Button b) { navigatorBeforeAction(b); };
    ActionPost = NewNamed<QAction>("ActionPost", QStringLiteral("Überneh&men"), this);
    ActionPost->setShortcut(QKeySequence(Qt::Key_F10));
    ActionCancel = NewNamed<QAction>("ActionCancel", QStringLiteral("&Abbrechen"), this);
    ActionCancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    for (QAction* a : {ActionPost, ActionCancel}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        AddToolBarAction(frame, a);
    }
    // The line being edited goes with the header.
    SetLostSessionLeave(this, [this] { return leaveLostSession(); });
    connect(ActionPost, &QAction::triggered, this, [this] {
        // Nothing can be stored any more: what was typed is named, and the editor closes.
        if (leaveLostSession()) {
            // The base class is called directly, as this class's reject would go through the
            // leaving steps a second time.
            QDialog::reject();
            return;
        }
        // Stores and stays open: this action closes the window only in the lost-session case
        // above.
        postPending();
    });
    connect(ActionCancel, &QAction::triggered, this, [this] {
        if (leaveLostSession()) {
            QDialog::reject();
            return;
        }
        // Takes back the header's pending changes alone. The lines have the navigator's cancel
        // button for that.
        if (Table* t = header(); DocEditorIsEditing(t))
            RunDbAction([t] { t->cancel(); });
    });
    bar->addStretch(1);
    sbtnInfo = NewNamed<QToolButton>("sbtnInfo", ToolBar);
    sbtnInfo->setText(QStringLiteral("&?Info?"));
    connect(sbtnInfo, &QToolButton::clicked, this, [this] {
        if (!spec_.helpPage.isEmpty())
            RunDbAction([this] { ShowHelpPage(spec_.helpPage); });
    });
    bar->addWidget(sbtnInfo);
    outer->addWidget(ToolBar);

    HeaderPanel = NewNamed<QWidget>("PanelKopf", this);
    // placeHeaderControl and keepLineRowsInView cast this layout back to QGridLayout without a
    // check, so its type must not change here alone.
    new QGridLayout(HeaderPanel);
    outer->addWidget(HeaderPanel);

    PageControl1 = NewNamed<QTabWidget>("PageControl1", this);
    TsPositionen = NewNamed<QWidget>("TsPositionen", PageControl1);
    TsZusatztexte = NewNamed<QWidget>("TsZusatztexte", PageControl1);
    TsZusatzadr = NewNamed<QWidget>("TsZusatzadr", PageControl1);
    PageControl1->addTab(TsPositionen, QStringLiteral("Positionen"));
    // Without document pages the two widgets still exist but are hidden, so code that uses them
    // needs no null test.
    if (spec.documentPages) {
        // The texts scroll on a low screen rather than take room from the lines.
        PageControl1->addTab(
            OverflowScroll(TsZusatztexte, Qt::Vertical, PageControl1), QStringLiteral("Zusatztexte"));
        PageControl1->addTab(TsZusatzadr, QStringLiteral("Zusatzadr."));
    } else {
        TsZusatztexte->hide();
        TsZusatzadr->hide();
    }
    outer->addWidget(PageControl1, 1);

    auto* pos = new QVBoxLayout(TsPositionen);
    pos->setContentsMargins(2, 2, 2, 2);
    LineButtons = NewNamed<QWidget>("PanelButtons", TsPositionen);
    auto* buttons = new QHBoxLayout(LineButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // This stretch has to remain the last item of the row: addLineCommand inserts each button just
    // before it, which keeps the buttons to the left in the order they were added.
    buttons->addStretch(1);
    pos->addWidget(LineButtons);

    Grid = new DbGrid(TsPositionen);
    // "Art" and the other look-up cells of a line open their lists on a double click as well.
    Grid->setChoiceOnDoubleClick(true);
    Grid->setObjectName(spec.gridName);
    // The grid's own question is off as well; gridKeyDown asks before Ctrl+Del deletes.
    Grid->setConfirmDelete(false);
    Grid->setAutoSort(false);
    // A line's pickers store it while the user goes on with it: the next click finds its column.
    Grid->setColumnsStayOnLine(true);
    Grid->setDataSource(spec.lineSource);
    Grid->setColumns(spec.lineColumns);
    // The delegate gets the address of colouring_, so the colouring can be switched later without
    // setting a new delegate.
    Grid->setItemDelegate(new PosArtRowColours(spec.lineSource, &colouring_, true, Grid));
    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { gridKeyDown(key, m); };
    Grid->setEnterMoves(spec.wrapField, spec.quantityField);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &DbGrid::entered, this, [this] {
        setLineButtonsEnabled(true);
        appendFirstLine();
    });
    Grid->installEventFilter(this);
    pos->addWidget(Grid, 1);

    PosMenu = CreateNamedMenu(this, "PopupPosNr");
    // Turns a member function into a menu entry that runs inside RunDbAction, like the other
    // commands of the window.
    auto addPosItem = [this](const char* name, const QString& text, void (DocumentEditorWindow::*run)()) {
        QAction* a = PosMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] { RunDbAction([this, run] { (this->*run)(); }); });
        return a;
    };
    addPosItem(
        "NeuNummAbHier", QStringLiteral("Neu nummerieren ab hier"), &DocumentEditorWindow::renumberFromHere);
    addPosItem("NeuNummAlles", QStringLiteral("Neu nummerieren alles"), &DocumentEditorWindow::renumberAll);
    QAction* copy
        = addPosItem("SatzKopieren", QStringLiteral("Satz kopieren"), &DocumentEditorWindow::copyLine);
    QAction* paste
        = addPosItem("SatzEinfuegen", QStringLiteral("Satz einfügen"), &DocumentEditorWindow::pasteLine);
    // The entries are judged when the menu opens, since the current line and the copied one change
    // while the editor runs.
    connect(PosMenu, &QMenu::aboutToShow, this, [this, copy, paste] {
        copy->setEnabled(currentPosArt() < 3);
        paste->setEnabled(copiedLine_ != 0);
    });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = Grid->indexAt(at);
        // The index counts columns in their logical order, but columnFieldName expects the place
        // on the screen. Without visualIndex the wrong column would answer once the user has moved
        // one.
        if (index.isValid()
            && Grid->columnFieldName(Grid->horizontalHeader()->visualIndex(index.column()))
                    .compare(QStringLiteral("S_PosNr"), Qt::CaseInsensitive)
                == 0)
            PosMenu->popup(Grid->viewport()->mapToGlobal(at));
    });

    TotalsPanel = NewNamed<QWidget>("PanelSummen", TsPositionen);
    pos->addWidget(TotalsPanel);
    // Built even when the panel is then hidden, so the totals layout exists in every editor.
    buildTotals();
    if (!spec.totalsPanel)
        TotalsPanel->hide();

    // The line buttons begin disabled; entering the grid enables them.
    setLineButtonsEnabled(false);
    // Closing posts the header with the totals of its stored lines (closeEvent), not as any row.
    DataEditGuard::leaveClosingToWindow(this);
}

DocumentEditorWindow::~DocumentEditorWindow() = default;

// Null when the spec has no header source or the source has no table, which is why most methods
// test the result first.
Table* DocumentEditorWindow::header() const
{
    return spec_.headerSource ? spec_.headerSource->dataSet() : nullptr;
}

Table* DocumentEditorWindow::lines() const
{
    return spec_.lineSource ? spec_.lineSource->dataSet() : nullptr;
}

// To be called once at most: it creates the page's layout, and a widget takes only one. An empty
// memoCaption leaves out the memo row.
void DocumentEditorWindow::addTextsPage(std::initializer_list<TextField> texts, const QString& memoCaption)
{
    auto* page = new QGridLayout(TsZusatztexte);
    int row = 0;
    for (const TextField& text : texts) {
        page->addWidget(new QLabel(text.caption, TsZusatztexte), row, 0);
        auto* e = new DbRichEdit(TsZusatztexte);
        // The first two characters of the field name, its table prefix, are cut off: a field
        // R_Text1 would give the object name MemoText1.
        e->setObjectName(QStringLiteral("Memo") + text.field.mid(2));
        e->bind(spec_.headerSource, text.field);
        page->addWidget(e, row++, 1);
    }
    if (memoCaption.isEmpty())
        return;
    page->addWidget(new QLabel(memoCaption, TsZusatztexte), row, 0);
    auto* memo = NewNamed<DbMemo>("MemoMemo", TsZusatztexte);
    memo->bind(spec_.headerSource, QStringLiteral("R_Memo"));
    addAddressMenu(memo);
    page->addWidget(memo, row, 1);
}

// The spec's places are offsets from the window's corner. With the window at 100/80 and a place of
// 20/40, the picker opens at 120/120.
QPoint DocumentEditorWindow::pickerAt(const DocumentEditorSpec::PickerPlace& place) const
{
    return {x() + place.left, y() + place.top};
}

// The sort order is kept beside the window placement under a key made from the picker's name, for
// instance lbSortArtikel.Caption for Artikel.
QString DocumentEditorWindow::pickerSortField(const QString& picker) const
{
    return placement_.readValue(QStringLiteral("lbSort%1.Caption").arg(picker)).toString();
}

// An empty sort field does not wipe the stored one, and an unchanged one causes no write.
void DocumentEditorWindow::keepPickerSortField(const QString& picker, const QString& sortField)
{
    if (!sortField.isEmpty() && sortField != pickerSortField(picker))
        placement_.writeValue(QStringLiteral("lbSort%1.Caption").arg(picker), sortField);
}

void DocumentEditorWindow::buildTotals()
{
    auto* box = new QHBoxLayout(TotalsPanel);
    box->setContentsMargins(2, 2, 2, 2);
    auto* perVat = new QGroupBox(QStringLiteral("Netto/Mwst"), TotalsPanel);
    auto* total = new QGroupBox(QStringLiteral("Gesamt Netto/Brutto"), TotalsPanel);
    box->addWidget(perVat);
    box->addWidget(total);
    box->addStretch(1);
    auto addValue = [this](QWidget* parent, QGridLayout* g, int row, int column, const QString& field) {
        auto* t = new DbText(parent);
        t->setObjectName(QStringLiteral("Text") + field);
        t->bind(spec_.headerSource, field);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(90);
        g->addWidget(t, row, column);
    };
    auto* g = new QGridLayout(perVat);
    g->addWidget(new QLabel(QStringLiteral("Netto"), perVat), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("MwSt."), perVat), 0, 2);
    // Row 0 holds the two column titles, so the VAT rows start at 1.
    int row = 1;
    for (const DocumentEditorSpec::VatRow& vat : spec_.vatRows) {
        g->addWidget(new QLabel(vat.caption, perVat), row, 0);
        // The key completes the field names: key 1 binds this row to R_Netto1 and R_Mwst1. Each
        // key in the spec therefore needs both fields in the header table.
        addValue(perVat, g, row, 1, QStringLiteral("R_Netto%1").arg(vat.key));
        addValue(perVat, g, row, 2, QStringLiteral("R_Mwst%1").arg(vat.key));
        ++row;
    }
    auto* t = new QGridLayout(total);
    t->addWidget(new QLabel(QStringLiteral("Netto"), total), 0, 0);
    addValue(total, t, 0, 1, QStringLiteral("R_Netto"));
    t->addWidget(new QLabel(QStringLiteral("MwSt."), total), 1, 0);
    addValue(total, t, 1, 1, QStringLiteral("R_Mwst"));
    t->addWidget(new QLabel(QStringLiteral("Brutto"), total), 2, 0);
    addValue(total, t, 2, 1, QStringLiteral("R_Brutto"));
}

// The event filter is what makes a header field switch the line buttons off when it gets the focus
// and lets Ctrl+PageDown lead to the grid.
DbEdit* DocumentEditorWindow::newHeaderEdit(const QString& name, const QString& fieldName)
{
    auto* edit = new DbEdit(HeaderPanel);
    edit->setObjectName(name);
    edit->bind(spec_.headerSource, fieldName);
    edit->installEventFilter(this);
    return edit;
}

// One column of the caller is two columns of the grid layout, label and control. For column 1 with
// a span of 2, the label goes to layout column 2 and the control to 3 through 5 (span 2 * 2 - 1 =
// 3). The buddy is needed only with a label, and must have its object name by then.
void DocumentEditorWindow::placeHeaderControl(
    int row, int column, const QString& label, QWidget* control, QWidget* buddy, int columnSpan)
{
    auto* g = static_cast<QGridLayout*>(HeaderPanel->layout());
    if (!label.isEmpty()) {
        auto* l = new QLabel(label, HeaderPanel);
        l->setObjectName(QStringLiteral("Label") + buddy->objectName());
        l->setBuddy(buddy);
        g->addWidget(l, row, column * 2);
    }
    g->addWidget(control, row, column * 2 + 1, 1, columnSpan * 2 - 1);
}

DbEdit* DocumentEditorWindow::addHeaderEdit(
    int row, int column, const QString& label, const QString& name, const QString& fieldName, int columnSpan)
{
    DbEdit* edit = newHeaderEdit(name, fieldName);
    placeHeaderControl(row, column, label, edit, edit, columnSpan);
    return edit;
}

// The command runs on a double click or Alt+W in the control, through eventFilter. Binding the
// same control again replaces its command. The entry also matters elsewhere: focusHeaderField
// searches these controls, and updateTabStops keeps a read-only field in the tab order if it has a
// command.
void DocumentEditorWindow::bindCommand(QWidget* control, const std::function<void()>& command)
{
    commands_.insert(control, command);
    control->installEventFilter(this);
}

// The command takes the place of the mouse press: eventFilter swallows the event, so the control
// itself does not react to it.
void DocumentEditorWindow::bindPress(QWidget* control, const std::function<void()>& command)
{
    pressCommands_.insert(control, command);
    control->installEventFilter(this);
}

// Creates the button and, for a key other than 0, the grid key that does the same. gridKeyDown
// looks the key up in keyCommands_ and uses the stored button to see whether the command is
// available.
QPushButton* DocumentEditorWindow::addLineCommand(
    int key, const QString& caption, const QString& name, const std::function<void()>& command)
{
    auto* b = new QPushButton(caption, LineButtons);
    b->setObjectName(name);
    // Without focus of its own the button leaves the keyboard in the grid. A button that took it
    // would make the grid lose the focus, and that drops an untouched new line.
    b->setFocusPolicy(Qt::NoFocus);
    auto* layout = static_cast<QHBoxLayout*>(LineButtons->layout());
    // With two buttons and the stretch the count is 3, so the new button goes to index 2, before
    // the stretch.
    layout->insertWidget(layout->count() - 1, b);
    connect(b, &QPushButton::clicked, this, [this, command] {
        // This test covers the click only. The key runs the command without it, so a command that
        // depends on the kind of line has to test that itself.
        if (currentPosArt() < 3)
            RunDbAction(command);
    });
    b->setEnabled(Grid->hasFocus());
    b->installEventFilter(this);
    lineButtons_.append(b);
    if (key)
        keyCommands_.append({key, command, b});
    return b;
}

// The set remembers the choice beyond the next focus change. Disabling the button alone would not
// last, as setLineButtonsEnabled switches buttons on again when the grid is entered, and the key
// would still work.
void DocumentEditorWindow::setLineCommandAvailable(QPushButton* button, bool available)
{
    if (available) {
        unavailable_.remove(button);
        button->setEnabled(Grid->hasFocus());
    } else {
        unavailable_.insert(button);
        button->setEnabled(false);
    }
}

void DocumentEditorWindow::addAddressMenu(QWidget* control)
{
    struct AddressItem {
        const char* text;
        int tag;
    };
    // The number is the tag that CopyAdresseByMenuTag receives, not the position in the menu: the
    // second entry has tag 6. Entries may be moved, but their tags have to stay with them.
    static const AddressItem items[] = {{"Objektadresse übernehmen", 0},
        {"Objekt-Korrespondenzanschrift übernehmen", 6}, {"Kundenadresse übernehmen", 1},
        {"Anschrift aus Adressdatenbank", 2}, {"Zusatzadresse1 übernehmen", 3},
        {"Zusatzadresse2 übernehmen", 4}, {"Zusatzadresse3 übernehmen", 5}};
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const AddressItem& item : items) {
        auto* a = new QAction(QString::fromUtf8(item.text), control);
        a->setObjectName(QStringLiteral("Adresse%1").arg(item.tag));
        const int tag = item.tag;
        connect(a, &QAction::triggered, this, [this, tag] {
            // The header is looked up when the entry is chosen, not when the menu is built.
            if (Table* t = header())
                RunDbAction([t, tag] { CopyAdresseByMenuTag(*t, tag); });
        });
        control->addAction(a);
    }
}

// The lines are what a document is written in: the grid keeps room for this many whole rows, and
// the panels around it give way first on a small screen.
constexpr int kLineRowsInView = 4;

// Works out the grid's minimum height from title row, line rows, scroll bar and frame. With rows
// 24 pixels high the lines alone take 4 * 24 = 96. The panels around it are squeezed first so that
// the window can afford this.
void DocumentEditorWindow::keepLineRowsInView()
{
    auto* header = static_cast<QGridLayout*>(HeaderPanel->layout());
    header->setVerticalSpacing(2);
    header->setContentsMargins(6, 2, 6, 2);
    for (QGroupBox* box : TotalsPanel->findChildren<QGroupBox*>()) {
        // The cast holds for the boxes made by buildTotals. Any other group box put into the
        // totals panel needs a QGridLayout too.
        auto* g = static_cast<QGridLayout*>(box->layout());
        g->setVerticalSpacing(0);
        g->setContentsMargins(6, 0, 6, 2);
    }
    // Not every editor has the long-text field; where it exists, two lines of text stay visible.
    if (MemoText)
        MemoText->setMinimumHeight(MemoText->fontMetrics().lineSpacing() * 2 + 2 * MemoText->frameWidth());
    const int rows = Grid->verticalHeader()->defaultSectionSize() * kLineRowsInView;
    const int scrollBar = Grid->horizontalScrollBar()->sizeHint().height();
    Grid->setMinimumHeight(
        Grid->horizontalHeader()->sizeHint().height() + rows + scrollBar + 2 * Grid->frameWidth());
}

// The last step of building an editor: it measures, restores and widens what is there, so controls
// added later would miss out.
void DocumentEditorWindow::finishSetup()
{
    keepLineRowsInView();
    lookupTables_ = std::make_unique<OpenedListTables>();
    OpenLineLookups(*lookupTables_, Grid);
    // Window and grid columns are registered first so that restore covers them; runModal saves the
    // same set after the dialog has closed.
    placement_.storeWindow(this);
    placement_.storeProperty(Grid, QStringLiteral("Columns"));
    placement_.restore();
    PlaceBelowMainForm(this, 0, 0, 0);
    // Depends on the read-only state of the fields and on the bound commands, so it follows the
    // binding of the controls.
    updateTabStops();
    // The line columns side by side beside the vertical scroll bar of a long document, also as
    // lines are typed: the window grows for them as far as the screen has room; on a small screen
    // the texts narrow. Its fields' texts whole the same way.
    FitWindowToColumnsAlways(*this, *Grid);
    WidenWindowForCutFieldsAlways(*this);
}

// Tells the user the reason itself, so callers just stop on false. Both the picker and a typed
// object number pass through here.
bool DocumentEditorWindow::objectChangeAllowed()
{
    if (!headerChangeable()) {
        ShowErrorBox(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!"));
        return false;
    }
    if (lines() && !lines()->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!\rUm ein anderes Objekt "
                           "zuzuordnen müssen Sie zuerst alle Rechnungspositionen löschen!"));
        return false;
    }
    return true;
}

bool DocumentEditorWindow::pickObject()
{
    Table* h = header();
    // Comes before the check, so that a line started merely by entering the grid cannot count as a
    // line that forbids the change.
    dropUntouchedLine();
    if (!h || !objectChangeAllowed())
        return false;
    const int old = RowValue::Int(*h, spec_.objectField.toLatin1().constData());
    QString sort = pickerSortField(QStringLiteral("Objekt"));
    const QPoint at = pickerAt(spec_.objectPicker);
    const int nr = SelectObjekt(old, spec_.objectPicker.height, at.x(), at.y(), sort).value_or(0);
    keepPickerSortField(QStringLiteral("Objekt"), sort);
    if (nr == 0)
        return false;
    applyObject(*h, nr);
    // applyObject leaves the header in edit state, and posting is the caller's part. objectTyped
    // calls it without a post, as the user is still in the field there.
    h->post();
    return true;
}

// Copies an object's data into the header without posting it. A different object brings address,
// payment terms and customer; the same one again brings only its customer, and nothing if it has
// none.
void DocumentEditorWindow::applyObject(Table& h, int nr)
{
    // Has to be compared before the number is written below, or every object would look like the
    // old one.
    const bool another = RowValue::Int(h, spec_.objectField.toLatin1().constData()) != nr;
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromObjekt(nr, rec);
    EnsureEditState(&h);
    if (another) {
        FillFakturaInitObjektRgAdresse(nr, rec);
        h.fieldByName(spec_.objectField)->setAsInteger(nr);
        ApplyFakturaInitObjekt(h, rec);
        ApplyFakturaInitZahlbed(h, rec, HasPaymentAccount(h));
        ApplyFakturaInitKunde(h, rec);
        // The editor's own hook comes after the standard values, so it sees them and can replace
        // them.
        if (spec_.onObjectChosen)
            spec_.onObjectChosen(h, nr);
    } else if (rec.KundenNr != 0) {
        // The same object again: its customer, which a number typed without its look-up lacked.
        ApplyFakturaInitKunde(h, rec);
    }
    updateObjectId();
}

bool DocumentEditorWindow::pickCustomer()
{
    Table* h = header();
    if (!h || !customerChangeAllowed())
        return false;
    const int old = RowValue::Int(*h, spec_.customerField.toLatin1().constData());
    const QPoint at = pickerAt(spec_.customerPicker);
    const int nr = SelectKunde(
        old, spec_.customerPicker.height, at.x(), at.y(), pickerSortField(QStringLiteral("Kunde")))
                       .value_or(0);
    // Choosing the same customer again changes nothing, unlike pickObject, which applies the same
    // object once more.
    if (nr == old || nr == 0)
        return false;
    applyCustomer(*h, nr, true);
    h->post();
    return true;
}

// Copies a customer's data into the header and leaves the post to the caller. The customer's
// address is taken only if askAddress is set and the user says yes.
void DocumentEditorWindow::applyCustomer(Table& h, int nr, bool askAddress)
{
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromKunde(nr, rec);
    EnsureEditState(&h);
    h.fieldByName(spec_.customerField)->setAsInteger(nr);
    ApplyFakturaInitKunde(h, rec);
    // Terms already in the header stay; only a header whose R_ZahlBedID is 0 gets the customer's.
    if (RowValue::Int(h, "R_ZahlBedID") == 0)
        ApplyFakturaInitZahlbed(h, rec, HasPaymentAccount(h));
    if (askAddress && AskYesNo(spec_.customerAddressQuestion))
        ApplyFakturaInitKundeAsAnschrift(h, rec);
}

bool DocumentEditorWindow::pickPaymentTerms()
{
    Table* h = header();
    if (!h)
        return false;
    // Goes into the picker as the current terms and comes back as the chosen ones.
    int id = RowValue::Int(*h, "R_ZahlBedID");
    const QPoint at = pickerAt(spec_.paymentTermsPicker);
    if (!SelectZahlbed(id, at.x(), at.y()))
        return false;
    ApplyZahlbedToHeader(id, *h);
    h->post();
    return true;
}

// Keeps the id that belongs to the header's object number in objectId_. It has to be called again
// whenever that number may have changed, as applyObject and activate do; 0 stands for no header or
// no data module.
void DocumentEditorWindow::updateObjectId()
{
    Table* h = header();
    objectId_ = h && DataModule1
        ? DataModule1->GetObjektIdByNr(RowValue::Int(*h, spec_.objectField.toLatin1().constData()))
        : 0;
}

// Returns after the dialog has closed and pending edits were settled. The checks are installed
// before exec, because the first show already creates the header of a new document.
void DocumentEditorWindow::runModal()
{
    // Remembered so that refreshing comes back on only if it was on before; an outer caller may
    // have switched it off itself.
    const bool refresh = GetAutoRefresh();
    DisableAutoRefresh();
    installNumberCheck();
    installTypedRules();
    // The handlers sit on fields of tables that can outlive this window, so they must be taken off
    // on every way out of this method.
    auto uncheck = qScopeGuard([this] {
        removeTypedRules();
        removeNumberCheck();
    });
    // The look-up tables of the line columns (position kind by name): open while the editor runs,
    // so the columns show their names and offer them in their drop-downs.
    QList<Table*> opened;
    for (const DbGridColumn& c : spec_.lineColumns) {
        const Field* f = lines() ? lines()->findField(c.fieldName) : nullptr;
        Table* list = f && f->isLookup() ? f->lookupDataSet() : nullptr;
        // Only lists opened here with success are noted. One that was already open belongs to
        // someone else and stays open at the end.
        if (list && !list->isActive() && RunDbAction([list] { list->open(); }))
            opened << list;
    }
    auto closeLists = qScopeGuard([&opened] {
        for (Table* t : opened)
            RunDbAction([t] { t->close(); });
    });
    exec();
    RunDbAction([this] {
        if (new_ && headerCreated_ && !spec_.keepEmptyNew)
            dropEmptyNew();
        // The lines are settled before the header they belong to.
        for (Table* t : {lines(), header()})
            if (t && t->isActive())
                t->checkBrowseMode();
    });
    placement_.save();
    if (refresh)
        EnableAutoRefresh();
}

// Puts a check on the document number while the editor runs. Editors with a negative numberKind,
// and tables without the number field, go without it. removeNumberCheck puts the earlier handler
// back.
void DocumentEditorWindow::installNumberCheck()
{
    Table* h = header();
    if (spec_.numberKind < 0 || !h || !h->isActive())
        return;
    numberCheckField_ = h->findField(spec_.numberField);
    if (!numberCheckField_)
        return;
    previousNumberCheck_ = numberCheckField_->onValidate;
    const int kind = spec_.numberKind;
    const QString keyField = QStringLiteral("R_ID");
    numberCheckField_->onValidate = [previous = previousNumberCheck_, kind, keyField](Field& f) {
        // The handler that was there before still has its say first and may refuse the value by
        // throwing.
        if (previous)
            previous(f);
        // A number typed in service mode passes the same checks as the renumbering dialog.
        Table& t = *f.dataSet();
        const QString text = f.asString().trimmed();
        if (text.isEmpty())
            throw EDatabaseError(QStringLiteral("Die Nummer darf nicht leer sein!"));
        // A second table object does the search, so the edited row keeps its place and its state.
        Table own(t.databaseName(), t.tableName());
        own.open();
        // The number is already in use by this very row: row 7 that holds 105 may be given 105
        // again. If the row found has another R_ID, the general search decides.
        if (own.locate(f.fieldName(), text)
            && own.fieldByName(keyField)->value() == t.fieldByName(keyField)->value())
            return;
        if (DocNumberExists(kind, text, t.tableName()))
            throw EDatabaseError(QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
    };
}

void DocumentEditorWindow::removeNumberCheck()
{
    Table* h = header();
    // The pointers are compared before the field is touched: if the header has other field objects
    // by now, the remembered one may no longer exist.
    if (numberCheckField_ && h && h->findField(spec_.numberField) == numberCheckField_)
        numberCheckField_->onValidate = previousNumberCheck_;
    numberCheckField_ = nullptr;
    previousNumberCheck_ = nullptr;
}

// Deletes the header that activate stored for a new document if the user left it without lines.
// Each step that does not fit ends the method and leaves the document in place.
void DocumentEditorWindow::dropEmptyNew()
{
    Table* h = header();
    Table* l = lines();
    if (!h || !h->isActive())
        return;
    dropUntouchedLine();
    if (l && DocEditorIsEditing(l))
        l->checkBrowseMode();
    if (DocEditorIsEditing(h))
        h->checkBrowseMode();
    // The header table may stand on another row by now, and deleteRecord takes the current one;
    // without the search by newId_ a different document could go.
    if (!h->locate(QStringLiteral("R_ID"), newId_))
        return;
    if (l && !l->isEmpty())
        return;
    // The hook still finds the row, so it can undo what belongs to the document before it is
    // deleted.
    if (spec_.beforeDropEmpty)
        spec_.beforeDropEmpty(*h);
    h->deleteRecord();
    headerCreated_ = false;
}

// Runs on the first show and whenever the user comes back to the window, unless event returns the
// focus to a header field. The first run for a new document creates its header; other runs lead
// into the grid.
void DocumentEditorWindow::activate()
{
    Table* h = header();
    if (new_ && !headerCreated_) {
        // Set before the header is created, so an activation caused by a box during the creation,
        // or one after a failure, does not start a second header.
        headerCreated_ = true;
        setWindowTitle(spec_.captionNew);
        if (!h)
            return;
        RunDbAction([this, h] {
            h->append();
            // newId_ stays known for the whole run: dropEmptyNew finds the row by it and
            // leaveUnstored recognises the new document.
            newId_ = NextFreeID(*h, QStringLiteral("R_ID"));
            h->fieldByName(QStringLiteral("R_ID"))->setAsInteger(newId_);
            if (spec_.initNewHeader)
                spec_.initNewHeader(*h);
            // Stored at once, before the user types anything. An editor left without lines
            // therefore has a row to remove again, see dropEmptyNew.
            h->post();
        });
        updateObjectId();
        focusHeaderField();
        return;
    }
    setWindowTitle(spec_.captionEdit);
    // The long text's editor keeps the grid until it is closed, and leaves it in its column.
    if (textEditing_)
        return;
    // Read and cleared in one step, so the flag holds for a single activation.
    const bool fromText = std::exchange(textReturn_, false);
    // A click that ended the long text's editor has put the keyboard where it was aimed.
    if (fromText && focusWidget() != focusBeforeText_)
        return;
    // Grid columns are named by the line table's object name and the field: a table TabS and the
    // field S_Menge give TabSS_Menge. After the long text this is skipped, because its editor has
    // already set the column.
    if (!fromText)
        selectGridField(lines() ? lines()->objectName() + spec_.quantityField : spec_.quantityField);
    Grid->setFocus();
    setLineButtonsEnabled(true);
}

void DocumentEditorWindow::appendFirstLine()
{
    // A document without lines is written from its first line on: entering its grid starts it.
    Table* l = lines();
    Table* h = header();
    // The dsBrowse test keeps a line that is already being inserted from being followed by another
    // when the grid is entered again. Without a header row there is nothing a line could belong
    // to.
    if (l && l->isActive() && l->isEmpty() && l->state() == dsBrowse && h && h->isActive() && !h->isEmpty()
        && firstLineAllowed())
        RunDbAction([l] { l->append(); });
}

// True for a line in insert state that is not marked as modified. Once something is entered it
// counts as a real line, and dropUntouchedLine leaves it alone.
bool DocumentEditorWindow::untouchedNewLine() const
{
    const Table* l = lines();
    return l && l->isActive() && l->state() == dsInsert && !l->isModified();
}

void DocumentEditorWindow::dropUntouchedLine()
{
    // A line started by entering the grid and left without a key is no line of the document.
    if (untouchedNewLine())
        RunDbAction([this] { lines()->cancel(); });
}

// Searches only the controls that have a command from bindCommand. If the wanted field is not
// among them, the focus stays where it is.
void DocumentEditorWindow::focusHeaderField()
{
    const QString field = spec_.focusField.isEmpty() ? spec_.objectField : spec_.focusField;
    for (QObject* o : commands_.keys())
        if (auto* e = qobject_cast<DbEdit*>(o); e && e->dataField() == field)
            e->setFocus();
}

void DocumentEditorWindow::selectGridField(const QString& componentName)
{
    SelectGridFieldByName(Grid, componentName);
}

// An empty document gives 0, which passes the tests for a kind below 3, so the line buttons also
// work before the first line exists.
int DocumentEditorWindow::currentPosArt() const
{
    Table* l = lines();
    if (!l || !l->isActive() || l->isEmpty())
        return 0;
    return RowValue::Int(*l, "S_PosArt");
}

void DocumentEditorWindow::setLineButtonsEnabled(bool enabled)
{
    // Commands switched off by setLineCommandAvailable stay off even when the grid has the focus.
    for (QPushButton* b : lineButtons_)
        b->setEnabled(enabled && !unavailable_.contains(b));
    DBNavigator->setEnabled(enabled);
}

void DocumentEditorWindow::navigatorBeforeAction(int button)
{
    if (button == DbNavigator::Insert)
        SetPosNrInsertKey(PosNrInsertKey);
    else if (button == DbNavigator::Delete && !AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
        throw EAbort();
}

void DocumentEditorWindow::recordGridKey(int key)
{
    // The Insert key puts the next new line before the current one; every other key forgets it.
    SetPosNrInsertKey(key == Qt::Key_Insert ? PosNrInsertKey : (key == PosNrInsertKey ? 0 : key));
}

// Handles the window's keys before the grid sees them. Setting key to 0 marks it as used up; keys
// left as they are go on to the grid.
void DocumentEditorWindow::gridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    // The keypad modifier is masked out, so a key on the keypad counts as pressed without
    // modifiers.
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        recordGridKey(key);
        for (const KeyCommand& c : keyCommands_)
            if (c.key == key) {
                // Used up before the command runs and even if the command is unavailable, so the
                // grid does not act on the key in its own way.
                key = 0;
                if (!unavailable_.contains(c.button))
                    RunDbAction(c.run);
                return;
            }
    }
    if (key == Qt::Key_PageUp && mods == Qt::ControlModifier) {
        key = 0;
        focusHeaderField();
        return;
    }
    // Ctrl+Del asks as the navigator's delete does before a line and its bookings go.
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        key = 0;
        RunDbAction([this] {
            Table* l = lines();
            if (l && l->isActive() && !l->isEmpty()
                && AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
                l->deleteRecord();
        });
        return;
    }
}

// Puts a handler in front of the one the constructor set, which still gets all other keys. The
// command is called as it is, not inside RunDbAction, so it has to deal with database errors
// itself.
void DocumentEditorWindow::bindGridAltW(const std::function<void()>& command)
{
    // The old handler is copied into the lambda before the assignment replaces it.
    Grid->onKeyDown = [command, frameKeys = Grid->onKeyDown](int& key, Qt::KeyboardModifiers m) {
        // Alt has to be the only modifier, so Alt+Shift+W goes on to the earlier handler.
        if (key == Qt::Key_W
            && (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier) {
            key = 0;
            command();
            return;
        }
        if (frameKeys)
            frameKeys(key, m);
    };
}

void DocumentEditorWindow::reject()
{
    // Esc that reached the window: what is pending is kept, as on closing.
    dropUntouchedLine();
    // The first step that answers true closes the window and spares the rest. A lost session comes
    // first because nothing can be posted then, and a vanished document comes before a post that
    // would have no row to go to.
    if (leaveLostSession() || leaveGoneDocument() || postForClose())
        QDialog::reject();
}

bool DocumentEditorWindow::leaveLostSession()
{
    return leaveUnstored(QString());
}

// Gives up the pending edits and tells the user what was in them. An empty refusal means that this
// happens only if the session is lost, and false is returned otherwise. With a refusal text,
// handed in by postForClose, it goes ahead without that test and shows the text with the list.
bool DocumentEditorWindow::leaveUnstored(const QString& refusal)
{
    if (refusal.isEmpty() && !SessionLostNow())
        return false;
    const LostSessionLeaving leaving;
    Table* h = header();
    Table* l = lines();
    // A field is named as the window shows it: by its column's title (a look-up column's for its
    // key) or its control's label; the line's long text by the column it is typed through.
    const auto title = [this, l](const Field* f) {
        const Field* through = l && l->isActive() && f == l->findField(QStringLiteral("S_Text"))
            ? l->findField(QStringLiteral("S_Kurztext"))
            : nullptr;
        for (int c = 0; c < Grid->columnCount(); ++c) {
            const Field* shown = Grid->columnField(c);
            if (shown && (shown == f || shown == through || WrittenField(*shown) == f)
                && !Grid->column(c).title.isEmpty())
                return Grid->column(c).title;
        }
        // If no column shows the field, the label of its control is tried, and the field's own
        // display label comes last.
        const QString shown = FieldLabelIn(this, f);
        return shown.isEmpty() ? f->displayLabel() : shown;
    };
    QStringList typed;
    const Field* cellField = nullptr;
    // An open cell editor holds a value that its field does not know yet, so it is read from the
    // editor itself. The entry is built from title and value, for example Menge „5“.
    QWidget* cell = Grid->indexWidget(Grid->currentIndex());
    if (cell && DbGridEditor::isChanged(cell)) {
        cellField = Grid->columnField(Grid->selectedIndex());
        typed << QStringLiteral("%1 „%2“").arg(
            cellField ? title(cellField) : QString(), DbGridEditor::editorValue(cell).toString());
        // Marked as written so that the same value is not taken for an open change again.
        DbGridEditor::markWritten(cell);
    }
    // Texts still in the controls are named too: written into their fields first.
    for (Table* t : {h, l}) {
        if (DocEditorIsEditing(t))
            RunDbAction([t] { emit t->updateRecordRequested(); });
    }
    typed << TypedNotTaken(this, {h, l});
    // A document not numbered yet is named by the window alone.
    const QString nr = h && h->isActive() && !h->isEmpty() ? RowValue::Str(*h, "R_Nr") : QString();
    // A window titled Rechnung with the number 105 is named Rechnung 105.
    const QString document = nr.isEmpty() ? windowTitle() : windowTitle() + u' ' + nr;
    // A value typed over in its open cell is named as the cell holds it, once.
    const auto label = [&title, cellField](const Field* f) {
        return cellField && (f == cellField || WrittenField(*cellField) == f) ? QString() : title(f);
    };
    const auto value = [](const Field* f) { return NamedValueText(*f); };
    if (refusal.isEmpty()) {
        // Told once as the editor goes: by what it held, else by the session's own words (an
        // input that met the loss in an editor holding nothing is told too).
        const QString text = LostSessionEditsText(document, {l, h}, typed, label, value);
        // lossTold_ limits the message to one per editor, although this method can be reached
        // several times while the window closes. The edits are dropped below each time.
        if (!std::exchange(lossTold_, true))
            ShowLostSessionBox(text.isEmpty() ? SessionLostText() : text);
    } else {
        const QString what = UnstoredEditsText(document, {l, h}, typed, label, value);
        ShowErrorRequest(what.isEmpty() ? refusal : refusal + u'\r' + what);
    }
    // The new document's header stored at the start cannot be deleted now: the next start drops it
    // while it has no lines.
    if (new_ && headerCreated_ && !spec_.keepEmptyNew && h && h->isActive() && !h->isEmpty()
        && h->state() != dsInsert && RowValue::Int(*h, "R_ID") == newId_ && l)
        NoteAbandonedNewDocument(*h, l->tableName());
    // Keeps runModal from calling dropEmptyNew afterwards, for which the row would have to be
    // deleted.
    headerCreated_ = false;
    DropLostSessionEdits({l, h});
    return true;
}

// True when the stored header row no longer exists, and the window may then close without posting.
// It works only in editors that supply goneText. A header still in insert state was not stored yet
// and does not count as gone.
bool DocumentEditorWindow::leaveGoneDocument()
{
    Table* h = header();
    Table* l = lines();
    if (!spec_.goneText || !h || !h->isActive() || h->isEmpty() || h->state() == dsInsert
        || DocumentStillStored(*h))
        return false;
    QWidget* cell = Grid->indexWidget(Grid->currentIndex());
    const bool typedInCell = cell && DbGridEditor::isChanged(cell);
    // With nothing pending the window closes without a word, as nothing the user typed is lost.
    if (DocEditorIsEditing(h) || (l && DocEditorIsEditing(l)) || typedInCell)
        ShowNoticeBox(spec_.goneText(RowValue::Str(*h, "R_Nr")));
    // Told: the cell's value is not offered to the lines again on closing.
    if (typedInCell)
        DbGridEditor::markWritten(cell);
    // Cancelled rather than posted, the line first and then the header, so that the later steps of
    // closing find no open edit.
    RunDbAction([h, l] {
        if (l && DocEditorIsEditing(l))
            l->cancel();
        if (DocEditorIsEditing(h))
            h->cancel();
    });
    return true;
}

// Posts what is pending in two steps, the second only if the first is done. A step can hand its
// refusal to leaveUnstored, which names the edits and gives them up. False means that the window
// has to stay open.
bool DocumentEditorWindow::postForClose()
{
    Table* h = header();
    Table* l = lines();
    const auto leave = [this](const QString& refusal) { return leaveUnstored(refusal); };
    CloseStep step = CloseStep::Done;
    // When the totals follow the lines, the header is posted together with the totals of its
    // stored lines. That comes before the general post, which would store it like any other row.
    if (h && l && h->isActive() && l->isActive() && DocTotalsFollowLines(*l))
        step = RunCloseStep([h, l] { PostHeaderWithStoredTotals(*l, *h); }, leave);
    if (step == CloseStep::Done)
        step = RunCloseStep([this] { PostEditedTables(this); }, leave);
    return step != CloseStep::Refused;
}

// The post behind F10. It takes the same order as postForClose but offers no way to give up the
// edits: a failure leaves them in the open window.
bool DocumentEditorWindow::postPending()
{
    Table* h = header();
    Table* l = lines();
    if (h && l && h->isActive() && l->isActive() && DocTotalsFollowLines(*l)
        && !RunDbAction([h, l] { PostHeaderWithStoredTotals(*l, *h); }))
        return false;
    return PostPendingEdits(this);
}

// Asks again until the number is at least minimum or the user cancels. With a minimum of 5, an
// entry of 3 shows the box and opens a new dialog with the preset. The value counts only when true
// is returned.
bool DocumentEditorWindow::askStart(const QString& preset, int minimum, int& value)
{
    for (;;) {
        QInputDialog dlg(this);
        dlg.setObjectName(QStringLiteral("InputAnfangswert"));
        dlg.setWindowTitle(QStringLiteral("Neuen Anfangswert eingeben"));
        dlg.setLabelText(QStringLiteral("Neuer Anfangswert:"));
        dlg.setTextValue(preset);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        value = StrToIntZero(dlg.textValue().trimmed());
        if (value >= minimum)
            return true;
        ShowErrorBox(QStringLiteral("Minimalwert muss >= %1 sein!").arg(minimum));
    }
}

void DocumentEditorWindow::renumberFromHere()
{
    Table* l = lines();
    if (!l || l->isEmpty())
        return;
    const int from = TrimPosNr(RowValue::Int(*l, "S_PosNr"));
    int start = 0;
    if (askStart(QString::number(from), from, start))
        RenumberPositions(from, start, *l);
}

void DocumentEditorWindow::renumberAll()
{
    Table* l = lines();
    if (!l)
        return;
    int start = 0;
    // The lowest int as minimum lets every entry through. What is 0 or less becomes 1 below: -3
    // starts at 1, while 10 starts at 10.
    if (!askStart(QStringLiteral("1"), std::numeric_limits<int>::min(), start))
        return;
    RenumberPositions(0, start <= 0 ? 1 : start, *l);
}

// Remembers only the id of the line. pasteLine reads the row when it is pasted, so changes stored
// in between come along, and a line deleted since then pastes nothing.
void DocumentEditorWindow::copyLine()
{
    if (Table* l = lines(); l && !l->isEmpty() && currentPosArt() < 3)
        copiedLine_ = RowValue::Int(*l, "S_ID");
}

// Appends a copy of the remembered line to the current document and posts it. Number, document
// reference and the fields named in pasteKeepsNew keep what the new line was given.
void DocumentEditorWindow::pasteLine()
{
    Table* l = lines();
    if (!l || copiedLine_ == 0)
        return;
    const bool refresh = GetAutoRefresh();
    DisableAutoRefresh();
    auto restore = qScopeGuard([refresh] {
        if (refresh)
            EnableAutoRefresh();
    });
    // Read through a second table object, so the search does not move the editor's own lines, and
    // the copied line may belong to another document.
    Table source(l->databaseName(), l->tableName());
    source.open();
    if (!source.locate(QStringLiteral("S_ID"), copiedLine_))
        return;
    // A line still being edited has to be settled before a new one can be appended.
    l->checkBrowseMode();
    // While the fields are copied the change rules must not recalculate: the totals would post
    // the half-copied line.
    LineCalcLockScope calcLock(DataModule1);
    l->append();
    const QList<Field*>& fields = l->fields();
    // Starts at 1, so the first field keeps the value the new line has in it.
    for (int i = 1; i < fields.size(); ++i) {
        Field* f = fields[i];
        const QString name = f->fieldName();
        // The line keeps its own number and stays with this document.
        if (f->fieldNo() < 0 || name.compare(QStringLiteral("S_PosNr"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("S_Ref"), Qt::CaseInsensitive) == 0
            || spec_.pasteKeepsNew.contains(name, Qt::CaseInsensitive))
            continue;
        Field* from = source.findField(name);
        if (!from)
            continue;
        try {
            f->setValue(from->value());
        } catch (const EDatabaseError&) {
            // A value the field refuses keeps the new line's default.
        }
    }
    // Released before the post, so that the rules are active again when the complete line is
    // stored.
    calcLock.release();
    l->post();
}

// Refreshes the read-only fields and sorts out what an activation means: first show, return from a
// picker or return to the window. The event still goes on to QDialog in each case.
bool DocumentEditorWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        // Service mode and the state of the document may have changed while another window was in
        // front, so the locks are set anew each time. The tab stops depend on them and come last.
        if (lockedNumber_)
            lockedNumber_->setDataReadOnly(!IsServiceMode());
        for (DbEdit* party : std::as_const(lockedParties_))
            party->setDataReadOnly(!headerChangeable());
        updateTabStops();
    }
    // The first show counts as the first activation; the platform's activation that follows it
    // is the same one.
    // Gone to another window while the text editor's return was awaited: the return is past.
    if (e->type() == QEvent::WindowDeactivate) {
        textReturn_ = false;
        modalReturn_.deactivated(*this);
    }
    if (e->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // Makes the platform's own activation after the first show pass without effect; otherwise
        // activate would run twice and move the focus from the header field into the grid.
        skipActivation_ = true;
        activate();
    } else if (e->type() == QEvent::WindowActivate) {
        // Back from a picker or calendar opened from a header field, chosen or cancelled: the
        // keyboard goes back to that field, and a new document stays one.
        QWidget* from = modalReturn_.take();
        if (skipActivation_)
            skipActivation_ = false;
        else if (from && from != Grid && !Grid->isAncestorOf(from))
            from->setFocus(Qt::ActiveWindowFocusReason);
        else
            activate();
    }
    return QDialog::event(e);
}

// Sees the events of the grid, the header fields and the line buttons before they do. Returning
// true keeps an event from its control, so that happens only where a command has replaced the
// control's own reaction or a cell refuses its value.
bool DocumentEditorWindow::eventFilter(QObject* watched, QEvent* e)
{
    // A line button takes no keyboard, so the cell it leaves does not hear of it: a value the
    // cell cannot take refuses the button as it refuses the button's key.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
        && watched->parent() == LineButtons && qobject_cast<QPushButton*>(watched)
        && static_cast<QWidget*>(watched)->isEnabled() && !Grid->writeOpenCell())
        return true;
    // The take-over menu opens on its default item, so one Enter takes it.
    if (watched == VorlageMenu && e->type() == QEvent::Show && VorlageMenu->defaultAction())
        VorlageMenu->setActiveAction(VorlageMenu->defaultAction());
    if (watched == Grid && e->type() == QEvent::KeyPress && lineTextKey(*static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == Grid && e->type() == QEvent::FocusOut) {
        // Leaving the grid for a control of this window that is not the line's own drops a line
        // nobody typed into; a picker or box over the window keeps it.
        const QWidget* now = QApplication::focusWidget();
        // No focus widget means that the focus has left the application, and another window means
        // a picker or box. Both keep the new line, as does a control bound to the line source.
        if (now && now->window() == this && now != Grid && !Grid->isAncestorOf(now)
            && BoundDataSource(now) != spec_.lineSource)
            dropUntouchedLine();
    }
    if (e->type() == QEvent::MouseButtonPress) {
        const auto press = pressCommands_.constFind(watched);
        if (press != pressCommands_.constEnd()) {
            RunDbAction(*press);
            return true;
        }
    }
    const auto command = commands_.constFind(watched);
    // With the focus in a header field the line buttons and the navigator go off; entering the
    // grid switches them on again.
    if (e->type() == QEvent::FocusIn && qobject_cast<DbEdit*>(watched))
        setLineButtonsEnabled(false);
    if (command != commands_.constEnd()) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            RunDbAction(*command);
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Other modifiers beside Alt do not matter here, unlike in bindGridAltW.
            if (k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier)) {
                RunDbAction(*command);
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<DbEdit*>(watched)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The counterpart of Ctrl+PageUp in gridKeyDown, which leads from the grid back to the
        // header.
        if (k->key() == Qt::Key_PageDown && (k->modifiers() & Qt::ControlModifier)) {
            Grid->setFocus();
            setLineButtonsEnabled(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void DocumentEditorWindow::closeEvent(QCloseEvent* e)
{
    // A value still in its cell is typed: its line is no untouched one, and is stored or named.
    if (!Grid->hasTypedCell())
        dropUntouchedLine();
    // A refused post keeps the editor open with the row; a lost session stores nothing, so it
    // closes with what was not stored named.
    if (!leaveLostSession() && !leaveGoneDocument() && !postForClose()) {
        // Only reached when all three steps said no: the post was refused and the user still has
        // the row to correct.
        e->ignore();
        return;
    }
    // For a visible dialog QDialog::closeEvent calls reject, so the steps above are gone through
    // once more. This is one reason why leaveUnstored keeps lossTold_.
    QDialog::closeEvent(e);
}
