#pragma once

#include "platform/ui/grid/DbGridColumn.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/ModalReturn.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class DataSource;
class DbRichEdit;
class DbEdit;
class Field;
class DbGrid;
class DbNavigator;
class DbText;
class OpenedListTables;
class QAction;
class QGridLayout;
class QKeyEvent;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class Table;

// What a document editor is made of; each editor (invoice, quotation, order, delivery note, credit
// note, incoming invoice, recurring template) fills one in its constructor.
struct DocumentEditorSpec {
    // A kind by its names and sources: window, captions (new, edit), help page, placement file
    // and section, line grid; the header's and the lines' data sources.
    static DocumentEditorSpec Kind(const char* objectName, const char* captionNew, const char* captionEdit,
        const char* helpPage, const char* placementFile, const char* placementSection, const char* gridName,
        DataSource* headerSource, DataSource* lineSource);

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
        = {{0, QStringLiteral("ohne")}, {2, QStringLiteral("halb")}, {1, QStringLiteral("voll")}};
    // Where a header picker opens: offsets from the window's top left, and its list height.
    struct PickerPlace {
        int left;
        int top;
        int height;
    };
    PickerPlace objectPicker{40, 140, 340};
    PickerPlace customerPicker{200, 240, 340};
    // The payment-term picker's list keeps its own height (240).
    PickerPlace paymentTermsPicker{200, 200, 240};
    // Asked after another customer was chosen; yes makes its address the document address.
    QString customerAddressQuestion = QStringLiteral("Kundenadresse als Rechnungsanschrift verwenden?");
    // The note for the number of a document another workstation passed on, archived or deleted
    // meanwhile (DocumentGone); null: the kind has none.
    QString (*goneText)(const QString& nr) = nullptr;
    // Number range (TDocNumberKind) of numberField; while the editor runs, every number written
    // there, typed ones too, must be free in that range. -1: no check.
    int numberKind = -1;
    QString numberField = QStringLiteral("R_Nr");
    int width = 980;
    int height = 700;
};

// The line columns most kinds share: position, kind, quantity, unit, short text, unit price, VAT
// rate, the VAT amount (when vatAmount), net and gross; a kind appends its own after them.
QVector<DbGridColumn> StandardDocumentLineColumns(const QString& kindCaption, int kindWidth,
    const QString& textCaption, int textWidth, int vatWidth, bool vatAmount);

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
    QMenu* VorlageMenu = nullptr; // "PopupVorlage": the take-over menu, when the kind has one
    DbRichEdit* MemoText = nullptr; // "MemoText": the line text under the grid

    // ---- Building (by the editor) ----
    // A header edit with its label in the header panel's grid.
    DbEdit* addHeaderEdit(int row, int column, const QString& label, const QString& name,
        const QString& fieldName, int columnSpan = 1);
    // A header edit not yet placed.
    DbEdit* newHeaderEdit(const QString& name, const QString& fieldName);
    // The control in the header panel's grid, with a label for buddy before it when one is given.
    void placeHeaderControl(
        int row, int column, const QString& label, QWidget* control, QWidget* buddy, int columnSpan = 1);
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
    // A value typed into the header field is written by write (the field and the typed text)
    // instead of as plain text, while the editor runs: the field acts as its picker or command
    // does. A refusal (box, then EAbort) keeps the typed text and the keyboard in the field.
    using TypedWrite = std::function<void(Field& field, const QString& typed)>;
    void actOnTyped(const QString& headerField, const TypedWrite& write);
    // The header field takes a typed value as it is and then runs after, as its command does
    // after its picker (the header stays in edit, posted with the rest).
    void actOnTypedValue(const QString& headerField, const std::function<void()>& after);
    // The lines shown again once the current event is done (rewritten through another instance).
    void refreshLinesLater();

    // ---- Header blocks the kinds share (DocumentEditorHeader.cpp) ----
    // Object ("EditObjektNr", "EditOMatch") and customer ("EditKundenNr" and the entry of
    // customerMatchField beside it); double clicks pick object and customer.
    struct PartyEdits {
        DbEdit* object;
        DbEdit* objectMatch;
        DbEdit* customer;
        DbEdit* customerMatch;
    };
    PartyEdits addPartyEdits(
        int objectRow, int customerRow, const QString& customerLabel, const QString& customerMatchField);
    // The document address R_OName1 .. R_OOrt from firstRow on, each with the address menu.
    // Every layout labels each line and runs in reading order, as the keyboard does.
    enum class AddressLayout {
        Labelled, // a line each, the town on a line of its own
        TownBesidePostcode, // a line each, the town beside the postcode
        PostcodeBesideStreet, // a line each name, then the street with postcode and town beside it
    };
    void addAddressEdits(int firstRow, AddressLayout layout, bool mnemonics = true);
    // The payment terms of quotations and orders in column 2 from row 3 on: the terms (a double
    // click picks them), their text with the address menu, discount days and rates (two each) and
    // net days, named as given in that order (the kinds name them apart). The terms' entry.
    DbEdit* addTermsBlock(const std::array<const char*, 7>& names);
    // Date entries changed only by their picker: read-only, "Ändern: Doppelclick", a double click
    // runs command with the entry.
    void bindDateEdits(std::initializer_list<DbEdit*> dates, const std::function<void(DbEdit*)>& command);
    // "Sachbearb." (R_Betreuer) with the staff picker.
    DbEdit* addClerkEdit(int row, int column);
    // "Druckformular" (R_PrintFormNo); a double click runs command, or picks a form of formType.
    DbEdit* addPrintFormEdit(int row, int column, int formType, const std::function<void()>& command = {});
    // Tab runs through the header controls in this order (by objectName), passing what is
    // read-only and has no command.
    void tabThroughHeader(const QStringList& objectNames);
    // Set again at each activation: the number read-only outside service mode, the party
    // entries read-only once the header may no longer change.
    void lockOnActivation(DbEdit* number, const QVector<DbEdit*>& parties);
    // Before an existing document is edited: its object, a print form when it has none, position
    // numbers from the first one on, the lines at their first.
    void prepareExistingDocument(int defaultPrintForm);

    // ---- Take-over menu ----
    struct TakeOverItem {
        const char* text;
        int kind;
    };
    // "PopupVorlage": an item "Vorlage<kind>" per document kind that runs takeOver(kind), then
    // "A&bbruch"; defaultKind (-1 none) is the item Enter picks.
    void addTakeOverMenu(const QVector<TakeOverItem>& items, const std::function<void(int kind)>& takeOver,
        int defaultKind = -1);
    // The items of quotations and orders: they copy a quotation, order, invoice or template.
    static QVector<TakeOverItem> CopyFromDocumentItems();
    QAction* takeOverAction(int kind) const;
    // "btnVorlage" among the line buttons, but no line command: it works from the header too.
    QPushButton* addTakeOverButton(const QString& caption);
    // The take-over menu as pop-up menu of the controls too, while offered() says so.
    void offerTakeOverMenu(
        std::initializer_list<QWidget*> controls, const std::function<bool()>& offered = {});
    // Opens the take-over menu below the button.
    void popupTakeOverMenu(const QWidget* button);

    // ---- Line pickers (DocumentEditorLinePickers.cpp) ----
    // Where a line picker opens: the place the kind names, or none: beside the current line's cell
    // (below it, else above or beside it), on the screen.
    using LinePickerPlace = std::optional<QPoint>;
    // Runs the picker at the place, or beside the current line's cell.
    void atLinePlace(const LinePickerPlace& place, const std::function<void(const QPoint& at)>& pick);
    // The current line's S_MatID when the line is of that S_PosTyp, else 0: a service line's id
    // names no article.
    int currentLineMatId(int posTyp) const;
    // The article picker (its sort kept per window) from the current line's article (none on a
    // line of another type), over the stock's articles (-1: the current article's stock); 0 when
    // none was chosen or it was cancelled. A new line dropped while the picker was open (the lines
    // read again) is started again for the choice.
    int pickArticle(int stock, int listHeight, const LinePickerPlace& at = {});
    // The service picker from the current line's service, as pickArticle; 0 when none was chosen.
    int pickService(int listHeight, const LinePickerPlace& at = {});
    // The VAT-code picker on the current line (an unset code counts as nullKz); left in edit.
    void pickLineVat(const LinePickerPlace& at = {}, int nullKz = 0);
    // The unit picker on the current line; another unit is posted (an empty one only when emptyTakes).
    void pickLineUnit(int listHeight, const LinePickerPlace& at = {}, bool emptyTakes = true);
    // Where a kind's VAT and unit pickers open, and how they take a choice.
    struct LinePickerPlaces {
        QString vatField; // the grid column of the VAT code
        LinePickerPlace vatAt;
        int unitHeight;
        LinePickerPlace unitAt;
        bool emptyUnitTakes = true;
    };
    // A double click on a line below the text kinds: quantity runs in the quantity column, the VAT
    // picker in the VAT column, the unit picker in the unit column.
    void pickInGrid(const std::function<void()>& quantity, const LinePickerPlaces& places);
    // The line's own picker by its type: services, bought-in services (when given) or articles.
    void pickByLineType(const std::function<void()>& article, const std::function<void()>& service,
        const std::function<void()>& boughtIn = {});
    // The current line from the article or service (VAT code mwstKz); false, with "Datenbank-Eintrag
    // nicht gefunden!", when it is gone.
    bool fillFromArticle(int artikelId);
    bool fillFromService(int taetigId, int mwstKz = 1);
    // Article and service commands: on a line below the text kinds, the picker, then fill with a
    // chosen entry (with anotherOnly, one other than the line's own).
    void lineArticleCommand(int stock, int listHeight, const LinePickerPlace& at, bool anotherOnly,
        const std::function<void(int artikelId)>& fill);
    void lineServiceCommand(
        int listHeight, const LinePickerPlace& at, const std::function<void(int taetigId)>& fill);
    // Appends the lines of document nr (kind docKind, +16 archive) by TakeOverDocLines (quelle,
    // resetDelivered), runs beforeTotals on them and totals the header; "Es wurden keine gültigen
    // Datensätze gefunden!" when none was taken. The lines taken; sourceId is the document's id.
    int takeOverDocLines(int docKind, const QString& nr, const std::function<int(int kind)>& quelle,
        bool resetDelivered, int& sourceId, const std::function<void()>& beforeTotals = {});
    // The current line's value of an integer field; 0 without lines.
    int currentLineInt(const char* field) const;
    // Opens the line's long text in the pop-up editor, once at a time: meanwhile the row stays
    // selected and uncoloured and lock(true) holds what must wait (without lock: the navigator).
    // Opened from the short-text column the grid goes on to the unit price, or to the unit when
    // Shift+Tab entered the column; otherwise it stays in its column.
    void editLineTextPopup(const std::function<void(bool locked)>& lock = {});
    bool lineTextEditing() const { return textEditing_; }
    // The short-text column is the door to the long text (edit opens it): entering it by Tab,
    // Shift+Tab or Enter, and Enter, F2 or typing in it open it, the typed keys going into the
    // text; arrows and clicks pass. The column itself is not edited in the grid.
    void bindLineTextEntry(const std::function<void()>& edit);

    // ---- The standard header commands ----
    // The object picker; on another object its address, payment terms and customer go into the
    // header, on the same one again its customer. False when nothing was chosen.
    bool pickObject();
    // The customer picker; on another customer its block (and payment terms when none are set);
    // asks whether its address becomes the document address.
    bool pickCustomer();
    // The payment-term picker; the chosen terms are written and posted.
    bool pickPaymentTerms();
    // What the pickers write: the object (another one: with address, payment terms and customer;
    // the same one: its customer, when it has one), the customer (asking for the address when
    // askAddress), the payment terms. The header is left in edit.
    void applyObject(Table& header, int objektNr);
    void applyCustomer(Table& header, int kundenNr, bool askAddress);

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
    // The page "Zusatztexte": rich texts of the header, each a caption and its field, and the
    // header memo with the address menu under its caption.
    struct TextField {
        QString caption;
        QString field;
    };
    // Without memoCaption the page has no memo.
    void addTextsPage(std::initializer_list<TextField> texts, const QString& memoCaption = {});

    // The screen point of a header picker placed against this window.
    QPoint pickerAt(const DocumentEditorSpec::PickerPlace& place) const;
    // The sort field a record picker ("Artikel", "Taetig", "Objekt", "Kunde") was last left in,
    // kept in the window's settings section so the next pick opens sorted alike.
    QString pickerSortField(const QString& picker) const;
    void keepPickerSortField(const QString& picker, const QString& sortField);

    // Whether object and customer may be changed (new, or created in the editor).
    virtual bool headerChangeable() const { return true; }
    virtual bool objectChangeAllowed();
    virtual bool customerChangeAllowed() { return headerChangeable(); }
    // Whether entering the empty line grid may start the first line now.
    virtual bool firstLineAllowed() const { return true; }

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildTotals();
    void keepLineRowsInView();
    void focusHeaderField();
    void appendFirstLine();
    bool untouchedNewLine() const;
    void dropUntouchedLine();
    // F10, Esc and closing: the header with the totals of its stored lines, then the rest; false
    // when a post is refused.
    bool postPending();
    // Esc and closing: as postPending, but a refusal of the files leaves the editor as the lost
    // session does, naming the refusal above what was not stored.
    bool postForClose();
    // Esc and closing on a document gone meanwhile: nothing of it can be stored any more, so what
    // is pending is dropped, after the note naming the document. False while it is stored.
    bool leaveGoneDocument();
    // Esc, "Abbrechen" and closing once the session is lost: nothing can be stored any more, so
    // what was typed is named and dropped. False while the session holds.
    bool leaveLostSession();
    // The same below the refusal's text; the lost session's when it is empty.
    bool leaveUnstored(const QString& refusal);
    void setLineButtonsEnabled(bool enabled);
    void navigatorBeforeAction(int button);
    void dropEmptyNew();
    void installNumberCheck();
    void removeNumberCheck();
    // The typed-value rules of header and line fields (DocumentEditorTyping.cpp).
    void installTypedRules();
    void removeTypedRules();
    void objectTyped(Field& field, const QString& typed);
    void customerTyped(Field& field, const QString& typed);
    void termsTyped(Field& field, const QString& typed);
    // A read-only header field without a command is passed by Tab.
    void updateTabStops();
    bool askStart(const QString& preset, int minimum, int& value);
    // A key in the grid that opens the long text from the short-text column; true when taken.
    bool lineTextKey(const QKeyEvent& key);
    // Every plain key in the grid is kept for the next new line's position.
    static void recordGridKey(int key);
    void openLineTextFromColumn(const QString& typed);

    DocumentEditorSpec spec_;
    std::unique_ptr<OpenedListTables> lookupTables_;
    bool new_;
    bool headerCreated_ = false;
    bool lossTold_ = false; // the lost session was told in this editor's one box
    bool shown_ = false;
    bool skipActivation_ = false;
    bool colouring_ = true;
    bool textEditing_ = false;
    std::function<void()> lineTextEdit_;
    bool arrowMove_ = false; // the grid's last key was a cursor key: the short text is passed
    bool textForward_ = true; // the long text was not opened by a move to the left
    bool textFromColumn_ = false; // the long text is being opened from the short-text column
    QString textTyped_; // the keys that opened it
    bool textReturn_ = false; // the next activation comes back from the long text: the column stays
    QPointer<QWidget> focusBeforeText_; // where the keyboard was when the long text opened
    ModalReturn modalReturn_;
    DbEdit* lockedNumber_ = nullptr;
    QVector<DbEdit*> lockedParties_;
    int objectId_ = 0;
    int copiedLine_ = 0;
    int newId_ = 0;
    FormPlacement placement_;
    QVector<QPushButton*> lineButtons_;
    QSet<QPushButton*> unavailable_;
    Field* numberCheckField_ = nullptr;
    std::function<void(Field&)> previousNumberCheck_;
    QHash<QObject*, std::function<void()>> commands_;
    struct TypedRule {
        Table* table;
        QString field;
        TypedWrite write;
    };
    QVector<TypedRule> typedRules_; // as the editor asked for them
    struct InstalledRule {
        Field* field;
        std::function<void(Field&, const QString&)> previous;
    };
    QVector<InstalledRule> installedRules_; // while the editor runs
    QHash<QObject*, std::function<void()>> pressCommands_;
    struct KeyCommand {
        int key;
        std::function<void()> run;
        QPushButton* button;
    };
    QVector<KeyCommand> keyCommands_;
};
