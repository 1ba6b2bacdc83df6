#include "sales/delivery/LSEdit.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataTool.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "sales/delivery/LieferscheinRules.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TF_LSEdit* F_LSEdit = nullptr;

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

const QString kLsNeedsObject = QStringLiteral("Sie müssen zuerst das Objekt festlegen!");
const QString kLsNotFound = QStringLiteral("Datenbank-Eintrag nicht gefunden!");

int LsDefaultPrintForm()
{
    return DefaultDocumentPrintForm(NrKindLieferschein);
}

DocumentEditorSpec LSEditSpec()
{
    DocumentEditorSpec s;
    s.objectName = QStringLiteral("F_LSEdit");
    s.captionNew = QStringLiteral("Lieferschein erfassen");
    s.captionEdit = QStringLiteral("Lieferschein bearbeiten");
    s.helpPage = QStringLiteral("Lieferscheine.html");
    s.placementFile = QStringLiteral("VRPlan01.ini");
    s.placementSection = QStringLiteral("LSEdit");
    s.gridName = QStringLiteral("GridLSSatz");
    s.headerSource = DataModule1->DsLSKopf;
    s.lineSource = DataModule1->DsLSSatz;
    s.lineColumns = {{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 40},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 60},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Lieferscheintext"), 220},
        {QStringLiteral("S_EPreis"), QStringLiteral("E.-Preis"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("St %"), 45},
        {QStringLiteral("S_MwstBetrag"), QStringLiteral("Mwst"), 70, {}, true, {}, true},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80, {}, true, {}, true},
        {QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80, {}, true, {}, true},
        {QStringLiteral("S_MengeGeliefert"), QStringLiteral("Berech."), 60, {}, true, {}, true}};
    // A copy is a new delivery: nothing of it is billed or booked yet.
    s.pasteKeepsNew
        = {QStringLiteral("S_MengeGeliefert"), QStringLiteral("S_OldQuelle"), QStringLiteral("S_OldMenge"),
            QStringLiteral("S_OldMatID"), QStringLiteral("S_OldRefID"), QStringLiteral("S_OldPosTyp")};
    s.beforeDropEmpty = [](Table&) { ReturnLieferscheinNr(); };
    return s;
}

bool OpenLsLookup(Table& t, const char* keyField, int id)
{
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

} // namespace

TF_LSEdit::TF_LSEdit(bool isNew, int objektNr, bool autoLS, int lsTyp, int creatorId, QWidget* parent)
    : DocumentEditorWindow(
        [this] {
            DocumentEditorSpec s = LSEditSpec();
            s.initNewHeader = [this](Table& h) { initHeader(h); };
            return s;
        }(),
        isNew, parent)
    , objektNr_(objektNr)
    , autoLS_(autoLS)
    , lsTyp_(lsTyp)
    , creatorId_(creatorId)
{
    EditRNr
        = addHeaderEdit(0, 0, QStringLiteral("LS-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    EditRNr->setDataReadOnly(true);
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditObjektNr = addHeaderEdit(
        1, 0, QStringLiteral("&Objekt"), QStringLiteral("EditObjektNr"), QStringLiteral("R_ObjektNr"));
    EditObjektNr->setDataReadOnly(true);
    bindCommand(EditObjektNr, [this] { chooseObject(); });
    addHeaderEdit(1, 1, {}, QStringLiteral("EditOMatch"), QStringLiteral("R_OMatch"))->setDataReadOnly(true);
    EditKundenNr = addHeaderEdit(
        2, 0, QStringLiteral("&Kunde"), QStringLiteral("EditKundenNr"), QStringLiteral("R_KundenNr"));
    EditKundenNr->setDataReadOnly(true);
    bindCommand(EditKundenNr, [this] { chooseCustomer(); });
    addHeaderEdit(2, 1, {}, QStringLiteral("EditKname1"), QStringLiteral("R_Kname1"))->setDataReadOnly(true);
    int row = 3;
    for (const char* f : {"R_OName1", "R_OName2", "R_OName3", "R_OStrasse", "R_OPlz", "R_OOrt"}) {
        const QString field = QString::fromLatin1(f);
        DbEdit* e = addHeaderEdit(row / 2 + 2, row % 2, row == 3 ? QStringLiteral("Anschrift") : QString(),
            QStringLiteral("Edit") + field.mid(2), field);
        addAddressMenu(e);
        ++row;
    }
    const struct {
        const char* label;
        const char* name;
        const char* field;
    } dates[] = {{"Erstell-Datum", "EditDatumErstell", "R_DatumErstell"},
        {"Druck(LS-)datum", "EditDatumDruck", "R_DatumDruck"},
        {"Liefertermin", "EditLieftermin", "R_Lieftermin"},
        {"Verrechn. nicht vor", "EditLiefDatum", "R_LiefDatum"}};
    row = 0;
    for (const auto& d : dates) {
        DbEdit* e = addHeaderEdit(
            row++, 2, QString::fromUtf8(d.label), QString::fromLatin1(d.name), QString::fromLatin1(d.field));
        e->setToolTip(QStringLiteral("Ändern: Doppelclick"));
        bindCommand(e, [this, e] { dateCommand(e); });
    }
    EditPrintForm = addHeaderEdit(row++, 2, QStringLiteral("Druckformular"), QStringLiteral("EditPrintForm"),
        QStringLiteral("R_PrintFormNo"));
    bindCommand(EditPrintForm, [this] {
        SelectPrintFormNo(EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")),
            kLieferscheinFormType, true);
    });
    EditBetreuer = addHeaderEdit(
        row++, 2, QStringLiteral("Sachbearb."), QStringLiteral("EditBetreuer"), QStringLiteral("R_Betreuer"));
    bindCommand(EditBetreuer,
        [this] { PickPersonalToField(EditBetreuer, *header()->fieldByName(QStringLiteral("R_Betreuer"))); });
    DbEdit* beschreibung = addHeaderEdit(row++, 2, QStringLiteral("Beschreibung"),
        QStringLiteral("EditBeschreibung"), QStringLiteral("R_Beschreibung"));
    addHeaderEdit(
        row++, 2, QStringLiteral("Rg-Nr."), QStringLiteral("EditRechNr"), QStringLiteral("R_RechNr"))
        ->setDataReadOnly(true);
    cbAutoLS = new DbCheckBox(HeaderPanel);
    cbAutoLS->setObjectName(QStringLiteral("cbAutoLS"));
    cbAutoLS->setText(QStringLiteral("Automatische Rechnung"));
    cbAutoLS->setDataSource(spec().headerSource);
    cbAutoLS->setDataField(QStringLiteral("R_AutoLS"));
    static_cast<QGridLayout*>(HeaderPanel->layout())->addWidget(cbAutoLS, row, 5);

    // Line buttons.
    addLineCommand(Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"),
        [this] { lineArticle(false); });
    addLineCommand(Qt::Key_F7, QStringLiteral("Objekt-Art.(F7)"), QStringLiteral("btnObjektArt"),
        [this] { lineArticle(true); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    addLineCommand(Qt::Key_F8, QStringLiteral("Fremdleist.(F8)"), QStringLiteral("btnFremdleist"),
        [this] { lineBoughtIn(); });
    addLineCommand(Qt::Key_F6, QStringLiteral("Vorlage (F6)"), QStringLiteral("btnVorlage"), [this] {
        const QWidget* b = findChild<QPushButton*>(QStringLiteral("btnVorlage"));
        VorlageMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
    });

    VorlageMenu = new QMenu(this);
    VorlageMenu->setObjectName(QStringLiteral("PopupVorlage"));
    const struct {
        const char* text;
        int kind;
    } vorlagen[] = {{"&Angebot übernehmen", DocKindAngebot}, {"A&uftrag übernehmen", DocKindAuftrag},
        {"&Rechnung übernehmen", DocKindRechnung}, {"Rechnungs&vorlage übernehmen", DocKindRgVorlage},
        {"Angebot aus Ablage übernehmen", DocKindAngebot + DocKindArchive},
        {"Auftrag aus Ablage übernehmen", DocKindAuftrag + DocKindArchive},
        {"Rechnung aus Ablage übernehmen", DocKindRechnung + DocKindArchive}};
    for (const auto& v : vorlagen) {
        QAction* a = VorlageMenu->addAction(QString::fromUtf8(v.text));
        const int kind = v.kind;
        a->setObjectName(QStringLiteral("Vorlage%1").arg(kind));
        connect(a, &QAction::triggered, this, [this, kind] { RunDbAction([this, kind] { vorlage(kind); }); });
    }
    VorlageMenu->addAction(QStringLiteral("A&bbruch"));
    // The object, customer and description fields offer the take-over too.
    for (QWidget* w : {static_cast<QWidget*>(EditObjektNr), static_cast<QWidget*>(EditKundenNr),
             static_cast<QWidget*>(beschreibung)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { VorlageMenu->popup(w->mapToGlobal(at)); });
    }

    addPriceMenu();

    MemoText = addLineTextMemo(2, [this] { editLineText(); });

    // The line's article or service number; its picker by the line's type.
    EditSrcNr = new DbEdit(LineButtons);
    EditSrcNr->setObjectName(QStringLiteral("EditSrcNr"));
    EditSrcNr->setDataSource(spec().lineSource);
    EditSrcNr->setDataField(QStringLiteral("S_SrcNr"));
    EditSrcNr->setDataReadOnly(true);
    EditSrcNr->setMaximumWidth(110);
    // Reached by double click; the grid keeps the focus and the line buttons.
    EditSrcNr->setFocusPolicy(Qt::NoFocus);
    auto* srcLabel = new QLabel(QStringLiteral("Art./Lst-Nr."), LineButtons);
    srcLabel->setBuddy(EditSrcNr);
    static_cast<QHBoxLayout*>(LineButtons->layout())->insertWidget(0, EditSrcNr);
    static_cast<QHBoxLayout*>(LineButtons->layout())->insertWidget(0, srcLabel);
    bindCommand(EditSrcNr, [this] { pickerOfLineType(); });
    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    Grid->onKeyDown = [this, frameKeys = Grid->onKeyDown](int& key, Qt::KeyboardModifiers mods) {
        // Alt+W opens the column's picker, as a double click does.
        if (key == Qt::Key_W && (mods & Qt::AltModifier)) {
            key = 0;
            gridDblClick();
            return;
        }
        frameKeys(key, mods);
    };
    bindColumnEntry(QStringLiteral("S_Kurztext"), [this] {
        if (!textEditing_)
            editLineText();
    });

    // Extra texts and extra addresses.
    auto* texts = new QGridLayout(TsZusatztexte);
    const struct {
        const char* label;
        const char* field;
    } memos[] = {{"Vorspanntext", "R_VorspannText"}, {"Nachspanntext", "R_NachspannText"}};
    int textRow = 0;
    for (const auto& m : memos) {
        texts->addWidget(new QLabel(QString::fromUtf8(m.label), TsZusatztexte), textRow, 0);
        auto* rich = new DbRichEdit(TsZusatztexte);
        const QString field = QString::fromLatin1(m.field);
        rich->setObjectName(QStringLiteral("Memo") + field.mid(2));
        rich->setDataSource(spec().headerSource);
        rich->setDataField(field);
        texts->addWidget(rich, textRow++, 1);
    }
    addExtraAddressEdits();

    finishSetup();
}

TF_LSEdit::~TF_LSEdit()
{
    if (F_LSEdit == this)
        F_LSEdit = nullptr;
}

void TF_LSEdit::initHeader(Table& h)
{
    const QDate today = QDate::currentDate();
    noteId_ = Int(h, "R_ID");
    SetStr(h, "R_Nr",
        FormatDocNumberOrDraft(NrKindLieferschein,
            NextFreeDocNumber(NrKindLieferschein, today.year(), today.month()), today.year(), today.month(),
            false));
    SetInt(h, "R_Creator", 1);
    SetInt(h, "R_Jahr", today.year());
    SetInt(h, "R_Monat", today.month());
    RowValue::SetDate(h, "R_DatumErstell", today);
    RowValue::SetDate(h, "R_DatumDruck", today);
    SetInt(h, "R_Drucke", 0);
    SetInt(h, "R_PrintFormNo", LsDefaultPrintForm());
    for (const char* f : {"R_KundenNr", "R_Anzpos", "R_KFID", "R_Buchung"})
        SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2"})
        RowValue::SetFloat(h, f, 0);
    RowValue::Set(h, "R_Selected", false);
    for (const char* f :
        {"R_KopfText", "R_FussText", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3", "R_KPlz", "R_KOrt",
            "R_KStrasse", "R_OMatch", "R_OName1", "R_OName2", "R_OName3", "R_OPlz", "R_OOrt", "R_OStrasse"})
        RowValue::Clear(h, f);
    SetInt(h, "R_CreatorID", creatorId_);
    SetInt(h, "R_LsTyp", lsTyp_);
    RowValue::Set(h, "R_AutoLS", autoLS_);
    if (objektNr_ != 0) {
        // The data module refuses an object number that does not exist.
        SetInt(h, "R_ObjektNr", objektNr_);
        TFakturaInitRec rec;
        ClearFakturaInitRec(rec);
        FillFakturaInitFromObjekt(objektNr_, rec);
        FillFakturaInitObjektRgAdresse(objektNr_, rec);
        ApplyFakturaInitObjekt(h, rec);
        ApplyFakturaInitKunde(h, rec);
        if (const int variant = DefaultPrintForm(kLieferscheinFormType); variant > 0)
            SetInt(h, "R_PrintFormNo", variant);
    }
}

void TF_LSEdit::prepareExisting()
{
    Table* h = header();
    noteId_ = Int(*h, "R_ID");
    updateObjectId();
    const int variant = Int(*h, "R_PrintFormNo");
    if (variant < 1 || !SameFormFamily(variant, kLieferscheinFormType)) {
        h->edit();
        SetInt(*h, "R_PrintFormNo", LsDefaultPrintForm());
        h->post();
    }
    Table* l = lines();
    if (!l->isEmpty() && Int(*l, "S_PosNr") < PosNrFirst)
        NormalizeAllPosNr(*l);
    l->first();
}

bool TF_LSEdit::objectChangeAllowed()
{
    // The lines' stock was booked on the object chosen first.
    if (!isNew() || objektNr_ != 0 || (lines() && !lines()->isEmpty())) {
        ShowErrorBox(QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!"));
        return false;
    }
    return true;
}

bool TF_LSEdit::event(QEvent* e)
{
    const bool result = DocumentEditorWindow::event(e);
    // A note of the caller's object starts at its lines.
    if (e->type() == QEvent::Show && isNew() && objektNr_ != 0)
        Grid->setFocus();
    return result;
}

bool TF_LSEdit::needsObject()
{
    if (objectId() != 0 || Int(*header(), "R_ObjektNr") != 0)
        return true;
    ShowErrorBox(kLsNeedsObject);
    EditObjektNr->setFocus();
    return false;
}

void TF_LSEdit::beginLineEdit()
{
    Table& l = *lines();
    if (l.state() == dsEdit || l.state() == dsInsert)
        return;
    if (l.isEmpty())
        l.append();
    else
        l.edit();
}

// ---- Header ----

void TF_LSEdit::rnrCommand()
{
    if (!isNew()) {
        ShowErrorBox(QStringLiteral("Die LS-Nummer kann nur bei neuen Lieferscheinen verändert werden!"));
        return;
    }
    ChangeDocNumber(NrKindLieferschein, ControlScreenX(EditRNr), ControlScreenY(EditRNr) + 22, 300, *header(),
        QStringLiteral("Lieferscheinnummer"), QStringLiteral("R_DatumErstell"));
}

bool TF_LSEdit::chooseObject()
{
    Table* h = header();
    if (!h || !objectChangeAllowed())
        return false;
    const int old = Int(*h, "R_ObjektNr");
    QString sort = pickerSortField(QStringLiteral("Objekt"));
    const int nr = SelectObjekt(old, 300, 100, 100, sort);
    keepPickerSortField(QStringLiteral("Objekt"), sort);
    if (nr == old || nr == 0)
        return false;
    takeOverObject(nr);
    return true;
}

void TF_LSEdit::takeOverObject(int objektNr)
{
    Table& h = *header();
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromObjekt(objektNr, rec);
    FillFakturaInitObjektRgAdresse(objektNr, rec);
    h.edit();
    SetInt(h, "R_ObjektNr", objektNr);
    ApplyFakturaInitObjekt(h, rec);
    ApplyFakturaInitKunde(h, rec);
    if (const int variant = DefaultPrintForm(kLieferscheinFormType); variant > 0)
        SetInt(h, "R_PrintFormNo", variant);
    h.post();
    updateObjectId();
}

bool TF_LSEdit::chooseCustomer()
{
    Table& h = *header();
    if (!needsObject())
        return false;
    const int old = Int(h, "R_KundenNr");
    const int nr = SelectKunde(old, 300, 100, 100, {});
    if (nr == old || nr == 0)
        return false;
    TFakturaInitRec rec;
    ClearFakturaInitRec(rec);
    FillFakturaInitFromKunde(nr, rec);
    h.edit();
    SetInt(h, "R_KundenNr", nr);
    ApplyFakturaInitKunde(h, rec);
    if (AskYesNo(QStringLiteral("Kundenadresse als Lieferscheinanschrift verwenden?")))
        ApplyFakturaInitKundeAsAnschrift(h, rec);
    h.post();
    return true;
}

void TF_LSEdit::dateCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    if (h.state() == dsEdit || h.state() == dsInsert)
        h.post();
    // The VAT rates follow the document date.
    CalcDocTotalsRecalcLines(*lines(), h);
    h.post();
    lines()->refresh();
    h.refresh();
}

// ---- Lines ----

bool TF_LSEdit::fillFromArticle(int artikelId)
{
    Table a(kTuloDB, QStringLiteral("Artikel.DB"));
    if (!OpenLsLookup(a, "A_ID", artikelId)) {
        ShowErrorBox(kLsNotFound);
        return false;
    }
    Table& l = *lines();
    beginLineEdit();
    SetInt(l, "S_Origin", 3);
    SetInt(l, "S_PosTyp", PosTypArtikel);
    SetInt(l, "S_MatID", artikelId);
    SetInt(l, "S_RefID", 0);
    SetInt(l, "S_Quelle", 0);
    SetStr(l, "S_QuellNr", QStringLiteral("manuell"));
    SetStr(l, "S_SrcNr", Str(a, "A_ArtNo"));
    SetStr(l, "S_Kurztext", Str(a, "A_Bezeich1"));
    const QString text = Str(a, "A_Beschreibung");
    SetStr(l, "S_Text", text.isEmpty() ? Str(a, "A_Bezeich1") : text);
    QString unit;
    DataModule1->GetVeKurz(Int(a, "A_VerpackEinheit"), unit);
    SetStr(l, "S_MengBez", unit);
    RowValue::SetMoney(l, "S_EPreis", RowValue::Float(a, "A_Preis1"));
    SetInt(l, "S_MwstKz", RowValue::IsNull(a, "A_Mwst") ? 1 : Int(a, "A_Mwst"));
    l.post();
    return true;
}

bool TF_LSEdit::fillFromService(int taetigId)
{
    Table t(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenLsLookup(t, "T_ID", taetigId)) {
        ShowErrorBox(kLsNotFound);
        return false;
    }
    Table& l = *lines();
    beginLineEdit();
    SetInt(l, "S_Origin", 8);
    SetInt(l, "S_PosTyp", PosTypTaetig);
    SetInt(l, "S_MatID", taetigId);
    SetStr(l, "S_SrcNr", QString::number(Int(t, "T_Nr")));
    SetStr(l, "S_Kurztext", Str(t, "T_Match"));
    SetStr(l, "S_MengBez", Str(t, "T_BasisEinheit"));
    SetStr(l, "S_Text", Str(t, "T_TextTour"));
    RowValue::SetMoney(l, "S_EPreis", RowValue::Float(t, "T_BasisPreis"));
    SetInt(l, "S_MwstKz", 1);
    l.post();
    return true;
}

bool TF_LSEdit::fillFromBoughtIn(int fremdLeistId)
{
    TDataModule1& dm = *DataModule1;
    Table f(kTuloDB, QStringLiteral("Fremdlst.DB"));
    if (!OpenLsLookup(f, "S_ID", fremdLeistId)) {
        ShowErrorBox(kLsNotFound);
        return false;
    }
    Table& l = *lines();
    {
        const bool lock = dm.GetLineCalcLock();
        dm.SetLineCalcLock(true);
        auto restore = qScopeGuard([&dm, lock] { dm.SetLineCalcLock(lock); });
        beginLineEdit();
        const QList<Field*>& fields = f.fields();
        for (int i = 1; i < fields.size(); ++i) {
            const Field* from = fields[i];
            Field* to = l.findField(from->fieldName());
            if (!from->isNull() && to && to->fieldNo() > 0)
                to->setValue(from->value());
        }
        SetInt(l, "S_PosTyp", PosTypFremdleistung);
        SetInt(l, "S_Quelle", 5);
        SetStr(l, "S_QuellNr", Str(f, "R_Nr"));
        SetStr(l, "S_SrcNr", Str(f, "S_LiefArtNr"));
        SetInt(l, "S_RefID", fremdLeistId);
        SetInt(l, "S_Origin", 13);
        l.post();
    }
    CalcDocTotalsKeepLines(l, *header());
    header()->post();
    return true;
}

void TF_LSEdit::lineArticle(bool objectArticles)
{
    if (!needsObject())
        return;
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    const int stock = objectArticles ? objectId() : DataModule1->GetArtikelObjId(current);
    QString sort = pickerSortField(QStringLiteral("Artikel"));
    const int id = SelectArtikelID(current, stock, 300, 100, 100, sort);
    keepPickerSortField(QStringLiteral("Artikel"), sort);
    if (id != current && id != 0)
        fillFromArticle(id);
}

void TF_LSEdit::lineService()
{
    if (!needsObject())
        return;
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    QString sort = pickerSortField(QStringLiteral("Taetig"));
    const int id
        = SelectTaetigID(current, 300, 100, 100, l.isEmpty() ? QString() : Str(l, "S_Kurztext"), sort);
    keepPickerSortField(QStringLiteral("Taetig"), sort);
    if (id != 0)
        fillFromService(id);
}

void TF_LSEdit::lineBoughtIn()
{
    if (!needsObject())
        return;
    Table& l = *lines();
    const int current = l.isEmpty() ? 0 : Int(l, "S_RefID");
    const int id = SelectFremdleist(current, objectId(), 300, 100, 100, {});
    if (id != current && id != 0)
        fillFromBoughtIn(id);
}

void TF_LSEdit::vorlage(int docKind)
{
    SetPosNrInsertKey(0);
    if (!needsObject())
        return;
    QString nr;
    const int objektNr = docKind == DocKindAuftrag ? Int(*header(), "R_ObjektNr") : 0;
    if (!SelectVorlage(
            docKind, 240, 100, 100, QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), objektNr, nr))
        return;
    takeOverDocument(docKind, nr);
}

int TF_LSEdit::takeOverDocument(int docKind, const QString& nr)
{
    TDataModule1& dm = *DataModule1;
    int sourceId = 0;
    if (!dm.FindDocIdByNr(docKind, nr, sourceId))
        return 0;
    Table& l = *lines();
    Table& h = *header();
    l.checkBrowseMode();
    const int noteId = Int(h, "R_ID");
    const int offset = LastMainPosNr(l);
    Table source(DocKindDatabase(docKind), DocKindSatzTable(docKind));
    source.setIndexName(QStringLiteral("S_IRef"));
    source.open();
    source.setRange({sourceId}, {sourceId});
    const bool order = docKind == DocKindAuftrag;
    const int quelle = docKind >= DocKindAngebot && docKind <= DocKindRechnung ? docKind + 1 : -1;
    int taken = 0;
    // The copied fields' change rules must not recalculate the half-copied line.
    const bool lock = dm.GetLineCalcLock();
    dm.SetLineCalcLock(true);
    auto unlock = qScopeGuard([&dm, lock] { dm.SetLineCalcLock(lock); });
    for (source.first(); !source.eof(); source.next()) {
        const int posArt = Int(source, "S_PosArt");
        if (posArt == PosArtAlternativ || posArt == PosArtBedarf)
            continue;
        const double open = RowValue::Float(source, "S_Menge")
            - (order ? RowValue::Float(source, "S_MengeGeliefert") : 0.0);
        if (posArt == PosArtNormal && !(open > 0))
            continue;
        if (!TakeOverDocLine(source, l, offset, noteId))
            break;
        SetStr(l, "S_QuellNr", nr);
        SetInt(l, "S_RefID", Int(source, "S_ID"));
        if (quelle > 0)
            SetInt(l, "S_Quelle", quelle);
        RowValue::SetFloat(l, "S_MengeGeliefert", 0);
        RowValue::SetFloat(l, "S_Menge", open);
        for (const char* f : {"S_OldQuelle", "S_OldMatID", "S_OldRefID", "S_OldPosTyp"})
            SetInt(l, f, 0);
        RowValue::SetFloat(l, "S_OldMenge", 0);
        l.post();
        ++taken;
    }
    unlock.dismiss();
    dm.SetLineCalcLock(lock);
    if (taken == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
        return 0;
    }
    CalcDocTotalsKeepLines(l, h);
    h.post();
    return taken;
}

void TF_LSEdit::editLineText()
{
    Table& l = *lines();
    if (l.isEmpty() || textEditing_)
        return;
    textEditing_ = true;
    setRowColouring(false);
    Grid->setRowSelect(true);
    for (QPushButton* b : LineButtons->findChildren<QPushButton*>())
        b->setEnabled(false);
    auto restore = qScopeGuard([this] {
        textEditing_ = false;
        setRowColouring(true);
        Grid->setRowSelect(false);
        for (QPushButton* b : LineButtons->findChildren<QPushButton*>())
            b->setEnabled(true);
    });
    EditDbRichText(this, MemoText, l.fieldByName(QStringLiteral("S_EPreis")));
    Grid->setSelectedIndex(Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
}

void TF_LSEdit::pickerOfLineType()
{
    Table* l = lines();
    if (!l || !l->isActive() || (!l->isEmpty() && Int(*l, "S_PosArt") >= PosArtText))
        return;
    const int typ = l->isEmpty() ? PosTypManuell : Int(*l, "S_PosTyp", PosTypManuell);
    if (typ == PosTypTaetig)
        lineService();
    else if (typ == PosTypFremdleistung)
        lineBoughtIn();
    else
        lineArticle(false);
}

void TF_LSEdit::gridDblClick()
{
    Table& l = *lines();
    if (l.isEmpty() || Int(l, "S_PosArt") >= PosArtText)
        return;
    const QString field = Grid->selectedFieldName();
    RunDbAction([this, &l, field] {
        if (field == QStringLiteral("S_Menge")) {
            pickerOfLineType();
        } else if (field == QStringLiteral("S_Mwst")) {
            int kz = Int(l, "S_MwstKz");
            double rate = 0;
            QString shortText, longText;
            if (SelectMwst(kz, rate, shortText, longText, 100, 100)) {
                beginLineEdit();
                SetInt(l, "S_MwstKz", kz);
            }
        } else if (field == QStringLiteral("S_MengBez")) {
            QString unit;
            const QString old = Str(l, "S_MengBez");
            SelectMengEinh(old, 300, 100, 100, {}, unit);
            if (unit != old) {
                beginLineEdit();
                SetStr(l, "S_MengBez", unit);
                l.post();
            }
        }
    });
}

// ---- Entry ----

int EditLieferschein(const QString& nr, int objektNr, bool autoLS, int lsTyp, int creatorId)
{
    if (!DataModule1)
        return 0;
    TDataModule1& dm = *DataModule1;
    const bool refresh = GetAutoRefresh();
    Table& h = *dm.TabLSKopf;
    const bool wasOpen = h.isActive();
    if (!wasOpen) {
        try {
            h.setDatabaseName(kTuloDB);
            h.open();
        } catch (const std::exception& e) {
            ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
                + ExceptionText(e) + QStringLiteral("\r") + h.tableName());
            WriteSyslog(h.tableName() + QStringLiteral(": ERROR OPEN"));
            return 0;
        }
    }
    auto close = qScopeGuard([&h, wasOpen, refresh] {
        if (!wasOpen)
            RunDbAction([&h] { h.close(); });
        if (refresh)
            EnableAutoRefresh();
        else
            DisableAutoRefresh();
    });
    DisableAutoRefresh();
    const bool isNew = nr.isEmpty();
    if (!isNew && !h.locate(QStringLiteral("R_Nr"), nr)) {
        ShowErrorBox(kLsNotFound);
        return 0;
    }
    TF_LSEdit w(isNew, objektNr, autoLS, lsTyp, creatorId, FindMainForm());
    F_LSEdit = &w;
    if (!isNew && !RunDbAction([&w] { w.prepareExisting(); })) {
        F_LSEdit = nullptr;
        return 0;
    }
    w.runModal();
    F_LSEdit = nullptr;
    const int id = w.noteId();
    // An empty new note was dropped by the editor.
    int kept = 0;
    RunDbAction([&] { kept = id != 0 && h.locate(QStringLiteral("R_ID"), id) ? id : 0; });
    return kept;
}

void RegisterLSEditHooks()
{
    DocLineUi().FocusLSEditField = [](const QString& name) {
        if (F_LSEdit)
            F_LSEdit->selectGridField(name);
    };
}
