/*
 * Edits the address block, memo and texts of one document header in a modal dialog.
 * ShowFakAdrDialog creates the form on the caller's table, opens the form's own cursor TabEdit,
 * locates the row by R_ID and runs the dialog. The data controls reach that cursor through DsEdit,
 * so the menu take-over, the text chooser and the fields all change the same row. Posting and
 * cancelling go through ActionPost and ActionCancel, which the two buttons mirror. An edit still
 * pending when the dialog ends is cancelled before the cursor closes.
 */
#include "masterdata/partners/FakAdr.h"

#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolHeader.h"
#include "masterdata/TableEditActions.h"
#include "masterdata/partners/RechHead.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DeferredClick.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/texts/DbRtfDlg.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

#include <utility>

namespace
{

// Holds the dialog for CurrentFakAdr. A QPointer turns null by itself when its object is
// destroyed, so ShowFakAdrDialog needs no reset on its way out.
QPointer<TF_FakAdr>& openFakAdr()
{
    static QPointer<TF_FakAdr> window;
    return window;
}

// Table names compare without letter case; ".db" is ignored.
QString fakAdrPlainTableName(QString name)
{
    // Lowering the case first lets the one ".db" test match ".DB" as well: "Rechkopf.DB" and
    // "RECHKOPF" both end as "rechkopf".
    name = name.toLower();
    if (name.endsWith(QStringLiteral(".db")))
        name.chop(3);
    return name;
}

// One entry of the address menu. The caption is UTF-8 and must be read with fromUtf8 because of
// its umlauts; the tag is what AdresseWaehlenClick receives.
struct FakAdrMenuItem {
    const char* caption;
    int tag;
};

// The array order is the order in the menu. The meaning hangs on the tag, so entries can be moved
// without changing what they do.
const FakAdrMenuItem kFakAdrMenuItems[] = {
    {"Objektadresse übernehmen", 0},
    {"Kundenadresse übernehmen", 1},
    {"Anschrift aus Adressdatenbank", 2},
    {"Zusatzadresse1 übernehmen", 3},
    {"Zusatzadresse2 übernehmen", 4},
    {"Zusatzadresse3 übernehmen", 5},
    {"Objekt-Korrespondenzanschrift übernehmen", 6},
};

} // namespace

QString FakAdrDateField(const QString& tableName)
{
    // These fixed names count only while there is no data module.
    QStringList printed
        = {QStringLiteral("OpKopf.DB"), QStringLiteral("Rechkopf.DB"), QStringLiteral("GSkopf.DB")};
    // With a data module its real table names replace the fixed list completely, and a table that
    // is null is left out. If "Rechkopf.DB" is among the names, a header table called "rechkopf"
    // gets R_DatumDruck; a name that matches none falls through to R_DatumErstell.
    if (DataModule1) {
        printed.clear();
        for (const Table* t : {DataModule1->TabOposten, DataModule1->TabRechKopf, DataModule1->TabGsKopf})
            if (t)
                printed << t->tableName();
    }
    for (const QString& name : printed)
        if (fakAdrPlainTableName(name) == fakAdrPlainTableName(tableName))
            return QStringLiteral("R_DatumDruck");
    return QStringLiteral("R_DatumErstell");
}

// Builds and binds the controls but leaves the table closed; the caller must open TabEdit and
// place it on a row before showing the dialog.
TF_FakAdr::TF_FakAdr(
    const QString& databaseName, const QString& tableName, const QString& dateField, QWidget* parent)
    : QDialog(parent)
    , table_(std::make_unique<Table>(databaseName, tableName))
    , placement_(QStringLiteral("VRPlan02.ini"), QStringLiteral("FakAdr"))
    , dateField_(dateField)
    , textClick_(new DeferredClick(this))
{
    setObjectName(QStringLiteral("F_FakAdr"));
    setWindowTitle(QStringLiteral("Adressdaten ändern"));
    setModal(true);
    // TabEdit is a plain alias; table_ owns the cursor.
    TabEdit = table_.get();
    DsEdit = NewNamed<DataSource>("DsEdit", this);
    DsEdit->setDataSet(TabEdit);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // Creates an edit bound to a field of the header. With fixed set, the edit refuses input and
    // says so in its tool tip; this is how number, object number, date and amounts stay untouched.
    auto makeEdit = [this](const char* name, const char* field, bool fixed) {
        auto* edit = new DbEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->bind(DsEdit, QString::fromLatin1(field));
        if (fixed) {
            edit->setDataReadOnly(true);
            edit->setToolTip(QStringLiteral("Nicht änderbar"));
        }
        return edit;
    };
    // Puts one or two edits behind a label. A lone edit gets all the width; of two, the second
    // gets the spare room, so the postcode stays narrow and the town grows. The label's mnemonic
    // jumps to the first edit.
    auto addRow = [&](const QString& caption, QWidget* first, QWidget* second = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(first);
        auto* line = new QHBoxLayout;
        line->addWidget(first, second ? 0 : 1);
        if (second)
            line->addWidget(second, 1);
        fields->addRow(label, line);
    };
    DBEditNr = makeEdit("DBEditNr", "R_Nr", true);
    DBEditObjektNr = makeEdit("DBEditObjektNr", "R_ObjektNr", true);
    DBEditOMatch = makeEdit("DBEditOMatch", "R_OMatch", false);
    DBEditName1 = makeEdit("DBEditName1", "R_OName1", false);
    DBEditName2 = makeEdit("DBEditName2", "R_OName2", false);
    DBEditName3 = makeEdit("DBEditName3", "R_OName3", false);
    DBEditStrasse = makeEdit("DBEditStrasse", "R_OStrasse", false);
    DBEditPlz = makeEdit("DBEditPlz", "R_OPlz", false);
    DBEditOrt = makeEdit("DBEditOrt", "R_OOrt", false);
    // The converted name is a temporary that lives until the call ends, which is long enough
    // because makeEdit copies it into a QString.
    DBEditDatum = makeEdit("DBEditDatum", dateField.toLatin1().constData(), true);
    DBEditBeschreibung = makeEdit("DBEditBeschreibung", "R_Beschreibung", false);
    DBEditBetreuer = makeEdit("DBEditBetreuer", "R_Betreuer", false);
    DBEditPlz->setMaximumWidth(90);
    DBEditObjektNr->setMaximumWidth(90);
    addRow(QStringLiteral("Beleg-Nr."), DBEditNr);
    addRow(QStringLiteral("&Objekt"), DBEditObjektNr, DBEditOMatch);
    addRow(QStringLiteral("Name &1"), DBEditName1);
    addRow(QStringLiteral("Name &2"), DBEditName2);
    addRow(QStringLiteral("Name &3"), DBEditName3);
    addRow(QStringLiteral("&Straße"), DBEditStrasse);
    addRow(QStringLiteral("&Plz/Ort"), DBEditPlz, DBEditOrt);
    addRow(QStringLiteral("Datum"), DBEditDatum);
    addRow(QStringLiteral("Beschreibung"), DBEditBeschreibung);
    addRow(QStringLiteral("Sachbearb."), DBEditBetreuer);

    PopupAdresse = CreateNamedMenu(this, "PopupAdresse");
    for (const FakAdrMenuItem& item : kFakAdrMenuItems) {
        QAction* a = PopupAdresse->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QStringLiteral("AdresseWaehlen%1").arg(item.tag));
        a->setProperty("Tag", item.tag);
        // The tag is captured by value, since the action outlives the loop variable.
        connect(a, &QAction::triggered, this, [this, tag = item.tag] { AdresseWaehlenClick(tag); });
    }
    PopupAdresse->addSeparator();
    // Gets no handler here: choosing it closes the menu and leaves the address as it is.
    AddNamedAction(PopupAdresse, "AdresseAbbrechen", QStringLiteral("Abbrechen"));
    // The address fields show this menu in place of their own context menu. The signal gives the
    // position relative to the edit, so it has to be mapped to the screen before the popup.
    for (DbEdit* e : {DBEditName1, DBEditName2, DBEditName3, DBEditStrasse, DBEditPlz, DBEditOrt}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this,
            [this, e](const QPoint& at) { PopupAdresse->popup(e->mapToGlobal(at)); });
    }

    auto* amounts = new QGroupBox(QStringLiteral("Netto/Mwst"), this);
    auto* amountGrid = new QGridLayout(amounts);
    const char* rates[] = {"ohne", "halb", "voll"};
    // Row i shows the pair of fields that end in i: for i = 2 the caption is "voll", the fields
    // are R_Netto2 and R_Mwst2, and the first edit is named DBEditR_Netto2.
    for (int i = 0; i < 3; ++i) {
        amountGrid->addWidget(new QLabel(QString::fromLatin1(rates[i]), amounts), i, 0);
        const QByteArray netto = "R_Netto" + QByteArray::number(i);
        const QByteArray mwst = "R_Mwst" + QByteArray::number(i);
        amountGrid->addWidget(makeEdit(("DBEdit" + netto).constData(), netto.constData(), true), i, 1);
        amountGrid->addWidget(makeEdit(("DBEdit" + mwst).constData(), mwst.constData(), true), i, 2);
    }
    auto* totals = new QGroupBox(QStringLiteral("Gesamt Netto/Brutto"), this);
    auto* totalGrid = new QHBoxLayout(totals);
    totalGrid->addWidget(makeEdit("DBEditNetto", "R_Netto", true));
    totalGrid->addWidget(makeEdit("DBEditBrutto", "R_Brutto", true));
    auto* right = new QVBoxLayout;
    right->addWidget(amounts);
    right->addWidget(totals);
    DBMemo1 = NewNamed<DbMemo>("DBMemo1", this);
    DBMemo1->bind(DsEdit, QStringLiteral("R_Memo"));
    right->addWidget(DBMemo1, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 3);
    upper->addLayout(right, 2);
    layout->addLayout(upper);

    // Builds one text panel: caption, optional "Wählen" button and the rich text. The label, edit
    // and button are handed back through the reference and pointer arguments. A null choose means
    // the text has no chooser, as with the lead-in and closing texts.
    auto makeText = [this](QWidget* panel, QLabel*& label, DbRichEdit*& edit, const char* editName,
                        const QString& caption, const char* field, QPushButton** choose) {
        auto* box = new QVBoxLayout(panel);
        box->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        label = new QLabel(caption, panel);
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(editName));
        label->installEventFilter(this);
        head->addWidget(label, 1);
        if (choose) {
            *choose = new QPushButton(QStringLiteral("Wählen"), panel);
            (*choose)->setAutoDefault(false);
            connect(*choose, &QPushButton::clicked, this, &TF_FakAdr::PanelKFDblClick);
            head->addWidget(*choose);
        }
        box->addLayout(head);
        edit = new DbRichEdit(panel);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->bind(DsEdit, QString::fromLatin1(field));
        // Changed only through the pop-up editor.
        edit->setDataReadOnly(true);
        // In a scrolling text control the mouse events arrive at the viewport, so the filter has
        // to sit there and not on the edit itself.
        edit->viewport()->installEventFilter(this);
        box->addWidget(edit, 1);
    };
    SplitterTexts = NewNamed<QSplitter>("SplitterTexts", Qt::Vertical, this);
    auto* upperTexts = new QSplitter(Qt::Horizontal, SplitterTexts);
    auto* lowerTexts = new QSplitter(Qt::Horizontal, SplitterTexts);
    auto* kopf = new QWidget(upperTexts);
    auto* fuss = new QWidget(upperTexts);
    auto* vorspann = new QWidget(lowerTexts);
    auto* nachspann = new QWidget(lowerTexts);
    makeText(
        kopf, labelKopf_, DBReKopf, "DBReKopf", QStringLiteral("Kopftext"), "R_KopfText", &btnKopfWaehlen);
    makeText(
        fuss, labelFuss_, DBReFuss, "DBReFuss", QStringLiteral("Fußtext"), "R_FussText", &btnFussWaehlen);
    makeText(vorspann, labelVorspann_, DBReVorspann, "DBReVorspann",
        QStringLiteral("Vorspanntext individuell"), "R_VorspannText", nullptr);
    makeText(nachspann, labelNachspann_, DBReNachspann, "DBReNachspann",
        QStringLiteral("Nachspanntext individuell"), "R_NachspannText", nullptr);
    btnKopfWaehlen->setObjectName(QStringLiteral("btnKopfWaehlen"));
    btnFussWaehlen->setObjectName(QStringLiteral("btnFussWaehlen"));
    layout->addWidget(SplitterTexts, 1);

    // The actions work on DsEdit, and so on the dialog's own cursor and not on the caller's.
    const TableEditActions editActions = AddTableEditActions(this, DsEdit);
    ActionPost = editActions.post;
    ActionCancel = editActions.cancel;
    auto* buttons = new QHBoxLayout;
    btnPost = NewNamed<QPushButton>("btnPost", QStringLiteral("Überneh&men"), this);
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("&Abbrechen"), this);
    // Push buttons in a QDialog are auto-default; without this, Enter in a field could press one
    // of them.
    for (QPushButton* b : {btnPost, btnCancel})
        b->setAutoDefault(false);
    connect(btnPost, &QPushButton::clicked, ActionPost, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, ActionCancel, &QAction::trigger);
    // The buttons follow their actions. The state is copied once at the start because changed()
    // reports later changes only.
    for (auto [button, action] : {std::pair{btnPost, ActionPost}, std::pair{btnCancel, ActionCancel}}) {
        button->setEnabled(action->isEnabled());
        connect(
            action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    }
    buttons->addStretch(1);
    buttons->addWidget(btnPost);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Default size and position come first and restore() last, so that stored values can override
    // them. The splitter must be registered before restore() to be part of it.
    resize(900, 700);
    PlaceBelowMainForm(this, 0, 0);
    DBEditName1->setFocus();
    placement_.storeProperty(SplitterTexts, QStringLiteral("Sizes"));
    placement_.restore();
}

TF_FakAdr::~TF_FakAdr()
{
    // The members, table_ among them, are destroyed before the QDialog base deletes its child
    // DsEdit. Detaching here keeps the data source from pointing at a table that is gone.
    DsEdit->setDataSet(nullptr);
}

// Tags 1 to 6 are passed on unchanged; a tag such as 7 or -1 becomes 0.
void TF_FakAdr::AdresseWaehlenClick(int tag)
{
    // Any other tag takes the object's address.
    RunDbAction([this, tag] { CopyAdresseByMenuTag(*TabEdit, tag >= 1 && tag <= 6 ? tag : 0); });
}

// Asks for a head/foot definition, starting from the one in the row, and copies its id and both
// texts into the row. The question and the reading of the texts come before edit state is
// requested, so a cancelled choice leaves the row untouched.
void TF_FakAdr::PanelKFDblClick()
{
    if (!TabEdit->isActive())
        return;
    // Only a confirmed choice replaces the texts: a cancelled chooser keeps the document's own.
    const std::optional<int> chosen = ChooseKopfFussText(RowValue::Int(TabEdit, "R_KFID"));
    // An empty result means the chooser was cancelled, 0 that no definition was picked; both end
    // here without a change.
    if (!chosen || *chosen == 0)
        return;
    QString kopfText, fussText;
    GetKopfFussText(*chosen, kopfText, fussText);
    RunDbAction([&] {
        // Nothing is written unless the row is in edit state. The id and the two texts are set
        // together so that R_KFID names the definition the texts came from.
        if (!EnsureEditState(TabEdit))
            return;
        RowValue::SetInt(*TabEdit, "R_KFID", *chosen);
        RowValue::SetStr(*TabEdit, "R_KopfText", kopfText);
        RowValue::SetStr(*TabEdit, "R_FussText", fussText);
    });
}

// Reached by a single click on the head text or on its caption, see eventFilter.
void TF_FakAdr::Label13Click()
{
    editText(DBReKopf);
}

// Serves the foot caption after the double-click wait and the foot text directly on mouse release.
void TF_FakAdr::Label14Click()
{
    editText(DBReFuss);
}

void TF_FakAdr::Panel4Click()
{
    editText(DBReVorspann);
}

void TF_FakAdr::Panel10Click()
{
    editText(DBReNachspann);
}

// The text controls refuse direct typing, so changes by hand run through this editor. With the
// table closed there is no row to write to and nothing opens.
void TF_FakAdr::editText(DbRichEdit* control)
{
    if (TabEdit->isActive())
        EditDbRichText(this, control, nullptr);
}

// Turns mouse events on captions and texts into the click methods. Two groups exist: places that
// must tell a click from a double click, and places that react to the release of the button at
// once.
bool TF_FakAdr::eventFilter(QObject* watched, QEvent* e)
{
    // The head text and the two captions open the chooser on a double click, their editor on a
    // click once no second press follows.
    if (watched == DBReKopf->viewport() || watched == labelKopf_ || watched == labelFuss_) {
        // Of the three places, the foot caption opens the foot text; the head text and its caption
        // open the head text. The double click leads to the same chooser for each, as one
        // definition supplies both texts.
        const auto click = watched == labelFuss_ ? &TF_FakAdr::Label14Click : &TF_FakAdr::Label13Click;
        return textClick_->feed(
            e, [this, click] { (this->*click)(); }, [this] { PanelKFDblClick(); });
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // The foot text itself belongs to this group: it opens its editor without waiting, and its
        // chooser is reached by the caption or the button.
        const std::pair<QObject*, void (TF_FakAdr::*)()> targets[] = {
            {DBReFuss->viewport(), &TF_FakAdr::Label14Click},
            {labelVorspann_, &TF_FakAdr::Panel4Click},
            {DBReVorspann->viewport(), &TF_FakAdr::Panel4Click},
            {labelNachspann_, &TF_FakAdr::Panel10Click},
            {DBReNachspann->viewport(), &TF_FakAdr::Panel10Click},
        };
        for (const auto& [target, handler] : targets) {
            if (watched == target) {
                (this->*handler)();
                // The release is consumed, so the control does not handle it a second time.
                return true;
            }
        }
    }
    // Other events must go on to the base class, or the watched controls would stop reacting to
    // them.
    return QDialog::eventFilter(watched, e);
}

// accept(), reject() and closing the window all end in done(), so the placement is stored on each
// of these ways out.
void TF_FakAdr::done(int r)
{
    placement_.save();
    QDialog::done(r);
}

void ShowFakAdrDialog(Table& header)
{
    // The id is the link between the two cursors: it is read from the caller's current row and
    // searched for in the new one.
    const int id = RowValue::Int(&header, "R_ID");
    auto form = std::make_unique<TF_FakAdr>(
        header.databaseName(), header.tableName(), FakAdrDateField(header.tableName()), FindMainForm());
    // Edits not stored with "Übernehmen" are dropped with the cursor.
    auto closeAfter = qScopeGuard([&form] {
        // The guard is declared after the form and therefore runs before the form is deleted, on
        // the early return as well as after exec() or an exception.
        Table* t = form->TabEdit;
        if (t->isActive()) {
            // A pending edit is cancelled explicitly first, so close() does not meet a row in edit
            // state.
            if (IsEditing(t))
                t->cancel();
            t->close();
        }
    });
    form->TabEdit->open();
    // The row may no longer be there; then the dialog is never shown and the guard closes the
    // cursor.
    if (!form->TabEdit->locate(QStringLiteral("R_ID"), id))
        return;
    // Has to be set before exec(), which returns only when the dialog has ended.
    openFakAdr() = form.get();
    form->exec();
}

TF_FakAdr* CurrentFakAdr()
{
    return openFakAdr();
}
