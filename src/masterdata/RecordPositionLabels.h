#pragma once

#include <functional>

class DataSource;
class QLabel;
class QObject;
class QBoxLayout;
class QWidget;
class Table;

// "Datensätze:" and "Satznummer:" with their labels ("lbRecordCount", "lbRecordNo") in a
// master-data tool bar, before its last item (the help button).
struct RecordPositionLabels {
    QLabel* count = nullptr;
    QLabel* number = nullptr;
};

RecordPositionLabels AddRecordPositionLabels(QWidget* toolBar);
// The same for a narrow side panel: each caption above its right-aligned value, in a column the
// caller places (and may add to).
QBoxLayout* AddStackedRecordPositionLabels(QWidget* panel, RecordPositionLabels& labels);
// The number of the current record as the labels show it: 0 where the table's own is -1 (no
// records, a record being inserted).
int ShownRecordNumber(int recNo, int recordCount);
// The table's record count and current record number, each right-aligned in at least five
// characters; 0 for a closed or empty table.
void ShowRecordPosition(const RecordPositionLabels& labels, const Table* table);
// A post, a delete or a new view of the rows moves no cursor, yet changes count or number:
// `show` runs after each of them too, as long as `context` lives.
void KeepRecordPositionShown(QObject* context, DataSource* source, std::function<void()> show);
