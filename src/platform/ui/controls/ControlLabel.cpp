#include "platform/ui/controls/ControlLabel.h"

#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/controls/LookupChoices.h"

#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QPair>
#include <QWidget>

#include <climits>

namespace
{

QString LabelText(const QLabel* label)
{
    QString text = label->text();
    text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    text = text.trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

// The grid layout that holds the control itself, with the control's place in it.
QGridLayout* GridOf(const QWidget* control, int& row, int& column)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return nullptr;
    QList<QGridLayout*> grids = parent->findChildren<QGridLayout*>();
    if (auto* own = qobject_cast<QGridLayout*>(parent->layout()))
        grids.prepend(own);
    for (QGridLayout* grid : std::as_const(grids)) {
        const int index = grid->indexOf(control);
        if (index < 0)
            continue;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return grid;
    }
    return nullptr;
}

using Cells = QMap<QPair<int, int>, QWidget*>; // (row, column) -> the widget starting there

Cells ShownCells(QGridLayout* grid)
{
    Cells cells;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* w = grid->itemAt(i)->widget();
        if (!w || w->isHidden())
            continue;
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        cells.insert({row, column}, w);
    }
    return cells;
}

const QLabel* BuddyLabel(const QWidget* control)
{
    for (const QLabel* l : control->window()->findChildren<QLabel*>())
        if (l->buddy() == control && !l->isHidden())
            return l;
    return nullptr;
}

// The label that belongs to the control: its buddy, else a label in the cell before it.
QString OwnLabel(const QWidget* control, const Cells& cells, int row, int column)
{
    if (const QLabel* l = BuddyLabel(control))
        return LabelText(l);
    if (const auto* l = qobject_cast<const QLabel*>(cells.value({row, column - 1})); l && !l->buddy())
        return LabelText(l);
    return {};
}

// Where the control stands among the rows of its form: its grid row, else its top edge.
int RowOf(const QWidget* control)
{
    int row = 0;
    int column = 0;
    return GridOf(control, row, column) ? row : control->y();
}

QString OwnLabelOf(const QWidget* control)
{
    int row = 0;
    int column = 0;
    if (QGridLayout* grid = GridOf(control, row, column))
        return OwnLabel(control, ShownCells(grid), row, column);
    const QLabel* l = BuddyLabel(control);
    return l ? LabelText(l) : QString();
}

} // namespace

QString ControlLabel(const QWidget* control)
{
    if (!control)
        return {};
    if (const QString own = OwnLabelOf(control); !own.isEmpty())
        return own;
    // Back along the order the worker goes through the form with Tab, over the block's unlabelled
    // controls, to the first one with a label: the block's.
    int line = 1;
    for (const QWidget* w = control->previousInFocusChain(); w && w != control;
         w = w->previousInFocusChain()) {
        if (w->parentWidget() != control->parentWidget() || w->isHidden()
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        ++line;
        const QString head = OwnLabelOf(w);
        if (head.isEmpty())
            continue;
        if (RowOf(w) == RowOf(control))
            return head;
        return QStringLiteral("%1, Zeile %2").arg(head).arg(line);
    }
    return {};
}

QString FieldLabelIn(const QWidget* window, const Field* field)
{
    for (const FieldLink* link : window->findChildren<FieldLink*>()) {
        const Field* shown = link->field();
        // A look-up control writes the key field it stands for.
        if (!shown || (shown != field && WrittenField(*shown) != field))
            continue;
        if (const QString label = ControlLabel(qobject_cast<const QWidget*>(link->parent()));
            !label.isEmpty())
            return label;
    }
    return {};
}
