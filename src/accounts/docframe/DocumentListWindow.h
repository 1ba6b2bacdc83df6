#pragma once

#include "core/startup/UserRecord.h"
#include "platform/ui/grid/DbGridColumn.h"
#include "platform/ui/window/FlowingColumn.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/dialogs/SearchSorted.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <initializer_list>

class DataSource;
class DbGrid;
class DbRichEdit;
class DeferredClick;
class DbNavigator;
class QBoxLayout;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class Table;

// What a document list is made of; each list (invoices, quotations, orders, delivery notes,
// credit notes, incoming invoices) fills one in its constructor.
struct DocumentListSpec {
    QString objectName; // "F_Rechnung"
    QString caption; // "Rechnungen"
    TRightFunction function = 0;
    QString helpPage; // "Rechnungen.html"
    QString placementFile; // "VRPlan02.ini"
    QString placementSection; // "Rechnung"
    QString headerGridName; // "GridRgKopf"
    QString lineGridName; // "GridRgSatz"
    DataSource* headerSource = nullptr; // the data module's header and line sources
    DataSource* lineSource = nullptr;
    QString keyField = QStringLiteral("R_ID"); // header key for the bulk loops
    QString markField = QStringLiteral("R_Selected");
    QString markTitle = QStringLiteral("Wahl");
    QString hiddenWhileMarking; // column hidden in marking mode ("R_PlanDatum")
    QString widenedWhileMarking; // column wider in marking mode ("R_OMatch")
    int widenedBy = 30; // pixels; negative narrows the column
    QString sortLabelName; // hidden label keeping the sort field
    QString defaultSortField; // the label's design caption
    QString posArtField = QStringLiteral("S_PosArt");
    // Pages "Zusatzadr. 1" to "Zusatzadr. 3": the address-book entry of R_AnrID0..R_AnrID2 with
    // its use R_AdrZweck0..R_AdrZweck2; picking and clearing need the change right.
    bool extraAddressPages = false;
    // Their titles, one per page.
    QStringList extraAddressTitles
        = {QStringLiteral("Zusatzadr. 1"), QStringLiteral("Zusatzadr. 2"), QStringLiteral("Zusatzadr. 3")};
    // Postcode and town side by side in one row "Plz/Ort" instead of a row each.
    bool postcodeTownInOneRow = false;
    // The postcode's own row.
    QString postcodeLabel = QStringLiteral("Plz");
    // Background of a header row (row of the header table's view); invalid: the grid colour.
    std::function<QColor(const Table& headers, int row)> headerRowColor;
    // Background of one line cell (row of the line table's view, field of the column); invalid:
    // the position kind's colour.
    std::function<QColor(const Table& lines, int row, const QString& field)> lineCellColor;
    int width = 980;
    int height = 660;
    int linesHeight = 230;
    // Set for booked documents: a booked one asks this before it is marked or edited, one passed
    // to the accounts is refused; the header row shows its booking.
    QString bookedQuestion;
    // J on a document whose mark the rule refuses clears a mark it had (credit notes).
    bool refusedMarkClears = false;
    // Who sees "W&ählen": as the list itself decides, with a right of the bulk commands (print,
    // delete, export), or with one of those or the change right.
    enum class MarkingButton { ListDecides, BulkRights, BulkOrChangeRights };
    MarkingButton markingButton = MarkingButton::ListDecides;
    // The head/foot text chooser writes the texts again when the current definition is chosen.
    bool kopfFussAgainWhenSame = false;
    // The print form type of the documents (its family counts).
    int formType = 0;
    // The print of the header list ("&Liste").
    int listFormType = 81000;
    QString listTitle; // "Rechnungen"

    // A list of booked documents: the question before a booked one is marked, "W&ählen" with
    // the change right too, the header row coloured by its booking flags (R_Buchung).
    void setBooked(const QString& question, QColor (*rowColor)(int buchung));
};

// The names that set a list apart, as one row.
struct DocumentListNames {
    const char* objectName; // "F_Rechnung"
    const char* caption; // "Rechnungen"
    TRightFunction function;
    const char* helpPage;
    const char* placementFile; // "VRPlan02.ini"
    const char* placementSection;
    const char* headerGridName;
    const char* lineGridName;
    const char* defaultSortField; // the first caption of the hidden sort label "LabelSort"
};
DocumentListSpec MakeDocumentListSpec(const DocumentListNames& names, DataSource* headers, DataSource* lines);
class TDataModule1;
// The same over two sources of the data module (none while it is not there).
DocumentListSpec MakeDocumentListSpec(
    const DocumentListNames& names, DataSource* TDataModule1::*headers, DataSource* TDataModule1::*lines);
// Grid columns from a table of field, title and width.
struct ColumnText {
    const char* field;
    const char* title;
    int width;
};
QVector<DbGridColumn> GridColumns(std::initializer_list<ColumnText> columns);

// The right a side button needs; the frame hides the button without it.
enum class ListRight { None, Print, Delete, Export, Change, Create };

// The order of the texts on the page "Zusatztexte".
enum class TextsOrder { GeneralFirst, IndividualFirst };

// The hourglass while a bulk command goes through the marked documents.
struct ListWaitCursor {
    ListWaitCursor();
    ~ListWaitCursor();
    ListWaitCursor(const ListWaitCursor&) = delete;
    ListWaitCursor& operator=(const ListWaitCursor&) = delete;
};

// The tables a list opens for its window, closed again in reverse order when it goes.
class OpenedListTables
{
public:
    OpenedListTables() = default;
    ~OpenedListTables();
    OpenedListTables(const OpenedListTables&) = delete;
    OpenedListTables& operator=(const OpenedListTables&) = delete;
    // Opens the table on the working database unless it is open; a failure is shown ("Beim Öffnen
    // einer Datei ist ein Fehler aufgetreten!") with reportedName (else the table's name), logged,
    // and false.
    bool open(Table* table, const QString& reportedName = QString());

private:
    QList<Table*> opened_;
};

// Opens the position-kind table while the grid shows the kind's text (PosartText), so that the
// column reads it; a table open already stays as it is.
void OpenLineLookups(OpenedListTables& tables, const DbGrid* grid);

// How the print of one document of a run ended.
enum class PrintResult { Printed, Failed, NoForm };
// Prints one document of a run. A form that is not part of this version ends the run (its text
// shown); any other failure is shown as "Beim Drucken ist ein Fehler aufgetreten!" with its text.
PrintResult PrintOne(const std::function<void()>& print);

// The value of a field in a row of the table's view; invalid without the field.
QVariant ValueAtRow(const Table& table, int row, const QString& field);
// A header row colour from an integer field of the row ("R_Buchung").
std::function<QColor(const Table&, int)> ColorByField(const QString& field, QColor (*color)(int value));
// A field of the company record, read fresh.
QVariant CompanyValue(const char* field);
// The standard line columns of a document: position, kind, number, quantity (and with delivered
// the delivered quantity), unit, short text, price, VAT, net.
QVector<DbGridColumn> DocumentLineColumns(
    bool delivered, const QString& numberTitle = QStringLiteral("Art./Lst-Nr"));

// The light green of a delivered quantity: the S_MengeGeliefert cell of a normal line (kind 0)
// with less than 0.001 open; invalid for every other cell. A lineCellColor for orders and notes.
QColor DeliveredCellColor(const Table& lines, int row, const QString& field);

// The shared frame of the document lists: a tool bar (navigator, search box, "W&ählen", help),
// the header grid with a side panel for the list's buttons, and pages below it, the first one
// the line grid of the current header coloured by position kind. It owns the marking mode over
// the header's mark field: the column "Wahl", Enter/Space toggle and move down, J marks, N
// unmarks, a click toggles; bulk commands count the marks through a table instance of their own
// so the grid stays where it is. The search box filters keys by the sorted field and sorts on a
// title click; the sort state is kept per window class while the program runs; the placement
// lives in the list's ini section.
class DocumentListWindow : public QWidget, public SearchSorted
{
    Q_OBJECT
public:
    explicit DocumentListWindow(const DocumentListSpec& spec, QWidget* parent = nullptr);
    ~DocumentListWindow() override;

    const DocumentListSpec& spec() const { return spec_; }
    Table* headers() const;
    Table* lines() const;

    QWidget* ToolBar; // "ToolBar1"
    DbNavigator* DBNavigator; // "DBNavigator"
    QLabel* LabelSearch; // "Label1": "&Suchen"
    QLineEdit* EditSearch; // "EditSearch"
    QToolButton* sbtnSelect; // "sbtnSelect": "W&ählen" (toggle)
    QToolButton* sbtnInfo; // "sbtnInfo": "&?Info?"
    DbGrid* HeaderGrid; // spec.headerGridName
    DbGrid* LineGrid; // spec.lineGridName
    QWidget* SidePanel; // "PanelButtons"
    QTabWidget* PageControl1; // "PageControl1"; page "Positionen" first
    QWidget* PagePositionen; // "TabPositionen"
    QLabel* SortLabel; // spec.sortLabelName (hidden), nullptr without one
    QLabel* LabelCounter; // "LabelCounter": progress of a bulk run, hidden otherwise

    QBoxLayout* sidePanelLayout() const { return sideLayout_; }
    // A button at the end of the side panel, hidden without its right; a click runs click.
    QPushButton* addSideButton(const char* name, const QString& caption, ListRight right = ListRight::None,
        const std::function<void()>& click = {});
    QPushButton* addSideButton(const char* name, const QString& caption, const std::function<void()>& click);
    // The archive move ("Ablage"), with the export right; off until the move is there.
    QPushButton* addArchiveButton(
        const char* name, const QString& caption, const std::function<void()>& click);
    // "RGV": the recurring-invoice templates; off until that window is there.
    QPushButton* addRgvButton(const char* name, bool withToolTip, bool resetsReportSource);
    // "&Liste" (tag 1: with preview): the header list; off until its form is there.
    QPushButton* addListButton(const char* name, const std::function<void()>& click = {});
    // The header list in the grid's order: its print form of the list form type's family, chosen
    // under the search box, then previewed or printed with the title.
    void printHeaderList(bool preview, int listFormType, const QString& title, const QString& databaseName);
    // The header list of the working database with the spec's form type and title.
    void printHeaderList(bool preview);
    // Moves the marked documents of the header and line tables into the archive, then shows the
    // headers anew.
    void moveMarkedToArchive(const QString& headerTable, const QString& lineTable);
    QWidget* addPage(const QString& objectName, const QString& caption);
    FormPlacement& placement() { return placement_; }

    // ---- Extra address pages (spec.extraAddressPages) ----
    QWidget* PageZusatzadr[3] = {}; // "TabZusatzadr1".."TabZusatzadr3"
    QLineEdit* EditAdrNr[3] = {}; // "EditAdrNr0".."EditAdrNr2": A_Nr of the entry
    // The read-only address table (Adress.DB by A_ID) linked to the slot's R_AnrID field.
    Table* addressTable() const { return addressTable_; }
    // The slot of the page shown; -1 on other pages.
    int shownAddressSlot() const;
    // Links the address table to the slot's field and shows the entry's number.
    void showExtraAddress(int slot);
    // The address picker into R_AnrID + slot, posted; nothing without the change right.
    void pickExtraAddress(int slot);
    // "Adresseintrag löschen": clears R_AnrID + slot, posted.
    void clearExtraAddress(int slot);
    QString addressSortField; // the address picker's sort field

    // ---- Texts ----
    struct TextMemo {
        const char* name; // "MemoKopfText"; its label is named "Label" + name
        const char* field; // "R_KopfText"
        const char* label;
        bool general; // a head/foot text: a double click on its label opens the chooser
    };
    // The page "Zusatztexte" ("TabZusatztexte") with the header's texts, read only; a click on a
    // text opens the pop-up text editor over it (change right).
    QWidget* addTextsPage(std::initializer_list<TextMemo> memos);
    // A click on the memo opens the pop-up text editor over it (change right).
    void addPopupTextMemo(DbRichEdit* memo);
    // A double click on the control opens the head/foot text chooser.
    void addKopfFussChooser(QWidget* control);
    // The line's long text under the line grid ("MemoLineText", S_Text of the line source).
    DbRichEdit* addLineTextMemo();
    // The page "Zusatztexte" with the four texts of a document.
    QWidget* addDocumentTextsPage(TextsOrder order);
    DbRichEdit* MemoLineText = nullptr;
    // The head/foot text chooser from R_KFID; the chosen definition and its two texts are stored
    // in the header, posted. Nothing without the change right.
    virtual void SelectKopfFussTextClick();

    // ---- Marking mode ----
    bool markingMode() const { return markingMode_; }
    void setMarkingMode(bool on);
    // The key handling of the header grid in marking mode (every key is consumed).
    void markingKey(int key);
    // A click on a header cell in marking mode.
    void markingClick();
    // Marks the current header when the list's rule allows it; false when refused.
    bool markCurrent();
    void unmarkCurrent();
    void toggleCurrent();
    bool isCurrentMarked() const;
    // Number of marked headers, through a table instance of its own.
    int countMarked() const;
    // The keys of the marked headers in the header table's current order.
    QList<QVariant> markedKeys() const;
    // Switches marking mode on, counts; with no mark "Es sind keine Sätze markiert!" and 0.
    int beginBulk();
    // Moves the header table to the row with that key; false when it is gone.
    bool gotoKey(const QVariant& key);
    // beginBulk, then the question with the count; the count when it is answered yes, else 0.
    // Marking mode is off afterwards.
    int confirmMarked(const QString& question);
    // Whether the forms of the variant reach a printer; else the box says why. Asked before a
    // print books or numbers anything.
    static bool printerReachable(int variant);
    // Before the editor opens over the current document: "Es ist kein Datensatz angewählt!"
    // without one; marking mode off, pending edits of headers and lines posted. False to stop.
    bool readyForEditor();
    // The same after the change right ("Sie haben keine Berechtigung für diese Funktion.").
    bool readyForChangeInEditor();
    // Whether the current document may be marked or edited: never once passed to the accounts
    // ("Diese Rechnung wurde bereits an die Fibu übergeben!"), once booked after the spec's
    // bookedQuestion.
    bool mayTouchBooked();
    // Posts pending edits of lines and headers; false after an error (shown).
    bool postPending();
    // Writes the mark of the table's current row, posted.
    static void setMark(Table& table, bool on);
    // One more print of the current row, unmarked, posted.
    static void countPrintAndUnmark(Table& table);
    // What a step over a marked document did.
    enum class MarkedStep { Counted, Passed, Stop };
    // Goes through the marked documents in the grid's order, the header table on each in turn; a
    // document gone meanwhile is passed. The number of documents counted.
    int forEachMarked(const std::function<MarkedStep(Table& headers)>& step);
    // A variant of the spec's form type.
    bool isFormVariant(int variant) const;
    // The variant stored in the current document when it is of the form type, else 0.
    int ownVariant() const;
    // The own variant, else the one chosen under the control (stored in the document).
    int chooseVariant(QWidget* at);
    // The preview of the current document outside marking mode: pending line edits posted, the
    // variant its own or chosen under the control, then print(headers, layout file).
    void previewCurrent(QWidget* at, const std::function<void(Table& headers, const QString& layout)>& print);
    // A current document outside marking mode, as a preview needs.
    bool previewable() const;
    // "Es wurden %d Datensätze " + what + ".".
    static QString doneText(int count, const QString& what);
    // Tells that the documents (plural, "Rechnungen") with these numbers were booked by another
    // workstation after this list read them; nothing when there are none.
    static void tellBookedElsewhere(const QString& documents, const QStringList& numbers);
    void showCounter(const QString& text);
    void hideCounter();

    // ---- Sort ----
    QString sortField() const { return sortedField(); }

    void FormActivate();
    void sbtnInfoClick();
    void savePlacement();
    // Shows the window modally until it is closed.
    void showModal();

protected:
    // The list's marking rule; the frame calls it before a mark is set.
    virtual bool mayMark();
    // The pop-up menu of the header grid, in and outside marking mode.
    virtual void fillPopupMenu(QMenu& menu, bool marking) = 0;
    // The sort state the window class keeps while the program runs.
    virtual int& storedSortColumn();
    // Once the subclass has added its controls.
    void finishSetup();

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void sorted(int column, const QString& field);
    void gridEntered(DbGrid* grid);
    void showPopupMenu(const QPoint& pos);
    int markColumn() const;
    // Room for every header column, in and outside marking mode, and for the lower pages.
    void fitToContents();
    // The width that shows every header column beside the buttons, within the screen; the
    // columns first grow to what their rows show.
    int columnsWidth();
    // Narrows the buttons and then the text columns until both fit `room`, the width they share.
    int giveWayToColumns(int room);
    void nextRow();
    void buildAddressPages();
    // Hides the side buttons and "W&ählen" without their rights.
    void applyButtonRights();
    void buildAddressPage(int slot);
    // The clicks on the texts; true when the event was used.
    bool textEvent(QObject* watched, QEvent* e);
    // The pop-up text editor over the memo's field.
    void editPopupText(DbRichEdit* memo);

    DocumentListSpec spec_;
    OpenedListTables lookupTables_;
    FlowingColumn* sideLayout_;
    FormPlacement placement_;
    QEventLoop* loop_ = nullptr;
    bool markingMode_ = false;
    int columnBeforeMarking_ = 0;
    QSplitter* lineSplitter_ = nullptr; // the header list over the pages
    bool activated_ = false;
    QList<DbRichEdit*> textMemos_; // open the pop-up editor on a click
    DeferredClick* textClick_; // on a text that takes a double click as well
    QList<QPair<QPushButton*, ListRight>> rightButtons_; // hidden without their right
    Table* addressTable_ = nullptr; // "TabAdrRef0"
    DataSource* addressSource_ = nullptr;
};
