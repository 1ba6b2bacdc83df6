#include "accounts/credit/Gutschrift.h"

#include "accounts/credit/GsEdit.h"
#include "accounts/credit/GutschriftRules.h"
#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/Nummern.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "shell/main/Tulomain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

using RowValue::Int;
using RowValue::Str;

const QString kGsPassedError = QStringLiteral(
    "Diese Rechnung wurde bereits an die Fibu übergeben!\rEine Änderung/Löschung ist nicht mehr möglich.\r"
    "Verwenden Sie zum Ausdrucken den \"Drucken\"-Schalter.");
const QString kGsBookedQuestion
    = QStringLiteral("Diese Gutschrift wurde bereits abgeschlossen!\rTrotzdem markieren?");

DocumentListSpec GutschriftSpec()
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_Gutschrift");
    s.caption = QStringLiteral("Gutschriften");
    s.function = kGutschriftRight;
    s.helpPage = QStringLiteral("Rechnungen.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("Gutschrift");
    s.headerGridName = QStringLiteral("GridGsKopf");
    s.lineGridName = QStringLiteral("GridGsSatz");
    s.headerSource = DataModule1 ? DataModule1->DsGsKopf : nullptr;
    s.lineSource = DataModule1 ? DataModule1->DsGsSatz : nullptr;
    s.markTitle = QStringLiteral("  Wahl  ");
    s.hiddenWhileMarking = QStringLiteral("R_Brutto");
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_ObjektNr");
    s.extraAddressPages = true;
    s.headerRowColor = [](const Table& t, int row) {
        const Field* f = t.findField(QStringLiteral("R_Buchung"));
        const int buchung = f ? t.valueAt(row, int(t.fields().indexOf(const_cast<Field*>(f)))).toInt() : 0;
        return TF_Gutschrift::HeaderRowColor(buchung);
    };
    return s;
}

int CurrentGsBuchung(const Table* t)
{
    return t && t->isActive() && !t->isEmpty() ? Int(*t, "R_Buchung") : 0;
}

QVariant GsCompanyValue(const char* field)
{
    Table company(kTuloDB, QStringLiteral("Firmen"));
    company.open();
    company.first();
    return company.isEmpty() ? QVariant() : RowValue::Value(company, field);
}

void SetGsMark(Table& h, bool on)
{
    h.edit();
    h.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(on);
    h.post();
}

// The hourglass while a run goes through the marked notes.
struct GsWaitCursor {
    GsWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~GsWaitCursor() { QApplication::restoreOverrideCursor(); }
    GsWaitCursor(const GsWaitCursor&) = delete;
    GsWaitCursor& operator=(const GsWaitCursor&) = delete;
};

} // namespace

TF_Gutschrift::TF_Gutschrift(QWidget* parent)
    : DocumentListWindow(GutschriftSpec(), parent)
{
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Gutschr.-Nr."), 90},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("GS-Datum"), 75},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("O-Nr."), 50},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 160},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kdnr."), 50},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 150},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("R_Selected"), QStringLiteral("  Wahl  "), 50}});
    LineGrid->setColumns({{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 60},
        {QStringLiteral("S_SrcNr"), QStringLiteral("Art./Lst-Nr."), 80},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    LineGrid->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    HeaderGrid->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    addLineTextMemo();
    addPopupTextMemo(MemoLineText);
    addTextsPage({{"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false},
        {"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true}});

    QBoxLayout* side = sidePanelLayout();
    btnPrint = addSideButton("btnPrint", QStringLiteral("Testdr&uck"));
    btnDrucken = addSideButton("btnDrucken", QStringLiteral("Druc&ken"));
    btnDelete = addSideButton("btnDelete", QStringLiteral("&Löschen"));
    btnEditor = addSideButton("btnEditor", QStringLiteral("&Editor"));
    btnNeu = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"));
    btnAblage = addSideButton("btnAblage", QStringLiteral("&Ablage"));
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"));
    btnListe->setProperty("tag", 1);
    btnRGV = addSideButton("btnRGV", QStringLiteral("RGV"));
    btnRGV->setToolTip(QStringLiteral("Rechnungsvorlagen einblenden"));
    cbKopieVermerk = new QCheckBox(QStringLiteral("Zweitdruck mit Kopievermerk"), SidePanel);
    cbKopieVermerk->setObjectName(QStringLiteral("cbKopieVermerk"));
    cbKopieVermerk->setChecked(GetRgKopieVermerk());
    side->addWidget(cbKopieVermerk);
    side->addStretch(1);

    connect(btnDrucken, &QPushButton::clicked, this, &TF_Gutschrift::btnDruckenClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Gutschrift::btnPrintClick);
    connect(btnDelete, &QPushButton::clicked, this, &TF_Gutschrift::btnDeleteClick);
    connect(btnEditor, &QPushButton::clicked, this, &TF_Gutschrift::btnEditorClick);
    connect(btnNeu, &QPushButton::clicked, this, &TF_Gutschrift::btnNeuClick);
    connect(btnAblage, &QPushButton::clicked, this, &TF_Gutschrift::btnAblageClick);
    connect(btnListe, &QPushButton::clicked, this, &TF_Gutschrift::btnListeClick);
    connect(btnRGV, &QPushButton::clicked, this, &TF_Gutschrift::btnRGVClick);
    connect(cbKopieVermerk, &QCheckBox::toggled, this, [](bool on) { SetRgKopieVermerk(on); });
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Gutschrift::Vorschau1Click);

    applyRights();
    finishSetup();
}

TF_Gutschrift::~TF_Gutschrift() = default;

QColor TF_Gutschrift::HeaderRowColor(int buchung)
{
    if (buchung & BuchungRAListe)
        return QColor(136, 136, 136);
    if (buchung & BuchungFibu)
        return QColor(102, 170, 204);
    if (buchung & BuchungGebucht)
        return QColor(124, 118, 252);
    return QColor();
}

int& TF_Gutschrift::storedSortColumn()
{
    static int column = -1;
    return column;
}

void TF_Gutschrift::applyRights()
{
    const TRightFunction fn = spec().function;
    btnPrint->setVisible(CanPrint(fn));
    btnDrucken->setVisible(CanPrint(fn));
    btnDelete->setVisible(CanDelete(fn));
    btnAblage->setVisible(CanExport(fn));
    btnEditor->setVisible(CanChange(fn));
    MemoLineText->setDataReadOnly(!CanChange(fn));
    btnNeu->setVisible(CanCreate(fn));
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn) || CanChange(fn));
    btnAblage->setEnabled(AppHooks().accounts.StartAuslagerung.isSet());
    btnRGV->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    btnListe->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
}

bool TF_Gutschrift::mayMark()
{
    const int buchung = CurrentGsBuchung(headers());
    if (buchung & BuchungFibu) {
        ShowErrorBox(kGsPassedError);
        return false;
    }
    if (buchung & BuchungGebucht)
        return AskYesNo(kGsBookedQuestion);
    return true;
}

void TF_Gutschrift::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking)
        return;
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Gutschrift::Vorschau1Click);
    menu.setDefaultAction(preview);
    menu.addAction(QStringLiteral("&Abbrechen"));
}

int TF_Gutschrift::printVariant()
{
    const int stored = Int(*headers(), "R_PrintFormNo");
    if (stored > 0 && SameFormFamily(stored, kGutschriftFormType))
        return stored;
    return DefaultDocumentPrintForm(NrKindGutschrift);
}

void TF_Gutschrift::unmarkAll()
{
    RunDbAction([this] {
        Table all(kTuloDB, headers()->tableName());
        all.open();
        for (all.first(); !all.eof(); all.next())
            if (RowValue::Bool(all, "R_Selected"))
                SetGsMark(all, false);
        headers()->refresh();
    });
}

// ---- Booking and printing ----

void TF_Gutschrift::bookMarked()
{
    Table* h = headers();
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key) || Int(*h, "R_Buchung") != 0)
            continue;
        const QString nr = Str(*h, "R_Nr");
        try {
            // Flags and turnover in one transaction: a failure leaves nothing booked.
            BookGutschrift(*DataModule1, *h);
        } catch (const std::exception& e) {
            // Unmarked, so it is not printed as if it were booked.
            RunDbAction([h] { SetGsMark(*h, false); });
            ShowErrorBox(QStringLiteral("Beim Drucken der Rechnung %1 ist ein Fehler aufgetreten!").arg(nr)
                + QStringLiteral("\r") + ExceptionText(e));
        }
    }
    RunDbAction([h] { h->refresh(); });
}

void TF_Gutschrift::printMarked()
{
    Table* h = headers();
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key))
            continue;
        const int id = Int(*h, "R_ID");
        const QString layout = PrintFormPath(printVariant());
        if (!RunDbAction([&] {
                PrintGutschriftReport(id, false, false, layout);
                h->edit();
                h->fieldByName(QStringLiteral("R_Drucke"))->setAsInteger(Int(*h, "R_Drucke") + 1);
                h->fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(false);
                h->post();
            }))
            break;
    }
    RunDbAction([h] { h->refresh(); });
}

void TF_Gutschrift::btnDruckenClick()
{
    if (!CanPrint(spec().function))
        return;
    const int marked = beginBulk();
    if (marked == 0)
        return;
    if (!AskYesNo(QStringLiteral(
            "Sie haben %1 Gutschrift(en) gewählt.\rMöchten Sie diese Gutschrift(en) wirklich drucken?")
                      .arg(marked)))
        return;
    OfferAutoBackup(GsCompanyValue("F_AutoSichernRechDruck").toBool(),
        QStringLiteral("Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!\rMöchten Sie "
                       "jetzt die Daten sichern?"),
        QStringLiteral("Autosicherung vor Gutschriftendruck am ") + TodayText());
    HeaderGrid->viewport()->update();
    LineGrid->viewport()->update();
    setMarkingMode(false);
    sortByField(QStringLiteral("R_ObjektNr"));
    {
        GsWaitCursor wait;
        bookMarked();
        printMarked();
    }
    unmarkAll();
}

void TF_Gutschrift::btnPrintClick()
{
    if (!CanPrint(spec().function))
        return;
    const int marked = beginBulk();
    bool go = false;
    if (marked > 0)
        go = AskYesNo(QStringLiteral("Probeausdruck:\r\rSie haben %1 Gutschrift(en) gewählt.\rMöchten Sie "
                                     "diese Gutschrift(en) wirklich drucken?")
                          .arg(marked));
    setMarkingMode(false);
    if (!go)
        return;
    Table* h = headers();
    int printed = 0;
    {
        GsWaitCursor wait;
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            const int id = Int(*h, "R_ID");
            const QString layout = PrintFormPath(printVariant());
            if (!RunDbAction([&] {
                    PrintGutschriftReport(id, false, false, layout);
                    SetGsMark(*h, false);
                }))
                break;
            ++printed;
        }
        RunDbAction([h] { h->refresh(); });
    }
    ShowNoticeBox(doneText(printed, QStringLiteral("gedruckt")));
}

void TF_Gutschrift::Vorschau1Click()
{
    if (markingMode())
        return;
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty())
        return;
    RunDbAction([&] {
        lines()->checkBrowseMode();
        int variant = Int(*h, "R_PrintFormNo");
        if (variant <= 0 || !SameFormFamily(variant, kGutschriftFormType))
            variant = SelectPrintFormNo(
                HeaderGrid, h->fieldByName(QStringLiteral("R_PrintFormNo")), kGutschriftFormType, true);
        if (variant <= 0 || !SameFormFamily(variant, kGutschriftFormType))
            return;
        PrintGutschriftReport(Int(*h, "R_ID"), false, true, PrintFormPath(variant));
    });
}

// ---- Deletion, editor, archive, list ----

void TF_Gutschrift::btnDeleteClick()
{
    if (!CanDelete(spec().function))
        return;
    if (beginBulk() == 0)
        return;
    const bool go = AskYesNo(QStringLiteral("Möchten Sie diese Gutschrift(en) wirklich löschen?"));
    if (go
        && AskYesNo(QStringLiteral("Sie sollten vor der Löschen der Gutschriften eine Datensicherung "
                                   "vornehmen!\rMöchten Sie jetzt die Daten sichern?")))
        BackupDatabases(0, QStringLiteral("Autosicherung vor Gutschriftenlöschung am ") + TodayText());
    setMarkingMode(false);
    if (!go)
        return;
    Table* h = headers();
    int deleted = 0;
    {
        GsWaitCursor wait;
        for (const QVariant& key : markedKeys()) {
            if (!gotoKey(key))
                continue;
            const QString nr = Str(*h, "R_Nr");
            try {
                // Turnover taken back and note deleted together: a failure keeps both.
                DeleteGutschrift(*DataModule1, *h);
                ++deleted;
            } catch (const std::exception& e) {
                ShowErrorBox(QStringLiteral("Die Gutschrift %1 konnte nicht gelöscht werden!\r").arg(nr)
                    + ExceptionText(e));
            }
        }
        RunDbAction([h] { h->refresh(); });
    }
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Gutschrift::btnEditorClick()
{
    if (!CanChange(spec().function))
        return;
    Table* h = headers();
    if (h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return;
    }
    const int buchung = CurrentGsBuchung(h);
    if (buchung & BuchungFibu) {
        ShowErrorBox(kGsPassedError);
        return;
    }
    if ((buchung & BuchungGebucht) && !AskYesNo(kGsBookedQuestion))
        return;
    setMarkingMode(false);
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
        }))
        return;
    const QString nr = Str(*h, "R_Nr");
    RunDbAction([&nr] { EditGutschrift(nr); });
    RunDbAction([h] { h->refresh(); });
}

void TF_Gutschrift::btnNeuClick()
{
    if (!CanCreate(spec().function))
        return;
    setMarkingMode(false);
    RunDbAction([] { EditGutschrift(QString()); });
    RunDbAction([this] { headers()->refresh(); });
}

void TF_Gutschrift::btnAblageClick()
{
    if (!CanExport(spec().function) || !AppHooks().accounts.StartAuslagerung.isSet())
        return;
    Table* h = headers();
    const QVariant current = h->isEmpty() ? QVariant() : RowValue::Value(*h, "R_ID");
    unmarkAll();
    if (current.isNull() || !gotoKey(current))
        return;
    if (!AskYesNo(QStringLiteral("Möchten Sie die markierte Gutschrift in die Datenablage überstellen?")))
        return;
    RunDbAction([h] {
        MoveGutschriftToAblage(
            *DataModule1, *h, [](const QString& a, const QString& b, const QString& c, const QString& d) {
                AppHooks().accounts.StartAuslagerung(a, b, c, d);
            });
    });
}

void TF_Gutschrift::btnListeClick()
{
    if (!ReportEntries().PrintFaktList01Report.isSet())
        return;
    printHeaderList(btnListe->property("tag").toInt() == 1, kGutschriftListFormType,
        QStringLiteral("Gutschriften"), kTuloDB);
}

void TF_Gutschrift::btnRGVClick()
{
    if (!AppHooks().accounts.ShowRgvListForm.isSet())
        return;
    AppHooks().accounts.ShowRgvListForm();
    ReportSourceKind = ReportSourceDocuments;
}

// ---- Show ----

void ShowGutschriftForm()
{
    if (!DataModule1)
        return;
    ReportSourceKind = ReportSourceDocuments;
    AutoRefreshGuard noRefresh;
    if (RunDbAction([] { OpenGsTables(*DataModule1); })) {
        TF_Gutschrift form;
        form.showModal();
        RunDbAction([] { CloseGsTables(*DataModule1); });
    }
}
