/*
 * Shows how many rows a table has and which one is current, in a pair of labels. The two builders
 * differ in placement: one inserts captions and labels into an existing tool bar, the other stacks
 * them in a new column. ShowRecordPosition fills the labels from the table, and
 * KeepRecordPositionShown reruns the caller's callback on two signals of the data source.
 */
#include "masterdata/RecordPositionLabels.h"

#include "core/base/Common.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

RecordPositionLabels AddRecordPositionLabels(QWidget* toolBar)
{
    RecordPositionLabels labels;
    labels.count = NewNamed<QLabel>("lbRecordCount", toolBar);
    labels.number = NewNamed<QLabel>("lbRecordNo", toolBar);
    // Fixed pitch, so that the padded numbers line up; room for five digits before they show.
    for (QLabel* l : {labels.count, labels.number}) {
        l->setFont(QFont(QStringLiteral("Monospace")));
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 4);
    }
    // Inserting at count minus one keeps the last item at the end: with three items in the bar,
    // captions, values and spacing take positions 2 to 6 and the old last item moves to 7. An
    // empty bar starts at 0.
    if (auto* bar = qobject_cast<QHBoxLayout*>(toolBar->layout())) {
        const int at = std::max(bar->count() - 1, 0);
        bar->insertWidget(at, new QLabel(QStringLiteral("Datensätze:"), toolBar));
        bar->insertWidget(at + 1, labels.count);
        bar->insertSpacing(at + 2, 8);
        bar->insertWidget(at + 3, new QLabel(QStringLiteral("Satznummer:"), toolBar));
        bar->insertWidget(at + 4, labels.number);
    }
    return labels;
}

QBoxLayout* AddStackedRecordPositionLabels(QWidget* panel, RecordPositionLabels& labels)
{
    auto* column = new QVBoxLayout();
    column->addWidget(new QLabel(QStringLiteral("Datensätze:"), panel));
    labels.count = NewNamed<QLabel>("lbRecordCount", panel);
    labels.count->setAlignment(Qt::AlignRight);
    column->addWidget(labels.count);
    column->addWidget(new QLabel(QStringLiteral("Satznummer:"), panel));
    labels.number = NewNamed<QLabel>("lbRecordNo", panel);
    labels.number->setAlignment(Qt::AlignRight);
    column->addWidget(labels.number);
    return column;
}

int ShownRecordNumber(int recNo, int recordCount)
{
    // A recNo of -1 in a table of five rows gives 0, and a table without rows gives 0 whatever
    // recNo says.
    return recordCount > 0 ? std::max(recNo, 0) : 0;
}

void ShowRecordPosition(const RecordPositionLabels& labels, const Table* table)
{
    const bool open = table && table->isActive();
    const int count = open ? table->recordCount() : 0;
    const int number = open ? ShownRecordNumber(table->recNo(), count) : 0;
    labels.count->setText(IntToStrWidth(count, 5));
    labels.number->setText(IntToStrWidth(number, 5));
}

void KeepRecordPositionShown(QObject* context, DataSource* source, std::function<void()> show)
{
    if (!source)
        return;
    QObject::connect(source, &DataSource::stateChanged, context, [show] { show(); });
    QObject::connect(source, &DataSource::layoutChanged, context, [show] { show(); });
}
