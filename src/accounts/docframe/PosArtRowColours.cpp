/*
 * Gives a line row the background of its position kind while the view prepares a cell for
 * painting. Dataset and switch are read through the stored pointers on each call, so both objects
 * must outlive the delegate; a change of the switch shows at the next repaint.
 */
#include "accounts/docframe/PosArtRowColours.h"

#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/documents/DMFaktura.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"

PosArtRowColours::PosArtRowColours(
    const DataSource* lines, const bool* enabled, bool colourPageBreaks, QObject* parent)
    : QStyledItemDelegate(parent)
    , lines_(lines)
    , enabled_(enabled)
    , colourPageBreaks_(colourPageBreaks)
{
}

void PosArtRowColours::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    Table* t = lines_ ? lines_->dataSet() : nullptr;
    if (!*enabled_ || !t || !t->isActive())
        return;
    Field* kind = t->findField(QStringLiteral("S_PosArt"));
    if (!kind)
        return;
    // The view's row number is used as the table's row number, so the colours are right only while
    // both have the same order.
    const int posArt = t->valueAt(index.row(), int(t->fields().indexOf(kind))).toInt();
    if (posArt == PosArtNeueSeite && !colourPageBreaks_)
        return;
    const QColor c = DocumentEditorWindow::PosArtColor(posArt);
    if (c.isValid())
        option->backgroundBrush = c;
}
