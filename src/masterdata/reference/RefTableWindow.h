#pragma once

#include "masterdata/MasterDataWindow.h"
#include "platform/ui/grid/DbGridColumn.h"

#include <QEventLoop>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class TF_RefTable;

// One small reference table in the master-data frame: what differs between the tables.
struct RefTableConfig {
    // Frame settings (objectName, caption, right, list form, help page, placement, grid name,
    // number proposal). spec.source stays empty when tableName names a table of the window's own.
    MasterDataSpec spec;
    // The window's own table on TuloDB; empty: spec.source is a data-module table.
    QString tableName;
    QString indexName; // of the own table; empty: primary key
    QVector<DbGridColumn> columns;
    // The navigator with edit, post and cancel instead of "Überneh&men" / "&Abbrechen".
    bool fullNavigator = false;
    // Rules of the own table.
    std::function<void(Table&)> newRecord;
    std::function<void(Table&)> beforeDelete;
    // The list print with the chosen layout file.
    std::function<void(bool preview, const QString& layoutFile)> print;
    // Detail pages and handlers beyond the grid; without it the page control is hidden.
    std::function<void(TF_RefTable&)> build;
};

// The window of a reference table: grid, navigator, print, help and close in the master-data
// frame, created for one call and shown modally.
class TF_RefTable : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_RefTable(RefTableConfig config, QWidget* parent = nullptr);
    ~TF_RefTable() override;

    const RefTableConfig& config() const { return config_; }
    QPushButton* sbtnClose; // "sbtnClose": "S&chließen"

    // Opens the table and moves to a new row (append) or the last row.
    void openTable(bool append);
    // Shows the window modally until it is closed.
    void showModal();

protected:
    void printList(bool preview, const QString& layoutFile) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Prepared {
    };
    TF_RefTable(RefTableConfig prepared, QWidget* parent, Prepared);

    RefTableConfig config_;
    QEventLoop* loop_ = nullptr;
};

// Builds the window of the configuration, opens its table, shows it modally and closes the own
// table afterwards (also after an error).
void ShowRefTableForm(RefTableConfig config, bool append);
