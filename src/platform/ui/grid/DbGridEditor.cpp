#include "platform/ui/grid/DbGridEditor.h"

#include "platform/db/values/Field.h"
#include "platform/ui/controls/LookupChoices.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/keys/TextKeys.h"
#include "platform/ui/window/MessageBoxScope.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include <climits>

namespace
{

// The row the drop-down showed when it opened.
constexpr const char* kOpenedAt = "dbGridOpenedAt";

} // namespace

DbGridEditor::DbGridEditor(DbGrid* grid)
    : QStyledItemDelegate(grid)
    , grid_(grid)
{
}

const QAbstractItemDelegate* DbGridEditor::painter() const
{
    const QAbstractItemDelegate* d = grid_->itemDelegate();
    return d && d != this ? d : nullptr;
}

void DbGridEditor::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (const QAbstractItemDelegate* d = painter())
        d->paint(p, option, index);
    else
        QStyledItemDelegate::paint(p, option, index);
}

QSize DbGridEditor::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (const QAbstractItemDelegate* d = painter())
        return d->sizeHint(option, index);
    return QStyledItemDelegate::sizeHint(option, index);
}

QWidget* DbGridEditor::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Field* f = grid_->gridModel()->columnField(index.column());
    // A look-up column and a yes/no column take only their values.
    if (f && (f->isLookup() || IsYesNoField(*f))) {
        const QVector<LookupChoice> choices = f->isLookup() ? LookupChoices(*f) : YesNoChoices(*f);
        if (choices.isEmpty())
            return nullptr;
        auto* box = NewNamed<QComboBox>("GridLookupEditor", parent);
        box->setFrame(false);
        for (const LookupChoice& c : choices)
            box->addItem(c.text, c.key);
        // A choice, also by typed letters, is written at once.
        auto* self = const_cast<DbGridEditor*>(this);
        connect(box, &QComboBox::activated, self, [self, box] {
            if (self->grid_->ownsEditor(box))
                emit self->commitData(box);
        });
        grid_->editorOpened(box, index);
        return box;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (f && f->dataType() == ftString && f->size() > 0)
            line->setMaxLength(f->size());
        // The value stays where it stood in the cell (an amount at the right), under the mouse
        // that clicked it.
        const QVariant align = index.data(Qt::TextAlignmentRole);
        if (align.isValid())
            line->setAlignment(Qt::Alignment(align.toInt()));
    }
    if (editor)
        grid_->editorOpened(editor, index);
    return editor;
}

int DbGridEditor::shownPlaceAt(
    QStyleOptionViewItem option, const QModelIndex& index, int x, QString& shown) const
{
    option.rect = grid_->visualRect(index);
    initStyleOption(&option, index);
    shown = option.text;
    // Laid out as the style draws an item's text: inside its text rectangle, less a margin.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area
        = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(option.font);
    const QRect text = QStyle::alignedRect(option.direction, option.displayAlignment,
        QSize(metrics.horizontalAdvance(shown), area.height()), area);
    int nearest = 0;
    int distance = INT_MAX;
    for (int place = 0; place <= shown.size(); ++place) {
        const int d = qAbs(text.left() + metrics.horizontalAdvance(shown.left(place)) - x);
        if (d < distance) {
            distance = d;
            nearest = place;
        }
    }
    return nearest;
}

void DbGridEditor::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QVariant key = index.data(Qt::EditRole);
        int at = -1;
        for (int i = 0; i < box->count() && at < 0 && !key.isNull(); ++i) {
            if (box->itemData(i).toString() == key.toString())
                at = i;
        }
        box->setCurrentIndex(at);
        box->setProperty(kOpenedAt, at);
        return;
    }
    // What the user typed stays when the row is shown anew (its edit state, a refused value).
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    if (line->isModified())
        return;
    // A value selected as a whole stays selected, to be typed over.
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() == text)
        return;
    const bool wholeSelected = line->hasSelectedText() && line->selectedText() == line->text();
    line->setText(text);
    if (wholeSelected)
        line->selectAll();
    line->setModified(false);
}

void DbGridEditor::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    grid_->writeEditor(editor, index);
}

bool DbGridEditor::isChanged(const QWidget* editor)
{
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentIndex() != box->property(kOpenedAt).toInt();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->isModified();
    return false;
}

QVariant DbGridEditor::editorValue(const QWidget* editor)
{
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentData();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return {};
}

void DbGridEditor::markWritten(QWidget* editor)
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setProperty(kOpenedAt, box->currentIndex());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setModified(false);
}

bool DbGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    // An editor the grid no longer has neither commits nor closes on its last keys or focus.
    if (!grid_)
        return false;
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::FocusOut)
        && !grid_->ownsEditor(qobject_cast<QWidget*>(watched)))
        return false;
    if (event->type() == QEvent::ShortcutOverride && IsPickerKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && grid_->editorKey(editor, static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // A message box, another window or a pop-up menu took the focus: the cell is not left,
        // its value stays in the open editor.
        if (!LeavesControl(qobject_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)))
            return false;
        // A refused value stays in its cell, which takes the keyboard back.
        const Qt::FocusReason leftBy = static_cast<QFocusEvent*>(event)->reason();
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && editor == grid_->editor_ && isChanged(editor) && !grid_->writeLeftCell(leftBy))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
