#include "shell/texts/DbRtfDlg.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDBGrid.h"
#include "core/startup/Globals.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/texts/TextAmountMarkers.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace
{

Table* tableOf(const DbRichEdit* editor)
{
    return editor->dataSource() ? editor->dataSource()->dataSet() : nullptr;
}

// The title of a group box on the screen.
QRect GroupTitleOnScreen(const QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title
        = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return {box.mapToGlobal(title.topLeft()), title.size()};
}

// A widget that shows something of its own: a control with inner parts of Qt's (a text box, a
// list, a box of choices, a group's frame) as a whole, else one with no shown widgets inside.
bool ShowsItsOwn(const QWidget& w)
{
    if (qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QComboBox*>(&w)
        || qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QGroupBox*>(&w))
        return true;
    if (w.metaObject() == &QWidget::staticMetaObject)
        return false;
    const QList<QWidget*> inside = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::none_of(inside.begin(), inside.end(), [](const QWidget* c) { return c->isVisible(); });
}

QRect OnScreen(const QWidget& w)
{
    return {w.mapToGlobal(QPoint(0, 0)), w.size()};
}

// Something of the window the user reads or works with within the screen area, the control aside:
// a label, button, field, text box, tab or the title of a group around the control.
bool WindowPartsWithin(const QWidget& control, const QRect& area)
{
    for (const QWidget* up = control.parentWidget(); up; up = up->parentWidget()) {
        const auto* box = qobject_cast<const QGroupBox*>(up);
        if (box && !box->title().isEmpty() && GroupTitleOnScreen(*box).intersects(area))
            return true;
        if (up->isWindow())
            break;
    }
    const QRect under = OnScreen(control);
    const QList<QWidget*> parts = control.window()->findChildren<QWidget*>();
    return std::any_of(parts.begin(), parts.end(), [&](const QWidget* w) {
        // Nothing around the control, nothing of it, nothing it hides (the view it stands in for).
        if (!w->isVisible() || w->isWindow() || w == &control || w->isAncestorOf(&control)
            || control.isAncestorOf(w) || !ShowsItsOwn(*w))
            return false;
        const QRect rect = OnScreen(*w);
        return rect.intersects(area) && !under.contains(rect);
    });
}

} // namespace

TF_DbRtf::TF_DbRtf(QWidget* owner, Field* amountField)
    : RichTextEditorDialog(owner)
    , owner_(owner)
    , amountField_(amountField)
{
    setObjectName(QStringLiteral("F_DbRtf"));
    setEditor(new DbRichEdit(this));
    Berechnen1 = NewNamed<QAction>("Berechnen1", QStringLiteral("Berechnen"), this);
    Berechnen1->setVisible(amountField != nullptr);
    PopupCalc->insertAction(Textbausteinladen1, Berechnen1);
    connect(Berechnen1, &QAction::triggered, this, &TF_DbRtf::Berechnen1Click);
    // Every key and mouse release in the editor puts the table into edit state.
    dbEditor()->viewport()->installEventFilter(this);
    connect(dbEditor(), &QTextEdit::selectionChanged, this, [this] { updateStyleButtons(); });
}

bool TF_DbRtf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            escape();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)
        enterEditState();
    return RichTextEditorDialog::eventFilter(watched, event);
}

bool TF_DbRtf::enterEditState()
{
    // The editor edits whether or not the caller's data source edits on typing.
    Table* table = tableOf(dbEditor());
    if (!table || !table->isActive())
        return false;
    if (IsEditing(table))
        return true;
    return RunDbAction([&] { table->edit(); }) && IsEditing(table);
}

void TF_DbRtf::escape()
{
    DbRichEdit* editor = dbEditor();
    if (editor->isTextChanged()) {
        if (!AskYesNo(QStringLiteral("Möchten Sie die Änderungen verwerfen?"))) {
            editor->setFocus();
            return;
        }
        editor->dropChanges();
    }
    btnCloseClick();
}

void TF_DbRtf::typeAtEnd(const QString& typed)
{
    // Typing goes on at the end of the text, however the bar was opened.
    const bool typing = !typed.isEmpty() && enterEditState();
    DbRichEdit* editor = dbEditor();
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    if (typing)
        editor->insertPlainText(typed);
}

DbRichEdit* TF_DbRtf::dbEditor() const
{
    return static_cast<DbRichEdit*>(Editor);
}

void TF_DbRtf::attachTo(DbRichEdit* control)
{
    // The tool bar sits just above the control and the editor covers it; where the window shows
    // something there (its buttons, a heading, a tab), the bar lies over the control's top
    // instead: the user sees what the text is, and a click meant for a button never reaches the
    // editor. The bar lies over nothing of the window but the control: a control narrower than
    // the bar reaches into the free room beside it, in the window or beyond it on the screen,
    // else it keeps to the control and its last buttons wait behind its arrow. The window never
    // grows for the bar: a worker typing on in it finds every control where it was.
    const int barHint = EditToolBar->sizeHint().width();
    const QPoint p = control->mapToGlobal(QPoint(0, 0));
    const int width = control->width() - 3;
    const QWidget* window = control->window();
    const QScreen* screen = control->screen();
    const QRect room
        = screen ? screen->availableGeometry() : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    int barWidth = std::max(width, std::min(barHint, room.width()));
    int barLeft = std::max(room.left(), std::min(p.x(), room.right() + 1 - barWidth));
    const QRect above(barLeft, p.y() - kToolBarHeight + 1, barWidth, kToolBarHeight - 1);
    const int barAbove = WindowPartsWithin(*control, above) ? 0 : kToolBarHeight - 1;
    if (barAbove == 0 && WindowPartsWithin(*control, QRect(barLeft, p.y(), barWidth, kToolBarHeight))) {
        barWidth = width;
        barLeft = p.x();
    }
    const QRect small(barLeft, p.y() - barAbove, barWidth, control->height() + barAbove - 5);
    if (barWidth == width)
        setSmallGeometry(small);
    else
        setSmallGeometry(
            small, QRect(p.x() - barLeft, kToolBarHeight, width, small.height() - kToolBarHeight));
    dbEditor()->setDataSource(control->dataSource());
    dbEditor()->setDataField(control->dataField());
}

void TF_DbRtf::prepare()
{
    DbRichEdit* editor = dbEditor();
    Table* table = tableOf(editor);
    editor->changeQuietly([&] {
        if (DefaultFont)
            editor->setFont(*DefaultFont);
        applyDefaultFontIfEmpty();
    });
    if (table && table->isActive()) {
        enterEditState();
        // Without configured tab stops the text keeps its own.
        if (!TabStops.isEmpty())
            editor->changeQuietly([&] { ApplyTabStops(editor); });
    }
}

void TF_DbRtf::detach()
{
    dbEditor()->setDataSource(nullptr);
}

bool TF_DbRtf::beforeChange()
{
    return enterEditState();
}

QString TF_DbRtf::blockFolder() const
{
    return TextbstPath;
}

QWidget* TF_DbRtf::blockOwner()
{
    return owner_;
}

QRect TF_DbRtf::largeGeometry() const
{
    const QWidget* window = owner_ ? owner_->window() : nullptr;
    return window ? window->geometry() : geometry();
}

void TF_DbRtf::Berechnen1Click()
{
    DbRichEdit* editor = dbEditor();
    Table* table = tableOf(editor);
    if (!table || !table->isActive() || !amountField_)
        return;
    const QTextCursor selection = editor->textCursor();
    if (editor->document()->isModified() && IsEditing(table)) {
        if (!RunDbAction([&] { table->post(); }))
            return;
    }
    const TextAmount amount
        = SumTextAmountMarkers(editor->document()->toPlainText().split(QLatin1Char('\n')));
    if (amount.pairs > 0) {
        RunDbAction([&] {
            table->edit();
            amountField_->setAsCurrency(RoundMoney(amount.sum));
        });
    }
    enterEditState();
    editor->setTextCursor(selection);
}

bool EditDbRichText(QWidget* owner, DbRichEdit* control, Field* amountField, const QString& typed)
{
    if (!control)
        return false;
    // A pending change is posted and the row put into edit before the editor is built: a wait for
    // another workstation begins with the input, and an input refused (busy, a row another
    // workstation holds, a lost session) is told once and opens no editor behind its box.
    if (Table* table = tableOf(control); table && table->isActive()) {
        const unsigned long long refusals = OtherWorkstationRefusals();
        bool refused = IsEditing(table) && !RunDbAction([&] { table->post(); });
        if (!refused && !IsEditing(table) && refusals == OtherWorkstationRefusals())
            refused = !RunDbAction([&] { table->edit(); });
        if (refused || refusals != OtherWorkstationRefusals())
            return false;
    }
    auto dialog = std::make_unique<TF_DbRtf>(owner, amountField);
    dialog->attachTo(control);
    dialog->prepare();
    dialog->typeAtEnd(typed);
    dialog->runModal();
    Table* table = tableOf(control);
    if (table && table->isActive()) {
        // A pending change is posted first, then the data are read anew.
        RunDbAction([&] {
            table->checkBrowseMode();
            table->refresh();
        });
    }
    dialog->detach();
    return true;
}

void EditDbRichTextOver(QWidget* owner, QTextEdit* view, Field* field)
{
    if (!view || !field || !field->dataSet() || !field->dataSet()->isActive())
        return;
    DataSource source(field->dataSet());
    // A child of the view's parent at the view's place, so the editor lies exactly over the view.
    auto control = std::make_unique<DbRichEdit>(view->parentWidget());
    control->setGeometry(view->geometry());
    control->bind(&source, field->fieldName());
    EditDbRichText(owner, control.get(), nullptr);
}
