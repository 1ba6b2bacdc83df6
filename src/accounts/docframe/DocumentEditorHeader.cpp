// The header blocks the document editors share: parties, address, clerk, print form, the locks
// set at each activation and the take-over menu.
#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPoint>
#include <QPushButton>

// Takes plain literals so that each editor can describe itself in one call; they are read as UTF-8
// for the umlauts. The two sources are kept as bare pointers and bound to controls later, so they
// must still exist then.
DocumentEditorSpec DocumentEditorSpec::Kind(const char* objectName, const char* captionNew,
    const char* captionEdit, const char* helpPage, const char* placementFile, const char* placementSection,
    const char* gridName, DataSource* headerSource, DataSource* lineSource)
{
    DocumentEditorSpec s;
    s.objectName = QString::fromUtf8(objectName);
    s.captionNew = QString::fromUtf8(captionNew);
    s.captionEdit = QString::fromUtf8(captionEdit);
    s.helpPage = QString::fromUtf8(helpPage);
    s.placementFile = QString::fromUtf8(placementFile);
    s.placementSection = QString::fromUtf8(placementSection);
    s.gridName = QString::fromUtf8(gridName);
    s.headerSource = headerSource;
    s.lineSource = lineSource;
    return s;
}

// Builds the object and customer rows, each a number edit with its match text beside it. The
// number can be changed in two ways: the bound command opens the pick, and typed text goes to
// objectTyped or customerTyped.
DocumentEditorWindow::PartyEdits DocumentEditorWindow::addPartyEdits(
    int objectRow, int customerRow, const QString& customerLabel, const QString& customerMatchField)
{
    PartyEdits p;
    p.object = addHeaderEdit(objectRow, 0, QStringLiteral("&Objekt"), QStringLiteral("EditObjektNr"),
        QStringLiteral("R_ObjektNr"));
    bindCommand(p.object, [this] { pickObject(); });
    actOnTyped(p.object->dataField(), [this](Field& f, const QString& typed) { objectTyped(f, typed); });
    p.objectMatch = addHeaderEdit(objectRow, 1, {}, QStringLiteral("EditOMatch"), QStringLiteral("R_OMatch"));
    p.customer = addHeaderEdit(
        customerRow, 0, customerLabel, QStringLiteral("EditKundenNr"), QStringLiteral("R_KundenNr"));
    bindCommand(p.customer, [this] { pickCustomer(); });
    actOnTyped(p.customer->dataField(), [this](Field& f, const QString& typed) { customerTyped(f, typed); });
    // The first two characters of the field name are dropped for the object name: "R_KMatch" gives
    // "EditKMatch". The field passed in must therefore carry a prefix of that length.
    p.customerMatch = addHeaderEdit(
        customerRow, 1, {}, QStringLiteral("Edit") + customerMatchField.mid(2), customerMatchField);
    return p;
}

// Places three names, street, postcode and town from firstRow downwards. With firstRow 2 the names
// take rows 2 to 4 and the street row 5. Labelled puts the postcode in row 6 and the town in row
// 7, TownBesidePostcode puts both in row 6, and PostcodeBesideStreet puts both in row 5 beside the
// street.
void DocumentEditorWindow::addAddressEdits(int firstRow, AddressLayout layout, bool mnemonics)
{
    // Without mnemonics the '&' is removed, so "Name &1" shows as "Name 1" and claims no Alt key
    // that another label in the window may use.
    const auto label = [mnemonics](const char* text) {
        QString l = QString::fromUtf8(text);
        if (!mnemonics)
            l.remove(QLatin1Char('&'));
        return l;
    };
    const auto edit = [this](const char* field) {
        const QString f = QString::fromLatin1(field);
        DbEdit* e = newHeaderEdit(QStringLiteral("Edit") + f.mid(2), f);
        addAddressMenu(e);
        return e;
    };
    // Beside the town a name is as wide as postcode and town together, so that it fits whole.
    const int span = layout == AddressLayout::Labelled ? 1 : 2;
    int row = firstRow;
    const struct {
        const char* field;
        const char* label;
    } names[] = {{"R_OName1", "Name &1"}, {"R_OName2", "Name &2"}, {"R_OName3", "Name &3"}};
    for (const auto& n : names) {
        DbEdit* name = edit(n.field);
        placeHeaderControl(row++, 0, label(n.label), name, name, span);
    }
    DbEdit* street = edit("R_OStrasse");
    const bool besideStreet = layout == AddressLayout::PostcodeBesideStreet;
    // row moves on only when the street has a row of its own. Beside the street it stays, so that
    // the panel for postcode and town lands in the same row.
    placeHeaderControl(
        besideStreet ? row : row++, 0, label("&Straße"), street, street, besideStreet ? 1 : span);
    DbEdit* postcode = edit("R_OPlz");
    DbEdit* town = edit("R_OOrt");
    switch (layout) {
    case AddressLayout::Labelled:
        placeHeaderControl(row, 0, label("&Plz/Ort"), postcode, postcode);
        placeHeaderControl(row + 1, 0, {}, town, town);
        break;
    case AddressLayout::TownBesidePostcode:
        placeHeaderControl(row, 0, label("&Plz/Ort"), postcode, postcode);
        placeHeaderControl(row, 1, {}, town, town);
        break;
    case AddressLayout::PostcodeBesideStreet: {
        // Postcode and town share the column beside the street: a postcode is short.
        auto* both = NewNamed<QWidget>("PanelOPlzOrt", HeaderPanel);
        auto* line = new QHBoxLayout(both);
        line->setContentsMargins(0, 0, 0, 0);
        // addWidget also makes the panel the parent of the two edits. The stretch factors 1 and 3
        // give the postcode about a quarter of the width and the town the rest.
        line->addWidget(postcode, 1);
        line->addWidget(town, 3);
        placeHeaderControl(row, 1, label("&Plz/Ort"), both, postcode);
        break;
    }
    }
}

// The grid cells are fixed: rows 3 to 7 in columns 2 and 3, which the editor must leave free.
// names supplies the object names in the order of the calls: terms number, long text, two discount
// days, two discount percentages, net days. Only the terms number gets a pick command and a
// handler for typed input; it is also the edit returned.
DbEdit* DocumentEditorWindow::addTermsBlock(const std::array<const char*, 7>& names)
{
    const auto name = [&names](int i) { return QString::fromLatin1(names[i]); };
    DbEdit* terms = addHeaderEdit(3, 2, QStringLiteral("&Zahlbed."), name(0), QStringLiteral("R_ZahlBedID"));
    bindCommand(terms, [this] { pickPaymentTerms(); });
    actOnTyped(terms->dataField(), [this](Field& f, const QString& typed) { termsTyped(f, typed); });
    addAddressMenu(addHeaderEdit(4, 2, QStringLiteral("Langbez."), name(1), QStringLiteral("R_ZahlBed")));
    addHeaderEdit(5, 2, QStringLiteral("Skonto &Tage"), name(2), QStringLiteral("R_ZahlBedTage"));
    addHeaderEdit(5, 3, {}, name(3), QStringLiteral("R_ZahlBedTage2"));
    addHeaderEdit(6, 2, QStringLiteral("Skonto &%"), name(4), QStringLiteral("R_ZahlBedSkonto"));
    addHeaderEdit(6, 3, {}, name(5), QStringLiteral("R_ZahlBedSkonto2"));
    addHeaderEdit(7, 2, QStringLiteral("Netto Tage"), name(6), QStringLiteral("R_ZahlBedNettoTage"));
    return terms;
}

void DocumentEditorWindow::bindDateEdits(
    std::initializer_list<DbEdit*> dates, const std::function<void(DbEdit*)>& command)
{
    for (DbEdit* date : dates) {
        // Typing is blocked so that a date changes only through the command, which receives the
        // edit it was called for.
        date->setDataReadOnly(true);
        date->setToolTip(QStringLiteral("Ändern: Doppelclick"));
        // command is captured by copy, since the parameter is only a reference and may be gone
        // when the user acts.
        bindCommand(date, [command, date] { command(date); });
    }
}

DbEdit* DocumentEditorWindow::addClerkEdit(int row, int column)
{
    DbEdit* clerk = addHeaderEdit(row, column, QStringLiteral("Sachbearb."), QStringLiteral("EditBetreuer"),
        QStringLiteral("R_Betreuer"));
    // The field is looked up when the command runs, not when the edit is built, so the pick writes
    // to the header table in use at that moment.
    bindCommand(clerk,
        [this, clerk] { PickPersonalToField(clerk, *header()->fieldByName(QStringLiteral("R_Betreuer"))); });
    return clerk;
}

DbEdit* DocumentEditorWindow::addPrintFormEdit(
    int row, int column, int formType, const std::function<void()>& command)
{
    DbEdit* form = addHeaderEdit(row, column, QStringLiteral("Druckformular"),
        QStringLiteral("EditPrintForm"), QStringLiteral("R_PrintFormNo"));
    // An empty function counts as false. The standard command then offers the variants of formType
    // and passes R_PrintFormNo as the field for the choice; an editor with its own rules passes
    // its own command.
    if (command)
        bindCommand(form, command);
    else
        bindCommand(form, [this, form, formType] {
            SelectPrintFormNo(form, header()->fieldByName(QStringLiteral("R_PrintFormNo")), formType, true);
        });
    return form;
}

// Links each control to the one found before it. Names that are not in the panel are skipped
// without breaking the chain: with A, B, C and no B, A leads straight to C. One list can thus
// serve layouts that lack some controls.
void DocumentEditorWindow::tabThroughHeader(const QStringList& objectNames)
{
    QWidget* previous = nullptr;
    for (const QString& name : objectNames) {
        auto* w = HeaderPanel->findChild<QWidget*>(name);
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// Only remembers the edits and locks nothing yet. A second call replaces the earlier set.
void DocumentEditorWindow::lockOnActivation(DbEdit* number, const QVector<DbEdit*>& parties)
{
    lockedNumber_ = number;
    lockedParties_ = parties;
}

// Repairs an existing document before editing. A print form below 1 is replaced by the default and
// posted at once, while any value from 1 up is kept.
void DocumentEditorWindow::prepareExistingDocument(int defaultPrintForm)
{
    Table* h = header();
    updateObjectId();
    if (RowValue::Int(*h, "R_PrintFormNo") < 1) {
        h->edit();
        RowValue::SetInt(*h, "R_PrintFormNo", defaultPrintForm);
        h->post();
    }
    Table* l = lines();
    // The empty check must come first, as there is no S_PosNr to read without a line. A number
    // below PosNrFirst on the current line makes all lines be renumbered.
    if (!l->isEmpty() && RowValue::Int(*l, "S_PosNr") < PosNrFirst)
        NormalizeAllPosNr(*l);
    // Renumbering may leave the cursor elsewhere, so editing starts on the first line in either
    // case.
    l->first();
}

// An archive entry is the plain kind plus DocKindArchive. The sums must differ from all plain
// kinds, because addTakeOverMenu derives the action's object name from the number.
QVector<DocumentEditorWindow::TakeOverItem> DocumentEditorWindow::CopyFromDocumentItems()
{
    return {{"&Angebot kopieren", DocKindAngebot}, {"A&uftrag kopieren", DocKindAuftrag},
        {"&Rechnung kopieren", DocKindRechnung}, {"Rechnungs&vorlage kopieren", DocKindRgVorlage},
        {"Angebot aus Ablage kopieren", DocKindAngebot + DocKindArchive},
        {"Auftrag aus Ablage kopieren", DocKindAuftrag + DocKindArchive},
        {"Rechnung aus Ablage kopieren", DocKindRechnung + DocKindArchive}};
}

// Builds one action per item and names it after its kind, which is how takeOverAction finds it
// again; a kind should therefore occur once. If defaultKind matches no item, the menu has no
// default action.
void DocumentEditorWindow::addTakeOverMenu(
    const QVector<TakeOverItem>& items, const std::function<void(int kind)>& takeOver, int defaultKind)
{
    VorlageMenu = CreateNamedMenu(this, "PopupVorlage");
    for (const TakeOverItem& item : items) {
        QAction* a = VorlageMenu->addAction(QString::fromUtf8(item.text));
        const int kind = item.kind;
        a->setObjectName(QStringLiteral("Vorlage%1").arg(kind));
        // The outer lambda keeps its own copy of takeOver, as the menu outlives this call. Running
        // it through RunDbAction keeps database errors from leaving the slot.
        connect(a, &QAction::triggered, this,
            [takeOver, kind] { RunDbAction([&takeOver, kind] { takeOver(kind); }); });
        if (kind == defaultKind)
            VorlageMenu->setDefaultAction(a);
    }
    AddNamedAction(VorlageMenu, "VorlageAbbruch", QStringLiteral("A&bbruch"));
    VorlageMenu->installEventFilter(this);
}

QPushButton* DocumentEditorWindow::addTakeOverButton(const QString& caption)
{
    auto* b = NewNamed<QPushButton>("btnVorlage", caption, LineButtons);
    // Without focus on click, the edit or grid being worked in keeps it when the button is
    // pressed.
    b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(this);
    auto* buttons = static_cast<QHBoxLayout*>(LineButtons->layout());
    // Inserts before the last item of the layout: with 4 items the button gets index 3 and the old
    // last one moves behind it. The cast relies on LineButtons having a QHBoxLayout.
    buttons->insertWidget(buttons->count() - 1, b);
    return b;
}

// Returns nullptr before the menu is built and for a kind it does not offer, so callers must test
// the result. The search works because QMenu makes itself the parent of actions added by text.
QAction* DocumentEditorWindow::takeOverAction(int kind) const
{
    return VorlageMenu ? VorlageMenu->findChild<QAction*>(QStringLiteral("Vorlage%1").arg(kind)) : nullptr;
}

// offered is asked at every right click, so the answer can follow the state of the document; an
// empty function means the menu is always shown. VorlageMenu is used only at the click, but
// addTakeOverMenu must have run by then.
void DocumentEditorWindow::offerTakeOverMenu(
    std::initializer_list<QWidget*> controls, const std::function<bool()>& offered)
{
    for (QWidget* w : controls) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w, offered](const QPoint& at) {
            if (!offered || offered())
                VorlageMenu->popup(w->mapToGlobal(at));
        });
    }
}

void DocumentEditorWindow::popupTakeOverMenu(const QWidget* button)
{
    // The point (0, height) is the button's lower left corner, so the menu opens directly below
    // it.
    VorlageMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}
