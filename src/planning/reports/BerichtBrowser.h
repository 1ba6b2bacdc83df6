#pragma once

#include "planning/reports/BerichtColumns.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <span>

class BerichtMarkPanel;
class DataSource;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class GridSearch;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class Table;

// What tells the working control reports from the archived ones.
struct BerichtBrowserKind {
    QString databaseName; // TuloDB or AblageDB
    const char* objectName;
    const char* title;
    const char* headTableName; // object names of the cursors
    const char* lineTableName;
    bool headsReadOnly;
    bool linesReadOnly;
    const char* helpPage;
    std::span<const BerichtColumn> lineColumns;
    // The mark grid opens on the current head (else on the first) and the navigator deletes heads.
    bool archive;
};

// The frame both control-report windows share: objects, their report heads and the lines of the
// current head, the search box with the navigator, the mark panel over it all and the preview of
// the current head. The windows add their buttons (before the grids, so Tab keeps their order),
// the text panel and the layout. Their commands differ on purpose and stay in each window: the
// working reports are created, printed, deleted and archived by marks, the archive prints again
// and deletes by date.
class BerichtBrowser : public QDialog
{
    Q_OBJECT
public:
    ~BerichtBrowser() override;

    DbGrid* GridObjekt = nullptr;
    DbGrid* GridBerkopf = nullptr;
    DbGrid* GridBerSatz = nullptr;
    DbRichEdit* DBREKontrollText = nullptr;
    BerichtMarkPanel* PanelMark = nullptr;
    QLineEdit* EditSearch = nullptr; // "&Suchen"
    DbNavigator* Navigator = nullptr;
    QPushButton* btnSelect = nullptr; // "W&ählen"
    QPushButton* btnInfo = nullptr; // "&?Info?"
    QPushButton* btnClose = nullptr; // "S&chließen"
    QAction* Vorschau = nullptr; // pop-up of the heads

    virtual void openTables();
    void closeTables();
    bool markMode() const { return markMode_; }
    void setMarkMode(bool on);
    // Previews the current head on the variant the user picks.
    void PreviewCurrent();

protected:
    BerichtBrowser(const BerichtBrowserKind& kind, QWidget* parent);

    // The window's buttons in the order Tab visits them: each made, named and stored.
    struct Button {
        QPushButton** button;
        const char* name;
        const char* text;
    };
    void addButtons(std::initializer_list<Button> buttons);
    // The search row and the three grids; btnSelect, btnInfo and btnClose exist by then.
    void buildGrids();
    // The mark panel stacked over the main area; returns the area.
    QWidget* buildMarkArea(QWidget* content);
    // The grid that has the focus drives the navigator and is tinted.
    void connectGridFocus();
    // Widgets that rest while marking.
    void restWhileMarking(std::initializer_list<QWidget*> widgets);
    void refreshAll();
    // Sorts the objects by name the first time and gives them the focus.
    void focusObjects();
    // The report heads and lines beside the objects show every column: the window grows as far
    // as the screen has room, then the objects' texts narrow to their content and their titles.
    // `split` holds the objects and, after them, the reports.
    void fitReportColumns(QSplitter& split);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DbGrid* addGrid(const char* name, DataSource* source, std::span<const BerichtColumn> columns);

    const BerichtBrowserKind& kind_;
    std::unique_ptr<Table> heads_;
    std::unique_ptr<Table> lines_;
    DataSource* objectSource_ = nullptr;
    DataSource* headSource_ = nullptr;
    DataSource* lineSource_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    GridSearch* search_ = nullptr;

private:
    QList<QWidget*> restWhileMarking_;
    bool markMode_ = false;
};

// Runs the window modally over all objects: the object table's filter is off meanwhile.
void ExecBerichtBrowser(BerichtBrowser& form);
