#pragma once

#include "platform/ui/DbGridColumn.h"
#include "platform/ui/FormPlacement.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DataSource;
class DbRichEdit;
class DbEdit;
class Field;
class DbGrid;
class DbNavigator;
class DbText;
class QAction;
class QGridLayout;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class Table;

// What a document editor is made of; each editor (invoice, quotation, order, delivery note, credit
// note, incoming invoice, recurring template) fills one in its constructor.
struct DocumentEditorSpec {
    QString objectName; // "F_RgEdit"
    QString captionNew; // "Rechnung erfassen"
    QString captionEdit; // "Rechnung bearbeiten"
    QString helpPage; // "Rechnungen.html"
    QString placementFile; // "VRPlan01.ini"
    QString placementSection; // "RgEdit"
    QString gridName; // "GridRechSatz"
    DataSource* headerSource = nullptr;
    DataSource* lineSource = nullptr; // lines as a detail of the header
    QVector<DbGridColumn> lineColumns;
    QString quantityField = QStringLiteral("S_Menge"); // where the grid returns to
    QString wrapField = QStringLiteral("S_EPreis"); // Enter from here on goes to the next row (or a new one)
    QString objectField = QStringLiteral("R_ObjektNr");
    QString customerField = QStringLiteral("R_KundenNr");
    // The header field a new document and Ctrl+PgUp put the focus on; empty: the object field.
    QString focusField;
    // The pages "Zusatztexte" and "Zusatzadr." and the totals by VAT key below the lines.
    bool documentPages = true;
    bool totalsPanel = true;
    // Writes the fields of a new header; the frame appends before and posts after.
    std::function<void(Table& header)> initNewHeader;
    // A new document closed without lines: called with its header before it is deleted (numbered
    // kinds give their number back here).
    std::function<void(Table& header)> beforeDropEmpty;
    // A new document stays even without lines (templates: the list deletes them).
    bool keepEmptyNew = false;
    // Line fields a pasted line keeps at its new-line values (what was billed or booked on the
    // copied line belongs to it alone).
    QStringList pasteKeepsNew;
    // Another object was chosen: called inside the header's edit, before its post.
    std::function<void(Table& header, int objektNr)> onObjectChosen;
    // The rows of the totals by VAT key, top to bottom: key and caption.
    struct VatRow {
        int key;
        QString caption;
    };
    QVector<VatRow> vatRows
        = {{0, QStringLiteral("Kz. 0")}, {1, QStringLiteral("Kz. 1")}, {2, QStringLiteral("Kz. 2")}};
    // Asked after another customer was chosen; yes makes its address the document address.
    QString customerAddressQuestion = QStringLiteral("Kundenadresse als Rechnungsanschrift verwenden?");
    // Number range (TDocNumberKind) of numberField; while the editor runs, every number written
    // there, typed ones too, must be free in that range. -1: no check.
    int numberKind = -1;
    QString numberField = QStringLiteral("R_Nr");
    int width = 980;
    int height = 700;
};

// The shared frame of the document editors: a tool bar (line navigator, post and cancel of the
// header, help), a header panel whose fields the editor adds, and the pages "Positionen" (the line
// grid with its line buttons, text panel and totals by VAT key), "Zusatztexte" and "Zusatzadr.".
// The grid colours rows by position kind, keeps the insert key for the next new line, carries the
// position menu (renumbering, copy and paste of a line) and the function keys the editor binds.
// An editor opened for a new document creates its header at its first activation; closing it
// without a line deletes the header again. The background refresh is off while it is shown.
class DocumentEditorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentEditorWindow(const DocumentEditorSpec& spec, bool isNew, QWidget* parent = nullptr);
    ~DocumentEditorWindow() override;

    const DocumentEditorSpec& spec() const { return spec_; }
    Table* header() const;
    Table* lines() const;
    bool isNew() const { return new_; }

    // Controls (objectNames as given).
    QWidget* ToolBar = nullptr; // "ToolBar1"
    DbNavigator* DBNavigator = nullptr; // "DBNavigator", over the lines
    QAction* ActionPost = nullptr; // "ActionPost": "Überneh&men", F10
    QAction* ActionCancel = nullptr; // "ActionCancel": "&Abbrechen", Alt+Backspace
    QToolButton* sbtnInfo = nullptr; // "sbtnInfo": "&?Info?"
    QWidget* HeaderPanel = nullptr; // "PanelKopf"
    QTabWidget* PageControl1 = nullptr; // "PageControl1"
    QWidget* TsPositionen = nullptr; // "TsPositionen": "Positionen"
    QWidget* TsZusatztexte = nullptr; // "TsZusatztexte": "Zusatztexte"
    QWidget* TsZusatzadr = nullptr; // "TsZusatzadr": "Zusatzadr."
    DbGrid* Grid = nullptr; // spec.gridName
    QWidget* LineButtons = nullptr; // "PanelButtons"
    QWidget* TotalsPanel = nullptr; // "PanelSummen": net and VAT per key, totals
    QMenu* PosMenu = nullptr; // "PopupPosNr"

    // ---- Building (by the editor) ----
    // A header edit with its label in the header panel's grid.
    DbEdit* addHeaderEdit(int row, int column, const QString& label, const QString& name,
        const QString& fieldName, int columnSpan = 1);
    // A double click on the control, or Alt+W in it, runs the command.
    void bindCommand(QWidget* control, const std::function<void()>& command);
    // A line button with its function key in the grid. Buttons act only on lines of kinds below 3;
    // the key in the grid acts on every line.
    QPushButton* addLineCommand(
        int key, const QString& caption, const QString& name, const std::function<void()>& command);
    // A line command whose unit is missing stays disabled, its key does nothing.
    void setLineCommandAvailable(QPushButton* button, bool available);
    // The address menu ("Objektadresse übernehmen" ...) as pop-up of the control.
    void addAddressMenu(QWidget* control);
    // A mouse press on the control runs the command (the read-only line text opens its editor).
    void bindPress(QWidget* control, const std::function<void()>& command);
    // The line's long text ("MemoText", S_Text of the line source, read only) in the lines page's
    // layout at the index; a press on its text runs onPress when given.
    DbRichEdit* addLineTextMemo(int index, const std::function<void()>& onPress = {});
    // The page "Zusatzadr.": per extra address its entry R_AnrID0..2 and use R_AdrZweck0..2
    // ("EditAnrID0", "EditAdrZweck0" ...).
    void addExtraAddressEdits();
    // The grid's pop-up menu "PopupPreis" over the unit price of an article line.
    void addPriceMenu();
    QMenu* PriceMenu = nullptr; // "PopupPreis"
    // "Preis als Sonderpreis merken": the article line's price into the object's article prices.
    void priceAsSpecial();
    // Restores what was stored, once the editor has added its controls.
    void finishSetup();

    // ---- The standard header commands ----
    // The object picker; on another object its address, payment terms and customer go into the
    // header. False when nothing changed.
    bool pickObject();
    // The customer picker; on another customer its block (and payment terms when none are set);
    // asks whether its address becomes the document address.
    bool pickCustomer();
    // The payment-term picker; the chosen terms are written and posted.
    bool pickPaymentTerms();

    // ---- Running ----
    // Shows the editor modally with the background refresh off; afterwards drops an empty new
    // document or posts what is pending.
    void runModal();
    // Esc or a cancel that reaches the window: what is pending is posted first, as on closing;
    // a refused post keeps the window open.
    void reject() override;
    // First activation of a new editor: the header; later ones: caption and grid focus.
    void activate();
    // The grid selects the column of the field component (table name + field name).
    void selectGridField(const QString& componentName);
    // The line's position kind (S_PosArt); 0 without lines.
    int currentPosArt() const;
    // Grid keys as typed (tests and the grid's key handler).
    void gridKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // Alt+W in the grid runs the command (what a double click in the column does).
    void bindGridAltW(const std::function<void()>& command);
    // Runs the command when the grid's cursor enters the field's column by the keyboard.
    void bindColumnEntry(const QString& field, const std::function<void()>& command);

    // Position menu.
    void renumberFromHere();
    void renumberAll();
    void copyLine();
    void pasteLine();
    int copiedLineId() const { return copiedLine_; }

    // The object id of the header's object (0 none), kept for the pickers.
    int objectId() const { return objectId_; }
    void updateObjectId();

    // Rows keep the grid colour while off (the pop-up text editor is open).
    void setRowColouring(bool on) { colouring_ = on; }
    // Row colour of a position kind; invalid for kind 0 (the grid's colour).
    static QColor PosArtColor(int posArt);

protected:
    // The page "Zusatztexte": two rich texts of the header, each a caption and its field, and the
    // header memo with the address menu under its caption.
    struct TextField {
        QString caption;
        QString field;
    };
    void addTextsPage(const TextField& first, const TextField& second, const QString& memoCaption);

    // The sort field a record picker ("Artikel", "Taetig", "Objekt", "Kunde") was last left in,
    // kept in the window's settings section so the next pick opens sorted alike.
    QString pickerSortField(const QString& picker) const;
    void keepPickerSortField(const QString& picker, const QString& sortField);

    // Whether object and customer may be changed (new, or created in the editor).
    virtual bool headerChangeable() const { return true; }
    virtual bool objectChangeAllowed();
    virtual bool customerChangeAllowed() { return headerChangeable(); }

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildTotals();
    void focusHeaderField();
    void setLineButtonsEnabled(bool enabled);
    void navigatorBeforeAction(int button);
    void dropEmptyNew();
    void installNumberCheck();
    void removeNumberCheck();
    bool askStart(const QString& preset, int minimum, int& value);

    DocumentEditorSpec spec_;
    bool new_;
    bool headerCreated_ = false;
    bool shown_ = false;
    bool skipActivation_ = false;
    bool colouring_ = true;
    int objectId_ = 0;
    int copiedLine_ = 0;
    int newId_ = 0;
    FormPlacement placement_;
    QVector<QPushButton*> lineButtons_;
    QSet<QPushButton*> unavailable_;
    Field* numberCheckField_ = nullptr;
    std::function<void(Field&)> previousNumberCheck_;
    QHash<QObject*, std::function<void()>> commands_;
    QHash<QObject*, std::function<void()>> pressCommands_;
    struct KeyCommand {
        int key;
        std::function<void()> run;
        QPushButton* button;
    };
    QVector<KeyCommand> keyCommands_;
};
