// The detail pages of the object window.
#include "core/data/Datamod1.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/SettledItemColours.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "masterdata/objects/Objekt.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The object's own edits; other sources (customer, emergency service, tenant) when given.
DbEdit* AddObjektEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int span = 1, DataSource* source = nullptr)
{
    // A null source means the object's own record. DsLUKunde and DsLUNd must therefore be set
    // before the pages are built, or customer and service fields would be bound to the object.
    return AddMasterDataEdit(g, source ? source : DataModule1->DsObjekt, row, column, label, field, 0, span);
}

// The field belongs to the object's record, while key and text are fields of the list table that
// supplies the choices.
DbLookupComboBox* AddObjektLookup(QGridLayout* g, int row, int column, const QString& label,
    const QString& name, const QString& field, Table* list, const QString& key, const QString& text)
{
    return AddMasterDataLookup(g, DataModule1->DsObjekt, row, column, label, name, field, list, key, text);
}

// A read-only rich text that the pop-up editor changes; a click on its label opens the editor.
DbRichEdit* ObjektRichView(const QString& name, DataSource* source, const QString& field)
{
    // Created without a parent; the page layout it is added to gives it one, and with that an
    // owner.
    auto* view = new DbRichEdit();
    view->setObjectName(name);
    view->bind(source, field);
    view->setDataReadOnly(true);
    // Stays disabled for good. The click handlers lift only the data lock, so text is changed in
    // the pop-up editor and not in this view.
    view->setEnabled(false);
    return view;
}

// Common set-up for the lists of tours, emergency services, tenants and open items. The grid comes
// back editable, so a caller that only wants to show data must set it read-only itself.
DbGrid* ObjektDetailGrid(const QString& name, DataSource* source, const QVector<DbGridColumn>& columns)
{
    auto* grid = new DbGrid();
    grid->setObjectName(name);
    grid->setDataSource(source);
    grid->setColumns(columns);
    grid->setConfirmDelete(false);
    // A page's list shows all its columns; the panels beside it give way.
    grid->setKeepAllColumnsInView(true);
    GiveFreeRoomToCutTextsAlways(*grid);
    return grid;
}

// The heating type: a list of the usual kinds, any other text allowed.
QComboBox* ObjektHeatingBox(QWidget* owner)
{
    auto* box = NewNamed<QComboBox>("DBCbOHeizungsart");
    box->setEditable(true);
    // The empty first entry lets the user clear the value from the list.
    box->addItems({QString(), QStringLiteral("Ölheizung"), QStringLiteral("Zentralheizung"),
        QStringLiteral("Gasheizung"), QStringLiteral("Fernheizung"), QStringLiteral("Sonstige")});
    // The link lives as long as the box it fills, never longer.
    auto* link = new FieldLink(box);
    // Shows the field's text, or an empty box when there is no field. setEditText raises neither
    // of the two signals connected below, so moving to another record does not write anything
    // back.
    link->onDataChange = [box, link] {
        const Field* f = link->field();
        box->setEditText(f ? f->asString() : QString());
    };
    // Without an active link there is no record to write to, so the box is disabled.
    link->onStateChange = [box, link] { box->setEnabled(link->isActive()); };
    // Writes only a real change. If the field holds "Gasheizung" and the box shows the same,
    // leaving the box returns at the comparison and edit() is not called, so tabbing through does
    // not put the record into edit state. The order matters: edit() comes last, after the checks
    // that need no change of state.
    auto write = [box, link] {
        Field* f = link->field();
        if (!f || f->asString() == box->currentText() || !link->canModify() || !link->edit())
            return;
        f->setAsString(box->currentText());
        f->dataSet()->noteEntered(f);
    };
    // A pick from the list and typed text arrive by different signals, so both lead to the same
    // write. When both fire for one input, the second finds equal text and returns.
    QObject::connect(box, &QComboBox::textActivated, owner, write);
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, owner, write);
    // Lets the link fetch the text itself, for instance while the box still has the focus and
    // editingFinished has not come yet.
    link->onUpdateData = write;
    // Source and field are set after the callbacks, so a notification raised by the binding
    // already finds them in place.
    link->setDataSource(DataModule1->DsObjekt);
    link->setFieldName(QStringLiteral("O_Heizungsart"));
    return box;
}

} // namespace

void TF_Objekt::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditONr = AddObjektEdit(g, 0, 0, QStringLiteral("Obj.-&Nr."), QStringLiteral("O_Nr"));
    DBEditONr->setToolTip(QStringLiteral("Doppelklick für Nummern-Vorschlag"));
    bindNumberEdit(DBEditONr);
    AddObjektEdit(g, 0, 2, QStringLiteral("Suchbegri&ff"), QStringLiteral("O_Match"));
    // Collects the name, street, postcode and town edits, which get the customer address menu at
    // the end. Number and search key stay out of the list.
    QList<DbEdit*> address;
    address << AddObjektEdit(g, 1, 0, QStringLiteral("Name &1"), QStringLiteral("O_Name1"), 3);
    address << AddObjektEdit(g, 2, 0, QStringLiteral("Name &2"), QStringLiteral("O_Name2"), 3);
    address << AddObjektEdit(g, 3, 0, QStringLiteral("Name &3"), QStringLiteral("O_Name3"), 3);
    address << AddObjektEdit(g, 4, 0, QStringLiteral("Stra&ße"), QStringLiteral("O_Strasse"), 3);
    address << AddObjektEdit(g, 5, 0, QStringLiteral("Pl&z"), QStringLiteral("O_Plz"));
    address << AddObjektEdit(g, 5, 2, QStringLiteral("&Ort"), QStringLiteral("O_Ort"));
    // The name comes from the customer's record through DsLUKunde, not from the object, and is
    // therefore locked against typing here. The customer is changed by selection.
    auto* kunde
        = AddObjektEdit(g, 6, 0, QStringLiteral("Kunden-Name"), QStringLiteral("K_Match"), 3, DsLUKunde);
    kunde->setObjectName(QStringLiteral("DBEditKMatch"));
    kunde->setDataReadOnly(true);
    kunde->setToolTip(QStringLiteral("Doppelclick für Kundenauswahl"));
    // The same mark and event filter are set on the two customer edits of the billing page, so the
    // three can be handled alike. Another edit that should open the customer selection needs both.
    kunde->setProperty("customerEdit", true);
    kunde->installEventFilter(this);

    AddObjektEdit(g, 0, 4, QStringLiteral("&Telefon"), QStringLiteral("O_Telefon"));
    AddObjektEdit(g, 1, 4, QStringLiteral("Hand&y"), QStringLiteral("O_Handy"));
    AddObjektEdit(g, 2, 4, QStringLiteral("Fa&x"), QStringLiteral("O_Fax"));
    AddObjektEdit(g, 3, 4, QStringLiteral("E-Ma&il"), QStringLiteral("O_Email"));
    AddObjektEdit(g, 4, 4, QStringLiteral("&Website"), QStringLiteral("O_Website"));
    AddObjektEdit(g, 5, 4, QStringLiteral("Sachbearbeiter"), QStringLiteral("O_Sachbearbeiter"));
    // O_Planinfo is shown on two pages. The object names ending in 1 and 2 keep the two edits
    // apart for lookups by name.
    AddObjektEdit(g, 6, 4, QStringLiteral("Planinfo"), QStringLiteral("O_Planinfo"))
        ->setObjectName(QStringLiteral("DBEditO_Planinfo1"));
    auto* memo = NewNamed<DbMemo>("DBMemoOLangbezeich");
    memo->bind(DataModule1->DsObjekt, QStringLiteral("O_Langbezeich"));
    auto* memoLabel = new QLabel(QStringLiteral("Langbezeich."));
    memoLabel->setBuddy(memo);
    g->addWidget(memoLabel, 7, 0);
    // The grid holds three pairs of label and edit, in columns 0/1, 2/3 and 4/5. Starting at
    // column 1 with a span of 5, the memo reaches the right edge.
    g->addWidget(memo, 7, 1, 1, 5);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    PopupKundenAdresse = CreateNamedMenu(this, "PopupKundenAdresse");
    QAction* take = AddNamedAction(
        PopupKundenAdresse, "Kundenadressebernehmen1", QStringLiteral("Kundenadresse übernehmen"));
    connect(take, &QAction::triggered, this, &TF_Objekt::Kundenadressebernehmen1Click);
    for (DbEdit* e : address) {
        // The custom policy replaces the edit's standard context menu with the signal below.
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        // popupsOff_ is read at each request, so the menu can be switched off later without
        // touching the connections. The position arrives in the edit's own coordinates and has to
        // be mapped to the screen.
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) {
            if (!popupsOff_)
                PopupKundenAdresse->popup(e->mapToGlobal(at));
        });
    }
}

// Builds a table of four contacts, one per row, with a column for each kind of data. The field
// names are put together from column and row, so the record needs the numbered fields 1 to 4 for
// each of the four names.
void TF_Objekt::buildAnsprech()
{
    QGridLayout* g = MasterDataPageGrid(TsAnsprech);
    const char* titles[] = {"Name des Ansprechpartners", "Bereich", "Telefon", "Bemerkung"};
    const char* fields[] = {"O_Ansprech", "O_AnsprechAbt", "O_AnsprechTel", "O_AnsprechBem"};
    for (int c = 0; c < 4; ++c) {
        g->addWidget(new QLabel(QString::fromUtf8(titles[c])), 0, c);
        for (int r = 1; r <= 4; ++r) {
            auto* edit = new DbEdit();
            // Column 2 and row 3 give "O_AnsprechTel3", and the edit is then called
            // "DBEditO_AnsprechTel3".
            const QString field = QString::fromLatin1(fields[c]) + QString::number(r);
            edit->setObjectName(QStringLiteral("DBEdit") + field);
            edit->bind(DataModule1->DsObjekt, field);
            g->addWidget(edit, r, c);
        }
        // The columns share spare width as 3:2:2:3, so of 100 spare pixels name and remark get 30
        // each and the two in the middle 20 each.
        g->setColumnStretch(c, c == 0 || c == 3 ? 3 : 2);
    }
    // Row by row: one person after the other.
    QWidget* last = nullptr;
    // The edits were created column by column, and the default tab order would follow that,
    // running through all names first.
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The position is used without a null check, so these loops must cover exactly the
            // cells filled above: rows 1 to 4, columns 0 to 3.
            QWidget* w = g->itemAtPosition(r, c)->widget();
            if (last)
                setTabOrder(last, w);
            last = w;
        }
    // Row 5 is empty and takes the spare height, which keeps the contact rows together at the top.
    g->setRowStretch(5, 1);
}

void TF_Objekt::buildObjektdaten()
{
    QGridLayout* g = MasterDataPageGrid(TsObjektdaten);
    AddObjektEdit(g, 0, 0, QStringLiteral("Grundstück qm"), QStringLiteral("O_GrundstueckQm"))
        ->setMaxLength(30);
    AddObjektEdit(g, 1, 0, QStringLiteral("WE pri&vat"), QStringLiteral("O_WohneinheitPrivat"));
    AddObjektEdit(g, 2, 0, QStringLiteral("WE gewerb&lich"), QStringLiteral("O_WohneinheitGewerb"));
    AddObjektEdit(g, 3, 0, QStringLiteral("Rabatten"), QStringLiteral("O_Rabatten"));
    AddObjektEdit(g, 4, 0, QStringLiteral("Büsche"), QStringLiteral("O_Buesche"));
    AddObjektEdit(g, 0, 2, QStringLiteral("Plan&quadrat"), QStringLiteral("O_PlanQuadrat"));
    // The window is passed as the context of the signal connections, not as the parent; the box
    // gets its parent when it is added to the grid below.
    QComboBox* heating = ObjektHeatingBox(this);
    AddMasterDataLabel(g, 1, 2, QStringLiteral("Heizungsart"), heating);
    g->addWidget(heating, 1, 3);
    AddObjektEdit(g, 2, 2, QStringLiteral("&Tanks"), QStringLiteral("O_AnzahlTanks"));
    AddObjektEdit(g, 3, 2, QStringLiteral("Planinfo"), QStringLiteral("O_Planinfo"))
        ->setObjectName(QStringLiteral("DBEditO_Planinfo2"));

    // A flat button stands in for a label, since a plain QLabel has no clicked signal to open the
    // editor with.
    auto* panel = NewNamed<QPushButton>("LbOBeschreibung", QStringLiteral("Beschreibung"));
    panel->setFlat(true);
    connect(panel, &QPushButton::clicked, this, &TF_Objekt::LbOBeschreibungClick);
    DBMemoOBeschreibung = ObjektRichView(
        QStringLiteral("DBMemoOBeschreibung"), DataModule1->DsObjekt, QStringLiteral("O_Beschreibung"));
    g->addWidget(panel, 0, 4);
    // Spans rows 1 to 5. The edits on the left end at row 4, and row 5 has the stretch, so extra
    // height goes to the description.
    g->addWidget(DBMemoOBeschreibung, 1, 4, 5, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
}

void TF_Objekt::buildBerichte()
{
    auto* row = new QHBoxLayout(TsBerichte);
    row->setContentsMargins(8, 6, 8, 6);
    auto* left = new QWidget();
    QGridLayout* g = MasterDataPageGrid(left);
    AddObjektLookup(g, 0, 0, QStringLiteral("&Berichtsintervall"), QStringLiteral("DBLuCbBerichtIntervall"),
        QStringLiteral("O_BerichtIntervall"), DataModule1->TabZahlinterv, QStringLiteral("ZI_ID"),
        QStringLiteral("ZI_Text"));
    // The value stored here also steers Button1Click, which picks the form family by it: mode 2
    // offers the forms of 27000, for example.
    AddObjektLookup(g, 1, 0, QStringLiteral("&Druckumfang"), QStringLiteral("DBLuCbBerichtModus"),
        QStringLiteral("O_BerichtModus"), DataModule1->TabBerMod, QStringLiteral("BM_Nr"),
        QStringLiteral("BM_Text"));
    AddObjektLookup(g, 2, 0, QStringLiteral("Uner&ledigte Positionen"),
        QStringLiteral("DBLuCbBerichtUnerledigt"), QStringLiteral("O_BerichtUnerledigt"),
        DataModule1->TabBerUnerl, QStringLiteral("BU_Nr"), QStringLiteral("BU_Text"));
    AddObjektEdit(g, 3, 0, QStringLiteral("Anzahl Berichts&kopien"), QStringLiteral("O_KopienKB"));
    auto* receiver
        = NewNamed<DbCheckBox>("DBCbUseKundenAdresseKb", QStringLiteral("Kunde ist Berichts&empfänger"));
    receiver->setToolTip(
        QStringLiteral("markiert: Kontrollbericht geht an Kundenadresse, ansonsten an Objektadresse"));
    receiver->bind(DataModule1->DsObjekt, QStringLiteral("O_UseKundenAdresseKb"));
    // The field holds these words as text. They must match what the records contain, or the box
    // cannot tell the two states apart.
    receiver->setValueChecked(QStringLiteral("Wahr"));
    receiver->setValueUnchecked(QStringLiteral("Falsch"));
    g->addWidget(receiver, 4, 1);
    Button1 = NewNamed<QPushButton>("Button1", QStringLiteral("Druckf&ormular"));
    connect(Button1, &QPushButton::clicked, this, &TF_Objekt::Button1Click);
    edBerichtformName = NewNamed<QLineEdit>("edBerichtformName");
    // Shows only the title of the chosen form; the value that counts is the number Button1Click
    // writes to O_PrintFormNoKB.
    edBerichtformName->setReadOnly(true);
    g->addWidget(Button1, 5, 0);
    g->addWidget(edBerichtformName, 5, 1);
    g->setRowStretch(6, 1);
    row->addWidget(left, 1);

    auto* right = new QVBoxLayout();
    auto* toursLabel = new QLabel(QStringLiteral("&Touren"));
    GridTouren = ObjektDetailGrid(QStringLiteral("GridTouren"), DataModule1->DsObjTour,
        {{QStringLiteral("TO_TourNr"), QStringLiteral("Tour-Nr."), 60},
            {QStringLiteral("TO_VonUhr"), QStringLiteral("von Uhr"), 60},
            {QStringLiteral("TO_BisUhr"), QStringLiteral("bis Uhr"), 60},
            {QStringLiteral("TourTagName"), QStringLiteral("Wochentag"), 80},
            {QStringLiteral("TO_ServPatt"), QStringLiteral("Dienste"), 80}});
    // The tours are only shown on this page.
    GridTouren->setReadOnly(true);
    // The mnemonic in the label's text needs a buddy: Alt+T then moves the focus to the grid.
    toursLabel->setBuddy(GridTouren);
    right->addWidget(toursLabel);
    right->addWidget(GridTouren, 1);
    row->addLayout(right, 1);
}

void TF_Objekt::buildFaktura()
{
    QGridLayout* g = MasterDataPageGrid(TsFaktura);
    // The number is the object's own field, while the name beside it is read through DsLUKunde.
    // Only the name is locked, so the number can also be typed.
    DbEdit* nr = AddObjektEdit(g, 0, 0, QStringLiteral("Ku&nden-Nummer"), QStringLiteral("O_Kunde"));
    nr->setObjectName(QStringLiteral("DBEditOKunde"));
    nr->setMinimumWidth(80);
    nr->setToolTip(QStringLiteral("Doppelklick für Kunden-Auswahl"));
    DbEdit* name = AddObjektEdit(g, 0, 2, QString(), QStringLiteral("K_Match"), 1, DsLUKunde);
    name->setObjectName(QStringLiteral("DBEditKMatch2"));
    name->setMinimumWidth(180);
    name->setDataReadOnly(true);
    name->setToolTip(QStringLiteral("Doppelclick für Kundenauswahl"));
    for (DbEdit* e : {nr, name}) {
        e->setProperty("customerEdit", true);
        e->installEventFilter(this);
    }
    DbEdit* start
        = AddObjektEdit(g, 1, 0, QStringLiteral(" &Vertragsbeginn"), QStringLiteral("O_Vertragsbeginn"));
    start->setObjectName(QStringLiteral("DBEditOVertragsbeginn"));
    start->setMinimumWidth(90);
    start->setToolTip(QStringLiteral("Doppelclick für Kalender"));
    // A mark of its own, separate from customerEdit, because a double-click here is meant for the
    // calendar and not for the customer selection.
    start->setProperty("contractStart", true);
    start->installEventFilter(this);

    // The O_Rg fields are a separate address inside the object's record. Changing them leaves the
    // site address on the first page untouched, and the buttons beside the box are there to fill
    // them.
    auto* box = new QGroupBox(QStringLiteral("Korrespondenzanschrift"));
    QGridLayout* a = MasterDataPageGrid(box);
    AddObjektEdit(a, 0, 0, QStringLiteral("Name 1"), QStringLiteral("O_RgName1"), 3);
    AddObjektEdit(a, 1, 0, QStringLiteral("Name 2"), QStringLiteral("O_RgName2"), 3);
    AddObjektEdit(a, 2, 0, QStringLiteral("Name 3"), QStringLiteral("O_RgName3"), 3);
    AddObjektEdit(a, 3, 0, QStringLiteral("Straße"), QStringLiteral("O_RgStrasse"), 3);
    AddObjektEdit(a, 4, 0, QStringLiteral("Plz"), QStringLiteral("O_RgPlz"));
    AddObjektEdit(a, 4, 2, QStringLiteral("Ort"), QStringLiteral("O_RgOrt"));
    a->setColumnStretch(3, 1);
    g->addWidget(box, 2, 0, 4, 4);

    auto* from = new QGroupBox(QStringLiteral("Adress-Übernahme aus"));
    auto* fromRow = new QVBoxLayout(from);
    // Adds a button below the previous one, so the order of the calls is the order on screen. It
    // returns the button for further settings, which the first call uses for its tooltip.
    auto button = [&](const QString& text, const QString& objectName, void (TF_Objekt::*slot)()) {
        auto* b = new QPushButton(text);
        b->setObjectName(objectName);
        connect(b, &QPushButton::clicked, this, slot);
        fromRow->addWidget(b);
        return b;
    };
    button(QStringLiteral("Kunde"), QStringLiteral("btnGetKundenAdr"), &TF_Objekt::btnGetKundenAdrClick)
        ->setToolTip(QStringLiteral("Vorgaben für Rechnungsanschrift\r\naus Kundenadresse übernehmen"));
    button(QStringLiteral("Objekt"), QStringLiteral("btnGetObjektadr"), &TF_Objekt::btnGetObjektadrClick);
    button(QStringLiteral("Adressen"), QStringLiteral("btnSelAdress"), &TF_Objekt::btnSelAdressClick);
    // Column 4 lies between the address box, which fills columns 0 to 3, and the payment settings,
    // whose labels start in column 5.
    g->addWidget(from, 2, 4, 3, 1);

    AddObjektLookup(g, 0, 5, QStringLiteral("&Zahlungsbed."), QStringLiteral("DBLuCbRgZahlbed1"),
        QStringLiteral("O_RgZahlbed1"), DataModule1->TabZahlbed, QStringLiteral("Z_ID"),
        QStringLiteral("Z_Text"));
    AddObjektEdit(g, 1, 5, QStringLiteral("Rechnungsdruck-Exemplare"), QStringLiteral("O_KopienRG"))
        ->setToolTip(QStringLiteral("Anzahl der Rechnungsausdrucke\r\n(Original + Kopien)"));
    auto* noBilling
        = NewNamed<DbCheckBox>("DBCbRechnungsstellung", QStringLiteral("Keine Rechnungsstellung"));
    // Mind the sense: "Wahr" is stored when the box is ticked, and ticked means that no invoices
    // are made, although the field's name suggests the opposite.
    noBilling->bind(DataModule1->DsObjekt, QStringLiteral("O_Rechnungsstellung"));
    noBilling->setValueChecked(QStringLiteral("Wahr"));
    noBilling->setValueUnchecked(QStringLiteral("Falsch"));
    g->addWidget(noBilling, 2, 6);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(6, 1);
}

void TF_Objekt::buildNotdienste()
{
    auto* row = new QHBoxLayout(TsNotdienste);
    row->setContentsMargins(4, 4, 4, 4);
    DBGridNotdienst = ObjektDetailGrid(QStringLiteral("DBGridNotdienst"), DataModule1->DsObjND,
        {{QStringLiteral("OND_NdNr"), QStringLiteral("ND-Nr"), 50},
            {QStringLiteral("NdMatch"), QStringLiteral("Suchbegriff"), 150},
            {QStringLiteral("NdBranche"), QStringLiteral("Branche"), 120}});
    // Typing a number into the grid would bypass DBGridNotdienstDblClick, which refuses a service
    // the object already has. Changes of the number go through the double-click instead.
    DBGridNotdienst->setReadOnly(true);
    connect(DBGridNotdienst, &DbGrid::dblClick, this, &TF_Objekt::DBGridNotdienstDblClick);
    row->addWidget(DBGridNotdienst, 2);

    auto* details = new QWidget();
    QGridLayout* g = MasterDataPageGrid(details);
    // Fields and labels are matched by position, so both arrays need the same length and order.
    const char* fields[] = {"ND_Name1", "ND_Strasse", "ND_Plz", "ND_Ort", "ND_Handy", "ND_Telefon", "ND_Fax",
        "ND_Email", "ND_Sachbearbeiter"};
    const char* labels[]
        = {"Name", "Straße", "Plz", "Ort", "Handy", "Telefon", "Fax", "E-Mail", "Sachbearb."};
    int i = 0;
    for (const char* f : fields) {
        // Fills two blocks of five rows: index 4 (ND_Handy) lands in row 4, column 0, and index 7
        // (ND_Email) in row 2, column 2. The data comes from the service's own record through
        // DsLUNd.
        DbEdit* e = AddObjektEdit(
            g, i % 5, i / 5 * 2, QString::fromUtf8(labels[i]), QString::fromLatin1(f), 1, DsLUNd);
        e->setDataReadOnly(true);
        e->setReadOnly(true);
        ++i;
    }
    row->addWidget(details, 3);

    auto* info = new QVBoxLayout();
    auto* panel = NewNamed<QPushButton>("Panel13", QStringLiteral("Info"));
    panel->setFlat(true);
    connect(panel, &QPushButton::clicked, this, &TF_Objekt::Panel13Click);
    // The info text belongs to the row that links object and service, not to the service itself,
    // so each object can have its own text for the same service.
    DBRichEditONDInfo = ObjektRichView(
        QStringLiteral("DBRichEditONDInfo"), DataModule1->DsObjND, QStringLiteral("OND_Info"));
    info->addWidget(panel);
    info->addWidget(DBRichEditONDInfo, 1);
    row->addLayout(info, 2);
}

void TF_Objekt::buildMieter()
{
    auto* row = new QHBoxLayout(TsMieter);
    row->setContentsMargins(4, 4, 4, 4);
    // Not set read-only, unlike the other detail lists, so tenants can be entered in the grid
    // itself.
    DBGridMieter = ObjektDetailGrid(QStringLiteral("DBGridMieter"), DataModule1->DsMieter,
        {{QStringLiteral("OM_Bereich"), QStringLiteral("Unterobjekt/Bereich"), 140},
            {QStringLiteral("OM_Nr"), QStringLiteral("M.-Nr"), 50},
            {QStringLiteral("OM_Name"), QStringLiteral("Mieter-Name"), 180}});
    DBGridMieter->installEventFilter(this);
    row->addWidget(DBGridMieter, 3);

    auto* details = new QWidget();
    QGridLayout* g = MasterDataPageGrid(details);
    DbEdit* phone = AddObjektEdit(
        g, 0, 0, QStringLiteral("&Telefon"), QStringLiteral("OM_Telefon"), 1, DataModule1->DsMieter);
    // The controls beside the list edit the tenant's record and not the object's, so their focus
    // is wired to DsMieter. No grid is passed, since they stand outside it.
    wireDetailFocus(phone, DataModule1->DsMieter, nullptr);
    const char* labels[] = {"Familienmitglieder", "Untermieter", "Bemerkungen"};
    const char* fields[] = {"OM_Familie", "OM_Untermieter", "OM_Memo"};
    for (int r = 0; r < 3; ++r) {
        auto* memo = new DbMemo();
        memo->setObjectName(QStringLiteral("DBMemo") + QString::fromLatin1(fields[r]));
        memo->bind(DataModule1->DsMieter, QString::fromLatin1(fields[r]));
        // Row 0 is taken by the phone edit, so the memos start one row lower: r = 0 goes to row 1.
        AddMasterDataLabel(g, r + 1, 0, QString::fromUtf8(labels[r]), memo);
        g->addWidget(memo, r + 1, 1);
        wireDetailFocus(memo, DataModule1->DsMieter, nullptr);
    }
    row->addWidget(details, 4);
}

void TF_Objekt::buildOposten()
{
    auto* box = new QVBoxLayout(TsOposten);
    box->setContentsMargins(2, 2, 2, 2);
    // The last column, O_Erledigt, has neither title nor width, so the settled flag is not shown
    // as text.
    GridOp = ObjektDetailGrid(QStringLiteral("GridOp"), DsOP,
        {{QStringLiteral("R_Nr"), QStringLiteral("Rechn.-Nr."), 70},
            {QStringLiteral("R_DatumDruck"), QStringLiteral("Rech.-D."), 80},
            {QStringLiteral("R_ANr"), QStringLiteral("Vorlage"), 60},
            {QStringLiteral("R_KundenNr"), QStringLiteral("Kdnr."), 50},
            {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 180},
            {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
            {QStringLiteral("O_ZahlSumme"), QStringLiteral("Bezahlt"), 80},
            {QStringLiteral("O_OffenSumme"), QStringLiteral("Offen"), 80},
            {QStringLiteral("O_Mahnungen"), QStringLiteral("Mahn"), 40},
            {QStringLiteral("O_Erledigt"), QString(), 0, {}, false}});
    // The delegate is handed TabOP here, so that table must be created before the page is built. A
    // Qt view does not take ownership of its delegate, so GridOp is passed along as well.
    GridOp->setItemDelegate(new SettledItemColours(TabOP, GridOp));
    GridOp->setReadOnly(true);
    // The list is for looking up items, so a click marks the whole row and not one cell.
    GridOp->setRowSelect(true);
    box->addWidget(GridOp);
}
