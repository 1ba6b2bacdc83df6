#pragma once

#include "platform/ui/grid/DbGridColumn.h"
#include "platform/ui/source/FollowedSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <deque>

class DataSource;
class Field;
class Table;
class QWidget;

// The rows of a data source's table for a grid. Only the rows a view asks for are read, through
// the table's row access, and kept in a small cache; a table of any size opens at once.
// Columns are in their definition order (the view keeps the user's visual order).
class DbGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbGridModel(QObject* parent = nullptr);

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    Table* table() const; // nullptr while the source is inactive

    // Without columns of its own the grid shows every visible field of the table, made anew
    // whenever the table opens.
    const QVector<DbGridColumn>& columns() const { return columns_; }
    void setColumns(const QVector<DbGridColumn>& columns);
    void useDefaultColumns();
    bool hasDefaultColumns() const { return defaultColumns_; }
    void setColumnTitleColor(int column, const QColor& color);
    void setColumnTitle(int column, const QString& title);
    Field* columnField(int column) const;

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Rows read from the table so far; a test and benchmark figure.
    qint64 fetchCount() const { return fetchCount_; }
    void resetFetchCount() { fetchCount_ = 0; }
    int cacheCapacity() const { return capacity_; }
    void setCacheCapacity(int rows);
    // A cell's text as shown, read without keeping its row: a measure taken before the look-up
    // lists are open must not leave their names empty.
    QString shownText(int row, int column) const;
    // Drops every cached row (the next paint reads them again).
    void invalidate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // setData of what the user typed into the cell's editor (a refused value: TypedText.h).
    bool writeTyped(const QModelIndex& index, const QVariant& value, QWidget* editor);

signals:
    // The default columns were made anew (the grid sets their widths).
    void columnsRebuilt();

private:
    QString cellText(int row, int fieldIndex) const;
    const QStringList& rowTexts(int row) const;
    // Rows another workstation kept from being read are painted again a moment later.
    void paintAgainLater() const;
    void resolveFields();
    void buildDefaultColumns();
    void reset();
    void checkRowCount();
    void recordChanged();
    void stateChanged();
    void currentRowChanged(int row);

    FollowedSource source_;
    QVector<DbGridColumn> columns_;
    QVector<int> fieldIndexes_; // per column; -1 when the table has no such field
    bool defaultColumns_ = true;
    bool readOnly_ = false;
    int rows_ = 0;
    int currentRow_ = -1;
    int capacity_ = 256;
    mutable QHash<int, QStringList> cache_;
    mutable std::deque<int> cacheOrder_;
    mutable qint64 fetchCount_ = 0;
    mutable bool paintPending_ = false;
    static constexpr int kPaintAgainMs = 500;
};
