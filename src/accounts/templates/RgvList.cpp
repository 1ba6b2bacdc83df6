/*
 * Runs the modal list of invoice templates, with headers from RgvKopf.DB, their lines from
 * RgvSatz.DB linked by R_ID, and pages for texts and other header fields. The tables are created
 * while the base class receives its specification and are then adopted by the window.
 * ShowRgvListForm drives the order: open the calendars, build the window, open its tables, show it
 * and close everything again. Commands check for a current row, let a dialog choose and write the
 * result through RunDbAction. Editing a template closes the list's tables, hands the R_ID to the
 * editor hook and reopens them on the template it returns.
 */
#include "accounts/templates/RgvList.h"

#include "accounts/templates/RgvListRules.h"
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataTool.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "core/rules/RulesCascade.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/partners/RechHead.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/QRRechnung.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/PrintFormChoiceHooks.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace
{

// Plain pointers without ownership: the objects have no parent until the window's constructor
// adopts them.
struct RgvListParts {
    Table* kopf;
    Table* satz;
    DataSource* dsKopf;
    DataSource* dsSatz;
};

// The tables exist before the frame binds its grids to them; the window takes them over.
RgvListParts MakeRgvListParts()
{
    RgvListParts p;
    p.kopf = NewNamed<Table>("TabRgvKopf", kTuloDB, QStringLiteral("RgvKopf.DB"));
    p.satz = NewNamed<Table>("TabRgvSatz", kTuloDB, QStringLiteral("RgvSatz.DB"));
    // The master link searches lines by the header's R_ID, so the line table has to run on the
    // index that starts with that reference.
    p.satz->setIndexName(QStringLiteral("S_IRef"));
    p.satz->setMasterSource(p.kopf);
    p.satz->setMasterFields(QStringLiteral("R_ID"));
    p.dsKopf = NewNamed<DataSource>("DsRgvKopf", p.kopf);
    p.dsSatz = NewNamed<DataSource>("DsRgvSatz", p.satz);
    return p;
}

// Hand-over slot between the specification, built before the window's members exist, and the
// constructor body. It holds one set, so a window must collect its parts before the next one is
// started.
RgvListParts& PendingRgvParts()
{
    static RgvListParts parts{};
    return parts;
}

// Not a pure description: each call creates new tables and data sources and leaves them in the
// slot. It runs as the argument of the base constructor, which binds its grids to these sources.
DocumentListSpec RgvListSpec()
{
    RgvListParts& p = PendingRgvParts();
    p = MakeRgvListParts();
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_RgvList");
    s.caption = QStringLiteral("Rechnungsvorlagen");
    s.function = kRgvListFunction;
    s.helpPage = QStringLiteral("dauerrechnungen.html");
    s.placementFile = QStringLiteral("VRPlan01.ini");
    s.placementSection = QStringLiteral("Rgv");
    s.headerGridName = QStringLiteral("GridRgvKopf");
    s.lineGridName = QStringLiteral("GridRgvSatz");
    s.headerSource = p.dsKopf;
    s.lineSource = p.dsSatz;
    s.posArtField = QStringLiteral("S_Posart");
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_Nr");
    s.extraAddressPages = true;
    s.postcodeTownInOneRow = true;
    return s;
}

} // namespace

TF_RgvList::TF_RgvList(QWidget* parent)
    : DocumentListWindow(RgvListSpec(), parent)
{
    // The parts are copied out and the slot emptied, so no pointer to this window's tables stays
    // behind after it is gone.
    const RgvListParts p = PendingRgvParts();
    PendingRgvParts() = {};
    TabRgvKopf = p.kopf;
    TabRgvSatz = p.satz;
    dsKopf_ = p.dsKopf;
    dsSatz_ = p.dsSatz;
    // As children of the window the four objects are deleted with it; the casts merely give the
    // list one common type.
    for (QObject* o : {static_cast<QObject*>(TabRgvKopf), static_cast<QObject*>(TabRgvSatz),
             static_cast<QObject*>(dsKopf_), static_cast<QObject*>(dsSatz_)})
        o->setParent(this);

    // New templates come only from the editor; a template takes its lines along.
    TabRgvKopf->beforeInsert = [](Table&) { throw EAbort(); };
    // The header and its lines go in one transaction: a refused header delete keeps its lines.
    TabRgvKopf->beforeDelete = [](Table& t) {
        const int rId = RowValue::Int(t, "R_ID");
        // The cascade is opened before the lines go and finished in afterDelete, so line and
        // header deletion belong together. The R_ID is read first because it selects the lines to
        // remove.
        BeginMasterCascade(*DataModule1, t);
        RunInMasterCascade(*DataModule1, t, [&] { DeleteRgvLines(t.databaseName(), rId); });
    };
    // Reached when the header row has really been deleted, which is the moment the cascade opened
    // in beforeDelete may be completed.
    TabRgvKopf->afterDelete = [](Table& t) { FinishMasterCascade(*DataModule1, t); };
    AttachMasterCascadeCleanup(*DataModule1, TabRgvKopf);
    // Both display fields are defined while the tables are still closed and before the line grid
    // names them as columns.
    TabRgvSatz->addCalculatedField(QStringLiteral("PosNrText"), ftString, 20);
    TabRgvSatz->addCalculatedField(QStringLiteral("RechmodeText"), ftString, 40);
    // An S_Rechmode without an entry in rechModes_ shows an empty text. The map is filled in
    // openTables before the line table opens, so the first rows already find their names.
    TabRgvSatz->onCalcFields = [this](Table& t) {
        t.fieldByName(QStringLiteral("PosNrText"))->setAsString(PosNrToText(RowValue::Int(t, "S_PosNr")));
        t.fieldByName(QStringLiteral("RechmodeText"))
            ->setAsString(rechModes_.value(RowValue::Int(t, "S_Rechmode")));
    };

    sbtnSelect->hide(); // the templates have no marking mode
    // Deleting is possible from the grid and from the navigator, so both have to ask.
    HeaderGrid->setConfirmDelete(true);
    DBNavigator->setConfirmDelete(true);
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Lfd. Nr."), 80},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("O-Nr."), 50},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 150},
        {QStringLiteral("R_Intervall"), QStringLiteral("IV"), 30},
        {QStringLiteral("R_IVname"), QStringLiteral("Intervall"), 90},
        {QStringLiteral("R_DatumErstell"), QStringLiteral("Letzte Rg."), 76},
        {QStringLiteral("R_PlanDatum"), QStringLiteral("Nächste Rg."), 80},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kdnr."), 50},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 130},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("R_Selected"), QStringLiteral("Wahl"), 40}});
    // The pages come before applyRights and the record handlers, which reach for controls such as
    // CbIntervall and LabelPrintForm.
    buildLinePage();
    buildTextPage();
    buildSonstigesPage();

    QBoxLayout* side = sidePanelLayout();
    btnNeu = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"));
    btnEditor = addSideButton("btnEditor", QStringLiteral("&Editor"));
    btnDruck = addSideButton("btnDruck", QStringLiteral("&Druck"));
    btnVorschau = addSideButton("btnVorschau", QStringLiteral("&Vorschau"));
    btnAktKF = addSideButton("btnAktKF", QStringLiteral("&Aktual. K/F"));
    btnAktMwst = addSideButton("btnAktMwst", QStringLiteral("Aktu. Mwst"));
    side->addStretch(1);
    connect(btnNeu, &QPushButton::clicked, this, &TF_RgvList::btnNeuClick);
    connect(btnEditor, &QPushButton::clicked, this, &TF_RgvList::btnEditorClick);
    connect(btnDruck, &QPushButton::clicked, this, [this] { PrintTemplate(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { PrintTemplate(true); });
    connect(btnAktKF, &QPushButton::clicked, this, &TF_RgvList::btnAktKFClick);
    connect(btnAktMwst, &QPushButton::clicked, this, &TF_RgvList::btnAktMwstClick);
    connect(HeaderGrid, &DbGrid::dblClick, this, [this] { PrintTemplate(true); });
    // The navigator deletes only templates.
    connect(HeaderGrid, &DbGrid::entered, this, [this] { setNavigatorDelete(true); });
    connect(LineGrid, &DbGrid::entered, this, [this] { setNavigatorDelete(false); });
    // A header field binds the navigator to the headers, the line text to the lines.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus in the search box or another window leaves the navigator as it is, so the user can
        // search without losing the table it is bound to. The grids are left out below because
        // their own entered signals set the delete button.
        if (!now || now->window() != this || now == EditSearch)
            return;
        if (now == MemoLineText || now->parentWidget() == MemoLineText) {
            DBNavigator->setDataSource(dsSatz_);
            setNavigatorDelete(false);
        } else if (now != LineGrid && now != HeaderGrid && !PagePositionen->isAncestorOf(now)
            && PageControl1->isAncestorOf(now)) {
            DBNavigator->setDataSource(dsKopf_);
            setNavigatorDelete(true);
        }
    });
    // No field means that the record as a whole changed: its interval becomes the baseline against
    // which intervallChanged compares. A single changed field does not move the baseline, so a new
    // interval is still recognised as new when the box closes.
    connect(dsKopf_, &DataSource::recordChanged, this, [this](Field* field) {
        if (!field) {
            lastIntervall_ = TabRgvKopf->isActive() && !TabRgvKopf->isEmpty()
                ? RowValue::Int(*TabRgvKopf, "R_Intervall")
                : 0;
            updatePrintFormTitle();
        } else if (field->fieldName().compare(QStringLiteral("R_PrintFormNo"), Qt::CaseInsensitive) == 0) {
            updatePrintFormTitle();
        }
    });

    // Needs the finished buttons and pages, since it hides, disables or locks them according to
    // the user's rights.
    applyRights();
    finishSetup();
}

TF_RgvList::~TF_RgvList()
{
    // The controls go before this object: a focus change on the way must not reach them.
    disconnect(focusConnection_);
    disconnect(qApp, nullptr, this, nullptr);
    // Closed here while the controls and data sources still exist; as children they are destroyed
    // later, by the base class.
    closeTables();
}

// Static, so the chosen sort column outlives the window and is shared by all windows of this class
// until the program ends.
int& TF_RgvList::storedSortColumn()
{
    static int column = -1;
    return column;
}

// In marking mode nothing is added. The cancel entry has no action of its own; choosing it just
// closes the menu.
void TF_RgvList::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking)
        return;
    menu.addAction(QStringLiteral("Vorschau"), this, [this] { PrintTemplate(true); });
    menu.addAction(QStringLiteral("&Abbrechen"));
}

void TF_RgvList::buildLinePage()
{
    LineGrid->setColumns({{QStringLiteral("PosNrText"), QStringLiteral("Pos"), 60},
        {QStringLiteral("RechmodeText"), QStringLiteral("Berechnung"), 80},
        {QStringLiteral("S_SrcNr"), QStringLiteral("Art./Lst-Nr"), 80},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E.-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    MemoLineText = NewNamed<DbRichEdit>("MemoLineText", PagePositionen);
    MemoLineText->bind(dsSatz_, QStringLiteral("S_Text"));
    MemoLineText->setMaximumHeight(70);
    // Mouse presses arrive at the viewport and not at the edit itself, so the filter sits there,
    // and eventFilter compares against the viewport too.
    MemoLineText->viewport()->installEventFilter(this);
    popupMemos_ << MemoLineText;
    PagePositionen->layout()->addWidget(MemoLineText);
}

// Builds four memos from one table. The two general texts are chosen together as a pair, while the
// two individual ones open in the text editor on a mouse press.
void TF_RgvList::buildTextPage()
{
    QWidget* texts = addPage(QStringLiteral("TabZusatztexte"), QStringLiteral("Zusatztexte"));
    auto* layout = new QVBoxLayout(texts);
    const struct {
        const char* name;
        const char* field;
        const char* label;
    } memos[] = {{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)"},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein"},
        {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell"},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell"}};
    for (const auto& m : memos) {
        auto* label = new QLabel(QString::fromUtf8(m.label), texts);
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(m.name));
        layout->addWidget(label);
        auto* edit = new DbRichEdit(texts);
        edit->setObjectName(QString::fromLatin1(m.name));
        edit->bind(dsKopf_, QString::fromLatin1(m.field));
        // Direct typing is off for all four; their contents change through the selection command
        // or the text editor.
        edit->setDataReadOnly(true);
        layout->addWidget(edit);
        const bool general = qstrcmp(m.field, "R_KopfText") == 0 || qstrcmp(m.field, "R_FussText") == 0;
        // The command is bound three times because double clicks on the text reach the viewport,
        // Alt+W reaches the edit, and the label takes double clicks of its own.
        if (general) {
            bindCommand(label, [this] { SelectKopfFussTextClick(); });
            bindCommand(edit, [this] { SelectKopfFussTextClick(); });
            bindCommand(edit->viewport(), [this] { SelectKopfFussTextClick(); });
            (qstrcmp(m.field, "R_KopfText") == 0 ? MemoKopfText : MemoFussText) = edit;
        } else {
            edit->viewport()->installEventFilter(this);
            popupMemos_ << edit;
        }
    }
}

// Controls are laid out in the order of the calls below, so moving a call also moves its control
// and the tab of everything placed after it.
void TF_RgvList::buildSonstigesPage()
{
    PageSonstiges = addPage(QStringLiteral("TabSonstiges"), QStringLiteral("Sonstiges"));
    auto* grid = new QGridLayout(PageSonstiges);
    int row = 0;
    int column = 0;
    // Seven rows make a block of two grid columns, label and control. The eighth control,
    // CbIntervall, therefore starts again at row 0 in grid columns 2 and 3.
    const auto place = [&](const QString& label, QWidget* control) {
        auto* l = new QLabel(label, PageSonstiges);
        l->setBuddy(control);
        grid->addWidget(l, row, column * 2);
        grid->addWidget(control, row, column * 2 + 1);
        if (++row == 7) {
            row = 0;
            ++column;
        }
    };
    const auto edit = [&](const char* name, const char* field, const QString& label, const char* hint) {
        auto* e = new DbEdit(PageSonstiges);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(dsKopf_, QString::fromLatin1(field));
        if (hint)
            e->setToolTip(QString::fromUtf8(hint));
        place(label, e);
        return e;
    };
    EditNr = edit("EditNr", "R_Nr", QStringLiteral("Laufende Nr."), "Eindeutige Bezeichnung der Vorlage");
    EditBetreuer
        = edit("EditBetreuer", "R_Betreuer", QStringLiteral("Sachbearb."), "zuständiger Sachbearbeiter");
    bindCommand(EditBetreuer, [this] {
        if (TabRgvKopf->isActive() && !TabRgvKopf->isEmpty())
            RunDbAction([this] {
                PickPersonalToField(EditBetreuer, *TabRgvKopf->fieldByName(QStringLiteral("R_Betreuer")));
            });
    });
    EditBeschreibung = edit("EditBeschreibung", "R_Beschreibung", QStringLiteral("Beschreibung"), nullptr);
    EditZahlBed = edit("EditZahlBed", "R_ZahlBed", QStringLiteral("Zahlungsbed."), nullptr);
    // The terms consist of several header fields that must match, so the text is not typed but
    // written by pickZahlbed.
    EditZahlBed->setDataReadOnly(true);
    bindCommand(EditZahlBed, [this] { pickZahlbed(); });
    EditDatumDruck = edit("EditDatumDruck", "R_DatumDruck", QStringLiteral("Rechnung nicht vor"),
        "nächste Rechnung nicht vor dem angegebenen\rDatum stellen.(Doppelclick für Kalender)");
    bindCommand(EditDatumDruck, [this] { pickDatumDruck(); });
    EditDatumErstell = edit("EditDatumErstell", "R_DatumErstell", QStringLiteral("Letzte Rg"), nullptr);
    EditDatumErstell->setDataReadOnly(true);
    EditPlanDatum = edit("EditPlanDatum", "R_PlanDatum", QStringLiteral("Nächste Rg"),
        "nächste Rechnung nicht voraussichtlich fällig zum angegebenen Datum");
    CbIntervall = NewNamed<DbLookupComboBox>("CbIntervall", PageSonstiges);
    CbIntervall->setToolTip(QStringLiteral("Intervall für Rechnungserstellung auswählen"));
    CbIntervall->bind(dsKopf_, QStringLiteral("R_Intervall"));
    // The list shows I_Comment and stores I_DefNo. ShowRgvListForm opens this table before the
    // window is built and holds it open until the list is closed.
    if (DataModule1)
        CbIntervall->setListSource(
            DataModule1->TabDefYearH, QStringLiteral("I_DefNo"), QStringLiteral("I_Comment"));
    // Closing the box stores the choice at once, whereas the field's change handler set in
    // openTables adjusts the row without posting.
    connect(CbIntervall, &DbLookupComboBox::closeUp, this, [this] { intervallChanged(true); });
    place(QStringLiteral("Zahlungsintervall"), CbIntervall);
    EditDrucke = edit("EditDrucke", "R_Drucke", QStringLiteral("Kop&ien"),
        "Anzahl der Rechnungsausdrucke\r\n(Original + Kopien)");
    EditPrintForm = edit("EditPrintForm", "R_PrintFormNo", QStringLiteral("Formular"), nullptr);
    EditPrintForm->setDataReadOnly(true);
    bindCommand(EditPrintForm, [this] { pickPrintForm(); });
    LabelPrintForm = NewNamed<QLabel>("LabelPrintForm", PageSonstiges);
    // The title gets an empty label so that it keeps to the same two-column raster as the number
    // above it.
    place(QString(), LabelPrintForm);
    EditFibuKonto2 = edit("EditFibuKonto2", "R_FibuKonto2", QStringLiteral("Erlöskonto"),
        "Erlös-(Gegen-)Konto für Fibu-Export");
    EditBuchtext
        = edit("EditBuchtext", "R_Buchtext", QStringLiteral("Buchtext"), "Buchungstext für Fibu-Export");
    const auto check = [&](const char* name, const char* field, const QString& text, const char* hint) {
        auto* c = new DbCheckBox(text, PageSonstiges);
        c->setObjectName(QString::fromLatin1(name));
        c->bind(dsKopf_, QString::fromLatin1(field));
        if (hint)
            c->setToolTip(QString::fromUtf8(hint));
        place(QString(), c);
        return c;
    };
    CbAutoLS = check("CbAutoLS", "R_AutoLS", QStringLiteral("LS einbeziehen"), nullptr);
    CbAusgesetzt = check("CbAusgesetzt", "R_Ausgesetzt", QStringLiteral("Ausgesetzt"),
        "Rechnungsstellung zeitweilig aussetzen");
    CbLeerrechnung
        = check("CbLeerrechnung", "R_LeerRechnungErlaubt", QStringLiteral("Leerrechnung erlaubt"), nullptr);
    MemoObjekt = NewNamed<DbRichEdit>("MemoObjekt", PageSonstiges);
    MemoObjekt->bind(dsKopf_, QStringLiteral("R_Memo"));
    auto* memoLabel = new QLabel(QStringLiteral("Objekt-Langbezeichnung"), PageSonstiges);
    // Sixteen controls were placed: 7, 7 and 2, which fill grid columns 0 to 5. Column 6 is the
    // first free one; another full block would need this number raised.
    grid->addWidget(memoLabel, 0, 6);
    grid->addWidget(MemoObjekt, 1, 6, 6, 1);
}

// Missing rights hide the print, editor and new buttons but just disable the two update runs. It
// is called once from the constructor, so a change of rights shows in the next window.
void TF_RgvList::applyRights()
{
    const TRightFunction fn = kRgvListFunction;
    btnDruck->setVisible(CanPrint(fn));
    btnVorschau->setVisible(CanPrint(fn));
    btnEditor->setVisible(CanChange(fn));
    btnNeu->setVisible(CanCreate(fn));
    // The editor is another unit's window; off until it is there.
    btnEditor->setEnabled(AppHooks().accounts.EditRgv.isSet());
    btnNeu->setEnabled(AppHooks().accounts.EditRgv.isSet());
    const bool change = CanChange(fn);
    // Both runs write every template, which read-only tables refuse.
    btnAktKF->setEnabled(change);
    btnAktMwst->setEnabled(change);
    // Locking the tables covers every bound control at once, including those that are not disabled
    // one by one here.
    TabRgvKopf->setReadOnly(!change);
    TabRgvSatz->setReadOnly(!change);
    CbIntervall->setEnabled(change);
    // The box enables itself whenever the table opens or changes state.
    if (!change) {
        const auto keepOff = [this] { CbIntervall->setEnabled(false); };
        // The box is the context of both connections, so they end with it and cannot fire on a
        // destroyed control.
        connect(dsKopf_, &DataSource::stateChanged, CbIntervall, keepOff);
        connect(dsKopf_, &DataSource::activeChanged, CbIntervall, keepOff);
    }
    setNavigatorDelete(true);
}

// Sets the whole button list anew on every call. Delete needs both the caller's wish and the
// user's right; no insert button is offered, as new templates start in the editor.
void TF_RgvList::setNavigatorDelete(bool shown)
{
    QVector<DbNavigator::Button> buttons{
        DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last};
    if (shown && CanDelete(kRgvListFunction))
        buttons << DbNavigator::Delete;
    buttons << DbNavigator::Post << DbNavigator::Cancel << DbNavigator::Refresh;
    DBNavigator->setVisibleButtons(buttons);
}

// One command per control: binding the same control again replaces the earlier command. The event
// filter is what makes the entry take effect.
void TF_RgvList::bindCommand(QWidget* control, std::function<void()> command)
{
    commands_.insert(control, std::move(command));
    control->installEventFilter(this);
}

// Serves two groups of controls: those with a bound command react to a double click or Alt+W, and
// the memos in popupMemos_ react to a mouse press. Whatever is handled here returns true and goes
// no further; the rest passes to the base class.
bool TF_RgvList::eventFilter(QObject* watched, QEvent* e)
{
    if (const auto it = commands_.constFind(watched); it != commands_.constEnd()) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The command is copied before it runs, because it may open a dialog and the call must
            // not depend on the map entry meanwhile.
            const auto command = it.value();
            command();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier)) {
                const auto command = it.value();
                command();
                return true;
            }
        }
    }
    // Without the right to change, the press goes on to the memo as usual, so its text can still
    // be read and marked.
    if (e->type() == QEvent::MouseButtonPress && CanChange(kRgvListFunction)) {
        for (DbRichEdit* memo : popupMemos_) {
            if (watched == memo->viewport()) {
                EditDbRichText(this, memo, nullptr);
                return true;
            }
        }
    }
    return DocumentListWindow::eventFilter(watched, e);
}

// ---- Tables ----

void TF_RgvList::openTables()
{
    // Emptied first because the tables are reopened after each editor run, and modes removed since
    // then must not linger in the map.
    rechModes_.clear();
    Table modes(kTuloDB, QStringLiteral("Rechmode.db"));
    modes.open();
    for (modes.first(); !modes.eof(); modes.next())
        rechModes_.insert(RowValue::Int(modes, "B_Nr"), RowValue::Str(modes, "B_Kurz"));
    TabRgvKopf->open();
    TabRgvSatz->open();
    // Attached after opening, when the field can be found, and again on each reopening. It passes
    // false, so a change made in the row is not posted from within its own handler.
    if (Field* f = TabRgvKopf->findField(QStringLiteral("R_Intervall")))
        f->onChange = [this](Field&) { intervallChanged(false); };
    // An empty list has no interval to compare with, so the baseline falls back to 0.
    lastIntervall_ = TabRgvKopf->isEmpty() ? 0 : RowValue::Int(*TabRgvKopf, "R_Intervall");
    if (!sortField().isEmpty())
        sortByField(sortField());
    updatePrintFormTitle();
}

// Dependent tables close before the header they follow. ShowRgvListForm calls this before the
// destructor does so again, so it has to work on tables that are already closed.
void TF_RgvList::closeTables()
{
    if (Table* a = addressTable(); a && a->isActive())
        a->close();
    TabRgvSatz->close();
    TabRgvKopf->close();
}

// Reached twice for one choice in the box: from the field change without posting and from closing
// the box with posting. Without an active row nothing happens.
void TF_RgvList::intervallChanged(bool post)
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty() || applyingIntervall_)
        return;
    // With a baseline of 3, choosing 5 counts as changed and choosing 3 again does not;
    // ApplyRgvIntervall is told which case it has.
    const bool changed = RowValue::Int(h, "R_Intervall") != lastIntervall_;
    // Writes made while the interval is applied can fire the field's change handler and lead back
    // here; the flag ends that second entry at once.
    applyingIntervall_ = true;
    RunDbAction([&] {
        ApplyRgvIntervall(h, changed);
        if (post)
            h.post();
    });
    applyingIntervall_ = false;
}

// A form number of 0, an empty list or an unset title hook gives an empty label, so no title of
// the previous template stays on display.
void TF_RgvList::updatePrintFormTitle()
{
    const bool hasRow = TabRgvKopf->isActive() && !TabRgvKopf->isEmpty();
    const int form = hasRow ? RowValue::Int(*TabRgvKopf, "R_PrintFormNo") : 0;
    LabelPrintForm->setText(form > 0 && PrintFormChoice().GetPrintFormTitle.isSet()
            ? PrintFormChoice().GetPrintFormTitle(form)
            : QString());
}

// ---- Commands ----

void TF_RgvList::runEditor(int rId)
{
    if (!AppHooks().accounts.EditRgv.isSet())
        return;
    // Lines are settled before their header. If either refuses, the list stays open with the
    // pending input and the editor does not start.
    if (!RunDbAction([this] {
            TabRgvSatz->checkBrowseMode();
            TabRgvKopf->checkBrowseMode();
        }))
        return;
    // The editor works on cursors of its own, so the list lets go of both tables and reads the
    // stored state afresh afterwards.
    closeTables();
    int shown = 0;
    try {
        shown = AppHooks().accounts.EditRgv(rId);
    } catch (...) {
        // The list must be usable again even when the editor fails, so the tables are reopened
        // before the exception travels on.
        RunDbAction([this] { openTables(); });
        throw;
    }
    RunDbAction([&] {
        openTables();
        // The editor returns 0 when there was no such template; the cursor then stays where
        // reopening put it. Any other result selects the template edited last.
        if (shown > 0)
            gotoKey(shown);
    });
}

void TF_RgvList::btnNeuClick()
{
    // An R_ID of 0 asks the editor for a new template.
    runEditor(0);
}

void TF_RgvList::btnEditorClick()
{
    if (!TabRgvKopf->isActive() || TabRgvKopf->isEmpty())
        return;
    // The id is read here because runEditor closes the table before it calls the editor.
    runEditor(RowValue::Int(*TabRgvKopf, "R_ID"));
}

void TF_RgvList::PrintTemplate(bool preview)
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty())
        return;
    // A line still being edited is settled first, so the report reads it from the table; if that
    // fails, nothing is printed.
    if (!RunDbAction([this] { TabRgvSatz->checkBrowseMode(); }))
        return;
    // A stored form outside the template family leads to a choice, which is used for this printout
    // and not written back. If the choice is no suitable form either, printing ends here.
    int variant = RowValue::Int(h, "R_PrintFormNo");
    if (!SameFormFamily(variant, kRgvFormType)) {
        variant = SelectPrintForm(kRgvFormType, variant, 100, 100);
        if (!SameFormFamily(variant, kRgvFormType))
            return;
    }
    // The report takes its tables according to this shared setting, so it is set right before the
    // call in case another window has changed it.
    ReportSourceKind = ReportSourceTemplates;
    PrintRechnungReport(RowValue::Int(h, "R_ID"), false, preview, PrintFormPath(variant));
}

void TF_RgvList::btnAktKFClick()
{
    if (!AskYesNo(QStringLiteral("Möchten Sie jetzt die Kopf/Fusstexte aktualisieren?")))
        return;
    // Works on the list's own header table, so it depends on that table being open and writable;
    // the button is disabled for users who may not change templates.
    RunDbAction([this] { RefreshRgvKopfFussTexte(*TabRgvKopf); });
}

void TF_RgvList::btnAktMwstClick()
{
    if (!AskYesNo(QStringLiteral("Mwst-Felder bei allen Rechnungsvorlagen aktualisieren?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Today's date goes along as the reference day for the tax fields. The result is kept so that
    // the cursor is restored first and the closing notice appears after a successful run alone.
    const bool done = RunDbAction([this] { RefreshRgvMwst(*TabRgvKopf, *TabRgvSatz, QDate::currentDate()); });
    QApplication::restoreOverrideCursor();
    if (done)
        ShowNoticeBox(QStringLiteral("Aktualisierung beendet."));
}

// Bound to the labels and memos of both general texts, so either one starts the same choice and
// both texts are replaced together.
void TF_RgvList::SelectKopfFussTextClick()
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty() || !CanChange(kRgvListFunction))
        return;
    const std::optional<int> chosen = ChooseKopfFussText(RowValue::Int(h, "R_KFID"));
    if (!chosen)
        return;
    RunDbAction([&] {
        QString kopf;
        QString fuss;
        // The texts are fetched before the row enters edit state, so a failed lookup leaves the
        // template untouched. The id and both texts are then posted as one change.
        GetKopfFussText(*chosen, kopf, fuss);
        h.edit();
        RowValue::SetInt(h, "R_KFID", *chosen);
        RowValue::SetStr(h, "R_KopfText", kopf);
        RowValue::SetStr(h, "R_FussText", fuss);
        h.post();
    });
}

// The dialog receives the present terms in id and returns the chosen ones in the same variable;
// false means that nothing was chosen and the row is left alone.
void TF_RgvList::pickZahlbed()
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty() || !CanChange(kRgvListFunction))
        return;
    int id = RowValue::Int(h, "R_ZahlBedID");
    if (!SelectZahlbed(id, 100, 100))
        return;
    RunDbAction([&] {
        ApplyZahlbedToHeader(id, h);
        h.post();
    });
}

void TF_RgvList::pickDatumDruck()
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty() || !CanChange(kRgvListFunction))
        return;
    if (!PickDateForDbEdit(EditDatumDruck))
        return;
    RunDbAction([&] {
        // The planned date depends on the date just picked, so it is recalculated before the post
        // and both are stored together.
        CalcNextPlanDatum(h);
        h.post();
    });
}

void TF_RgvList::pickPrintForm()
{
    Table& h = *TabRgvKopf;
    if (!h.isActive() || h.isEmpty() || !CanChange(kRgvListFunction))
        return;
    SelectPrintFormNo(EditPrintForm, h.fieldByName(QStringLiteral("R_PrintFormNo")), kRgvFormType, true);
    // Refreshed after every choice, also a cancelled one, where the title simply stays the same.
    updatePrintFormTitle();
}

// ---- Show ----

void ShowRgvListForm()
{
    ReportSourceKind = ReportSourceTemplates;
    // The window dereferences DataModule1 for its delete cascade, so without it no window is
    // built.
    if (!DataModule1)
        return;
    // The calendars may be open for another window; only an opening of ours is undone.
    std::unique_ptr<ScopedTableOpen> calendars;
    if (!RunDbAction([&] { calendars = std::make_unique<ScopedTableOpen>(DataModule1->TabDefYearH); }))
        return;
    TF_RgvList form;
    // If the tables cannot be opened, the window is not shown, yet the closing step below still
    // runs.
    if (RunDbAction([&] { form.openTables(); }))
        form.showModal();
    // Tables close before the calendars that feed the interval box. On an early exit by exception
    // the order holds as well, because form is declared after calendars and is destroyed first.
    RunDbAction([&] {
        form.closeTables();
        calendars.reset();
    });
}
