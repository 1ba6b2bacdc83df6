#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class DataSource;
class DbGrid;
class Table;

// The mark panel of the control-report windows: every head of a database (working or archive)
// in print-date order with its object's name and the mark "Wahl". A click toggles the mark of
// the row; Return or Space toggle and move down, J marks and N unmarks (and move down), the
// cursor keys move; other keys do nothing here. Escape asks to leave the mark mode.
class BerichtMarkPanel : public QFrame
{
    Q_OBJECT
public:
    BerichtMarkPanel(const QString& databaseName, QWidget* parent = nullptr);
    ~BerichtMarkPanel() override;

    DbGrid* DBGridMark = nullptr;
    Table* TabMark() const { return mark_.get(); }

    void openTable();
    void closeTable();
    // Re-reads the heads (after marks written through other cursors).
    void refresh();
    // The mark of the current head: toggled, or set, and then the next row.
    void toggleCurrent();
    void setCurrent(bool marked, bool moveDown);
    // Makes the head with that id current; false when it is not there.
    bool gotoHead(int headId);

signals:
    void leaveRequested();

private:
    std::unique_ptr<Table> mark_;
    DataSource* source_ = nullptr;
};
