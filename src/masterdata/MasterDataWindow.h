#pragma once

#include "core/startup/UserRecord.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/ModalReturn.h"
#include "platform/ui/window/ScopedConnections.h"
#include "shell/dialogs/SearchSorted.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DataSource;
class DbEdit;
class DbGrid;
class DbNavigator;
class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class Table;

// The names that set a master-data window apart, as one row.
struct MasterDataNames {
    const char* objectName;
    const char* caption;
    TRightFunction function;
    int listFormType;
    const char* helpPage;
    const char* placementFile;
    const char* placementSection;
    const char* gridName;
};

// What a master-data window is made of; each window fills one in its constructor.
struct MasterDataSpec {
    static MasterDataSpec Of(const MasterDataNames& names);
    void setSortLabel(const char* labelName, const char* defaultField);
    // The number the user may set: asked before it is replaced, proposed on a double click.
    void setNumbering(
        const char* field, const char* question, std::function<int()> next, std::function<void()> remember);

    QString objectName; // "F_Kunden"
    QString caption; // "Kunden"
    QString splashStatus; // reported to the start-up's status line when made; empty: nothing
    TRightFunction function = 0; // right checks (view, print, change, delete)
    int listFormType = 0; // the list printed by "&Druck" / "&Vorschau"
    QString helpPage; // "kunden.html"
    QString placementFile; // "VRPlan03.ini"
    QString placementSection; // "Kunden"
    QString gridName; // "GridKunden"
    QString sortLabelName; // hidden label keeping the sort field; empty: sort by the first column
    QString defaultSortField; // the label's design caption ("K_Nr")
    QString numberField; // the visible number ("K_Nr"), proposed on a double click
    QString numberQuestion; // asked before a set number is replaced
    std::function<int()> nextNumber; // the number proposal
    std::function<void()> rememberNumber; // the data module's old number of the current row
    // The data module's source of the main table; the window may outlive the data module.
    QPointer<DataSource> source;
    bool postCancelActions = true; // "Überneh&men" (F10) and "&Abbrechen" (Alt+Backspace)
    bool postCancelButtons = true; // the two actions as buttons of the tool bar
    int width = 960;
    int height = 640;
    int minWidth = 780;
    int minHeight = 510;
    int pagesHeight = 228;
    // The side panel's buttons go on in a second column where the screen is too low for all of
    // them in one (FlowingColumn); the grid's columns then share what is left of its width.
    bool sideFlows = false;
};

// The shared frame of the master-data windows: a tool bar (navigator, search box, post and
// cancel, help), the grid over the main table with a side panel of print buttons, and the
// detail pages below. It applies the rights at every activation, sorts by the stored sort field,
// keeps its own sort state, filters search keys by the sorted field's type, moves between grid
// and pages with Ctrl+PgDn (into the page's entry, see PageFocus) / Ctrl+PgUp, confirms
// deletions, proposes numbers, prints through the print-form choice and keeps its placement in
// its ini section.
class MasterDataWindow : public QWidget, public SearchSorted
{
    Q_OBJECT
public:
    explicit MasterDataWindow(const MasterDataSpec& spec, QWidget* parent = nullptr);
    ~MasterDataWindow() override;

    const MasterDataSpec& spec() const { return spec_; }
    Table* table() const;

    // Controls (objectNames as given).
    QWidget* ToolBar; // "ToolBar1"
    DbNavigator* DBNavigator; // "DBNavigator"
    QLabel* LabelSearch; // "Label1": "&Suchen"
    QLineEdit* EditSearch; // "EditSearch"
    QToolButton* sbtnInfo; // "sbtnInfo": "&?Info?"
    QAction* ActionPost; // "ActionPost": "Überneh&men", F10
    QAction* ActionCancel; // "ActionCancel": "&Abbrechen", Alt+Backspace
    DbGrid* Grid; // spec.gridName
    QWidget* Panel2; // side panel with the print buttons
    QPushButton* sbtnPrint; // "sbtnPrint": "&Druck", tag 0
    QPushButton* sbtnPreview; // "sbtnPreview": "&Vorschau", tag 1
    QTabWidget* PageControl1; // the detail pages
    QLabel* SortLabel; // spec.sortLabelName (hidden), nullptr without one

    // A detail page with its objectName; the first one added is active at creation.
    QWidget* addPage(const QString& objectName, const QString& caption);
    // Ctrl+PgUp in the control (and every data control below it) goes back to the grid.
    void addDetailControls(QWidget* page);
    // A double click on the edit proposes a number.
    void bindNumberEdit(DbEdit* edit);
    // A button in the side panel below the print buttons.
    QBoxLayout* sidePanelLayout() const { return sideLayout_; }
    // The narrow side panel of keys and tours: short print captions, and the record count and
    // number with each caption above its value, in a column the caller places.
    QBoxLayout* addStackedRecordPosition(QLabel*& count, QLabel*& number);
    FormPlacement& placement() { return placement_; }

    // The sorted column of this window's grid (-1 none) and its field.
    QString sortField() const { return sortField_; }

    // Handlers (public so that tests and the show operations reach them).
    void FormActivate();
    void FormDeactivate();
    void EditSearchEnter();
    void EditSearchExit();
    void GridDblClick(bool fromNumberEdit);
    void sbtnPrintClick(int tag);
    void sbtnInfoClick();
    // Stores the placement (also done when the window closes).
    void savePlacement();
    // Shown application-modal; returns once closed() has been emitted.
    void showModal();

signals:
    // Emitted by the windows shown modally once they have really closed.
    void closed();

protected:
    // Rights beyond the pattern's; called at every activation after print, change and delete.
    virtual void applyRights() { }
    // Opens what the pages need at activation.
    virtual void openAuxTables() { }
    // Prints the list with the chosen layout; the pattern has made sure the variant fits.
    virtual void printList(bool preview, const QString& layoutFile) = 0;
    // Restores what was stored, once the subclass has added its controls.
    void finishSetup();

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A lost session: what was typed named, the window closes; false when the session holds.
    bool leaveLostSession();
    void gridKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void navigatorBeforeAction(int button);
    void rememberNumber();
    void sorted(int column, const QString& field);

    MasterDataSpec spec_;
    QBoxLayout* sideLayout_;
    QScrollArea* pagesArea_; // scrolls the pages sideways on a narrow screen
    FormPlacement placement_;
    QString sortField_;
    bool deleteRemoved_ = false;
    bool activating_ = false;
    bool activatedBefore_ = false; // the re-sort of a later activation leaves the worker's column
    ModalReturn modalReturn_;
    ScopedConnections gridFocus_; // last: ends before QWidget's destructor moves the focus
};

// The pre-created instance of a window: made on first use, kept until freed.
template <class Window> void CreateMasterDataForm(QPointer<Window>& form)
{
    if (!form)
        form = new Window();
}

// The instance made if need be, shown and brought to the front.
template <class Window> void ShowMasterDataForm(QPointer<Window>& form)
{
    CreateMasterDataForm(form);
    form->show();
    form->raise();
    form->activateWindow();
}
