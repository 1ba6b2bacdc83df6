#include "accounts/Oposten.h"

#include "accounts/EditMahnung.h"
#include "accounts/EditMahnungRules.h"
#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/documents/ReportSource.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "printforms/CaptionDialog.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/PrintFormTypes.h"
#include "printforms/QRRechnung.h"
#include "printforms/ReportEntries.h"
#include "printforms/SelForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

QPointer<TF_Oposten> CurrentOpostenWindow;

QPushButton* OpostenButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString OpostenSaldoText(double amount)
{
    return MoneyToStr(0, amount).rightJustified(17);
}

} // namespace

TF_Oposten* CurrentOposten()
{
    return CurrentOpostenWindow.data();
}

TF_Oposten::TF_Oposten(QWidget* parent)
    : QDialog(parent)
    , payments_(std::make_unique<Table>())
{
    setObjectName(QStringLiteral("F_Oposten"));
    setWindowTitle(QStringLiteral("Offene Posten"));
    TDataModule1& dm = *DataModule1;
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("&Filter"), this));
    cbSelectRgState = new QComboBox(this);
    cbSelectRgState->setObjectName(QStringLiteral("cbSelectRgState"));
    cbSelectRgState->addItems({QStringLiteral("Alle Rechnungen"), QStringLiteral("Offene Rechnungen"),
        QStringLiteral("Erledigte Rechnungen"), QStringLiteral("Aktuelles Objekt"),
        QStringLiteral("Aktueller Kunde"), QStringLiteral("Aktueller Monat")});
    top->addWidget(cbSelectRgState);
    top->addWidget(new QLabel(QStringLiteral("&Suchen"), this));
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    top->addWidget(EditSearch);
    btnSuchen = OpostenButton(QStringLiteral("Suchen"), "btnSuchen", this);
    top->addWidget(btnSuchen);
    root->addLayout(top);

    GridOposten = new DbGrid(this);
    GridOposten->setObjectName(QStringLiteral("GridOposten"));
    GridOposten->setDataSource(dm.DsOPosten);
    GridOposten->setReadOnly(true);
    const std::pair<const char*, const char*> columns[]
        = {{"R_Nr", "Rechn.-Nr."}, {"R_DatumDruck", "Rech.-D."}, {"R_ANr", "Vorlage"},
            {"R_ObjektNr", "O-Nr."}, {"R_OMatch", "Objekt-Bezeichnung"}, {"R_KundenNr", "Kdnr."},
            {"R_KMatch", "Kundenname"}, {"R_Brutto", "Brutto"}, {"O_ZahlSumme", "Bezahlt"},
            {"O_OffenSumme", "Offen"}, {"O_Mahnungen", "Mahn"}};
    for (const auto& [field, title] : columns)
        GridOposten->addColumn(QLatin1String(field), QString::fromUtf8(title));
    root->addWidget(GridOposten, 3);

    Navigator = new DbNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setDataSource(dm.DsOPosten);
    Navigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Delete, DbNavigator::Refresh});
    Navigator->setConfirmDelete(false);
    Navigator->beforeAction = [this](DbNavigator::Button b) {
        if (b != DbNavigator::Delete)
            return;
        // The delete right and the question come first; the item goes with its payments.
        RunDbAction([this] {
            if (DeleteOpenItem(*DataModule1, *items()))
                RefreshSalden();
        });
        throw EAbort();
    };
    root->addWidget(Navigator);

    auto* detail = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    CheckErledigt = new QCheckBox(QStringLiteral("Erledigt / Restbetrag erlassen"), this);
    CheckErledigt->setObjectName(QStringLiteral("CheckErledigt"));
    left->addWidget(CheckErledigt);
    payments_->setObjectName(QStringLiteral("TabZahlung"));
    SetupPaymentTable(*payments_, *items(), [this] { RecalcOPosten(true); });
    dsZahlung_ = new DataSource(payments_.get(), this);
    GridZahlung = new DbGrid(this);
    GridZahlung->setObjectName(QStringLiteral("GridZahlung"));
    GridZahlung->setDataSource(dsZahlung_);
    GridZahlung->addColumn(QStringLiteral("OZ_Datum"), QStringLiteral("Datum"));
    GridZahlung->addColumn(QStringLiteral("OZ_Betrag"), QStringLiteral("Zahlbetrag"));
    GridZahlung->addColumn(QStringLiteral("OZ_Comment"), QStringLiteral("Bemerkung"));
    left->addWidget(GridZahlung);
    navZahlung_ = new DbNavigator(this);
    navZahlung_->setObjectName(QStringLiteral("NavZahlung"));
    navZahlung_->setDataSource(dsZahlung_);
    navZahlung_->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Post, DbNavigator::Cancel});
    left->addWidget(navZahlung_);
    detail->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    const auto saldo = [this, right](const QString& caption, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, this));
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        right->addLayout(row);
        return value;
    };
    LabelObjektSaldo = saldo(QStringLiteral("Objekt Saldo"), "LabelObjektSaldo");
    LabelKundeSaldo = saldo(QStringLiteral("Kunde Saldo"), "LabelKundeSaldo");
    LabelGesamtSaldo = saldo(QStringLiteral("Gesamtsaldo"), "LabelGesamtSaldo");
    BitBtnRecalc = OpostenButton(QStringLiteral("Rechnen"), "BitBtnRecalc", this);
    Button1 = OpostenButton(QStringLiteral("Ändern"), "Button1", this);
    btnErledigen = OpostenButton(QStringLiteral("Erledigen"), "btnErledigen", this);
    btnMahnung = OpostenButton(QStringLiteral("Mahnen"), "btnMahnung", this);
    sbtnAuslag = OpostenButton(QStringLiteral("Auslagern"), "sbtnAuslag", this);
    for (QPushButton* b : {BitBtnRecalc, Button1, btnErledigen, btnMahnung, sbtnAuslag})
        right->addWidget(b);
    const auto group
        = [this, right](const QString& title, const char* name, QPushButton*& print, QPushButton*& preview,
              const char* printName, const char* previewName, const QString& previewText) {
              auto* box = new QGroupBox(title, this);
              box->setObjectName(QLatin1String(name));
              auto* l = new QHBoxLayout(box);
              print = OpostenButton(QStringLiteral("Druck"), printName, box);
              preview = OpostenButton(previewText, previewName, box);
              l->addWidget(print);
              l->addWidget(preview);
              right->addWidget(box);
              return box;
          };
    group(QStringLiteral("OP-Liste"), "GroupOPListe", sbtnOPListPrint, sbtnOPListPreview, "sbtnOPListPrint",
        "sbtnOPListPreview", QStringLiteral("Vorsc&hau"));
    group(QStringLiteral("Zahlung"), "GroupZahlung", sbtnZahlPrint, sbtnZahlPreview, "sbtnZahlPrint",
        "sbtnZahlPreview", QStringLiteral("Vorschau"));
    GroupKtoAusz = group(QStringLiteral("Kto-Ausz."), "GroupKtoAusz", sbtnKtoPrint, sbtnKtoPreview,
        "sbtnKtoPrint", "sbtnKtoPreview", QStringLiteral("Vorschau"));
    group(QStringLiteral("Rechnung"), "GroupRechnung", sbtnRechPrint, sbtnRechPreview, "sbtnRechPrint",
        "sbtnRechPreview", QStringLiteral("Vorschau"));
    detail->addLayout(right, 1);
    root->addLayout(detail, 2);

    PopupMahnstatus = new QMenu(this);
    PopupMahnstatus->setObjectName(QStringLiteral("PopupMahnstatus"));
    MahnstatusVerringern = PopupMahnstatus->addAction(QStringLiteral("Mahnstatus verringern"));
    MahnstatusVerringern->setObjectName(QStringLiteral("MahnstatusVerringern"));
    MahnstatusErhoehen = PopupMahnstatus->addAction(QStringLiteral("Mahnstatus erhöhen"));
    MahnstatusErhoehen->setObjectName(QStringLiteral("MahnstatusErhoehen"));
    PopupMahnstatus->addSeparator();
    PopupMahnstatus->addAction(QStringLiteral("Abbrechen"));
    GridOposten->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridOposten, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMahnstatus->popup(GridOposten->mapToGlobal(at)); });
    connect(MahnstatusVerringern, &QAction::triggered, this, [this] { MahnstatusSetzenClick(-1); });
    connect(MahnstatusErhoehen, &QAction::triggered, this, [this] { MahnstatusSetzenClick(1); });

    connect(cbSelectRgState, &QComboBox::activated, this, [this](int index) { ApplyFilter(index); });
    connect(btnSuchen, &QPushButton::clicked, this, &TF_Oposten::btnSuchenClick);
    connect(BitBtnRecalc, &QPushButton::clicked, this, &TF_Oposten::BitBtnRecalcClick);
    connect(Button1, &QPushButton::clicked, this, &TF_Oposten::Button1Click);
    connect(btnErledigen, &QPushButton::clicked, this, &TF_Oposten::btnErledigenClick);
    connect(btnMahnung, &QPushButton::clicked, this, &TF_Oposten::btnMahnungClick);
    connect(CheckErledigt, &QCheckBox::clicked, this, &TF_Oposten::CheckErledigtClick);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_Oposten::sbtnAuslagClick);
    connect(sbtnOPListPrint, &QPushButton::clicked, this, [this] { PrintList(66000, false); });
    connect(sbtnOPListPreview, &QPushButton::clicked, this, [this] { PrintList(66000, true); });
    connect(sbtnZahlPrint, &QPushButton::clicked, this, [this] { PrintList(67000, false); });
    connect(sbtnZahlPreview, &QPushButton::clicked, this, [this] { PrintList(67000, true); });
    connect(sbtnKtoPrint, &QPushButton::clicked, this,
        [this] { PrintList(filterKind_ == OPFilterObjekt ? 69000 : 68000, false); });
    connect(sbtnKtoPreview, &QPushButton::clicked, this,
        [this] { PrintList(filterKind_ == OPFilterObjekt ? 69000 : 68000, true); });
    connect(sbtnRechPrint, &QPushButton::clicked, this, [this] { PrintRechnung(false); });
    connect(sbtnRechPreview, &QPushButton::clicked, this, [this] { PrintRechnung(true); });
    connect(GridOposten, &DbGrid::dblClick, this, [this] { PrintRechnung(true); });
    connect(items(), &Table::currentChanged, this, [this] { syncItemControls(); });
    connect(items(), &Table::dataChanged, this, [this] { syncItemControls(); });

    btnErledigen->setVisible(IsServiceMode());
    applyRights();
    CurrentOpostenWindow = this;
}

TF_Oposten::~TF_Oposten()
{
    if (payments_->isActive())
        payments_->close();
}

Table* TF_Oposten::items() const
{
    return DataModule1->TabOposten;
}

void TF_Oposten::applyRights()
{
    const bool print = CanPrint(kOpostenRight);
    for (QPushButton* b : {sbtnOPListPrint, sbtnZahlPrint, sbtnKtoPrint, sbtnRechPrint})
        b->setVisible(print);
    const bool change = CanChange(kOpostenRight);
    GridZahlung->setReadOnly(!change);
    CheckErledigt->setEnabled(change);
    BitBtnRecalc->setVisible(change);
    Button1->setEnabled(change);
    btnMahnung->setEnabled(change);
    MahnstatusVerringern->setEnabled(change);
    MahnstatusErhoehen->setEnabled(change);
    sbtnAuslag->setEnabled(false);
}

void TF_Oposten::syncItemControls()
{
    const QSignalBlocker block(CheckErledigt);
    Table* t = items();
    CheckErledigt->setChecked(t->isActive() && !t->isEmpty() && RowValue::Bool(t, "O_Erledigt"));
}

void TF_Oposten::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
    GridOposten->setFocus();
}

void TF_Oposten::ApplyFilter(int kind, const QString& searchText)
{
    if (!((kind >= OPFilterAll && kind <= OPFilterMonth) || kind == OPFilterSearch))
        return;
    Table* t = items();
    const QDate date = t->isActive() ? RowValue::Date(t, "R_DatumDruck") : QDate();
    const int objekt = t->isActive() ? RowValue::Int(t, "R_ObjektNr") : 0;
    const int kunde = t->isActive() ? RowValue::Int(t, "R_KundenNr") : 0;
    searchText_ = searchText;
    RunDbAction([&] {
        SetOpostenFilter(*DataModule1, kind, objekt, kunde, date.isValid() ? date.year() : 0,
            date.isValid() ? date.month() : 0, GridOposten->selectedIndex(), searchText.toUpper());
    });
    filterKind_ = kind;
    switch (kind) {
    case OPFilterAll:
        reportCaption_ = QStringLiteral("[Alle]");
        break;
    case OPFilterOpen:
        reportCaption_ = QStringLiteral("[Offene]");
        break;
    case OPFilterSettled:
        reportCaption_ = QStringLiteral("[Erledigte]");
        break;
    case OPFilterObjekt:
        reportCaption_ = QStringLiteral("[Objekt %1]").arg(objekt);
        break;
    case OPFilterKunde:
        reportCaption_ = QStringLiteral("[Kunde %1]").arg(kunde);
        break;
    case OPFilterMonth:
        reportCaption_ = QStringLiteral("[Monat %1/%2]").arg(date.month()).arg(date.year());
        break;
    default:
        reportCaption_ = QStringLiteral("[Suche: %1]").arg(searchText);
    }
    sbtnAuslag->setEnabled(
        kind == OPFilterSettled && CanExport(kOpostenRight) && AppHooks().accounts.StartAuslagerung.isSet());
    GroupKtoAusz->setVisible(kind == OPFilterObjekt || kind == OPFilterKunde);
}

void TF_Oposten::showSalden(const TOPSalden& s)
{
    LabelObjektSaldo->setText(OpostenSaldoText(s.objekt));
    LabelKundeSaldo->setText(OpostenSaldoText(s.kunde));
    LabelGesamtSaldo->setText(OpostenSaldoText(s.gesamt));
}

void TF_Oposten::RecalcOPosten(bool recount)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] {
        showSalden(::RecalcOPosten(*DataModule1, *t, recount));
        shownObjekt_ = RowValue::Int(t, "R_ObjektNr");
        shownKunde_ = RowValue::Int(t, "R_KundenNr");
    });
}

void TF_Oposten::RefreshSalden()
{
    Table* t = items();
    const int objekt = t->isActive() && !t->isEmpty() ? RowValue::Int(t, "R_ObjektNr") : 0;
    const int kunde = t->isActive() && !t->isEmpty() ? RowValue::Int(t, "R_KundenNr") : 0;
    if (objekt == shownObjekt_ && kunde == shownKunde_)
        return;
    RunDbAction([&] { showSalden(OPSalden(objekt, kunde)); });
    shownObjekt_ = objekt;
    shownKunde_ = kunde;
}

void TF_Oposten::BitBtnRecalcClick()
{
    Table* t = items();
    if (!t->isActive() || !CanChange(kOpostenRight))
        return;
    RunDbAction([&] {
        for (t->first(); !t->eof(); t->next())
            ::RecalcOPosten(*DataModule1, *t, true);
    });
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
}

void TF_Oposten::Button1Click()
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    if (!CanChange(kOpostenRight)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    if (DocumentUi().ShowFakAdrDialog.isSet())
        DocumentUi().ShowFakAdrDialog(*t);
    else
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: ShowFakAdrDialog"));
    t->refresh();
}

void TF_Oposten::btnErledigenClick()
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    const QDate d = RowValue::Date(t, "R_DatumDruck");
    if (!AskYesNo(QStringLiteral("Alle Rechnungen mit Rechnungsdatum vor \r")
            + d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" erledigt setzen?")))
        return;
    RunDbAction(
        [&] { SettleOpenItemsBefore(*DataModule1, *t, d.isValid() ? DateValueFromDate(d) : NoDate); });
    RecalcOPosten(false);
}

void TF_Oposten::btnMahnungClick()
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    if (!CanChange(kOpostenRight)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    const QString block = MahnBlockText(*DataModule1, *t);
    if (!block.isEmpty()) {
        ShowErrorBox(block);
        return;
    }
    if (!AskYesNo(QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?")))
        return;
    const int level = RowValue::Int(t, "O_Mahnungen") + 1;
    if (WriteMahnung(level))
        RunDbAction([&] { StoreMahnLevel(*t, level); });
}

void TF_Oposten::MahnstatusSetzenClick(int tag)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    if (!CanChange(kOpostenRight)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    if (!AskYesNo(QStringLiteral("Möchten Sie wirklich den Mahnstatus verändern?")))
        return;
    RunDbAction([&] { StoreMahnLevel(*t, ChangedMahnLevel(RowValue::Int(t, "O_Mahnungen"), tag)); });
}

void TF_Oposten::CheckErledigtClick(bool settled)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] { SetOpenItemSettled(*DataModule1, *t, settled); });
    syncItemControls();
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
}

void TF_Oposten::btnSuchenClick()
{
    const QString title = GridOposten->selectedIndex() == 3 ? QStringLiteral("Suchen nach Objekt-Bezeichnung")
                                                            : QStringLiteral("Suchen nach Kundenname");
    QString text = searchText_;
    if (!ExecuteCaptionDialog(text, title, x() + 500, y() + 200, 300))
        return;
    ApplyFilter(OPFilterSearch, text);
    cbSelectRgState->setCurrentIndex(-1);
}

void TF_Oposten::sbtnAuslagClick()
{
    Hook<void(const QString&, const QString&, const QString&, const QString&)>& move
        = AppHooks().accounts.StartAuslagerung;
    if (!move.isSet()) {
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: StartAuslagerung"));
        return;
    }
    move(QStringLiteral("OpKopf.DB"), QStringLiteral("OpSatz.DB"), QStringLiteral("Rechkopf.DB"),
        QStringLiteral("Rechsatz.DB"));
    items()->refresh();
}

void TF_Oposten::PrintList(int formType, bool preview)
{
    const int id = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    if (!SameFormFamily(id, formType))
        return;
    const QString layout = PrintFormPath(id);
    switch (formType) {
    case 66000:
        PrintOpliste01Report(preview, QString(), reportCaption_, QString(), layout);
        break;
    case 67000:
        PrintOpliste02Report(preview, layout);
        break;
    case 68000:
        PrintOpliste03Report(preview, reportCaption_, QString(), layout);
        break;
    default:
        PrintOpliste04Report(preview, reportCaption_, QString(), layout);
    }
}

void TF_Oposten::PrintRechnung(bool preview)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    int form = RowValue::Int(t, "R_PrintFormNo");
    if (!SameFormFamily(form, 10000)) {
        form = SelectPrintForm(10000, 0, x() + 100, y() + 140);
        if (!SameFormFamily(form, 10000))
            return;
        RunDbAction([&] {
            t->edit();
            RowValue::SetInt(*t, "R_PrintFormNo", form);
            t->post();
        });
    }
    PrintRechnungReport(RowValue::Int(t, "R_ID"), false, preview, PrintFormPath(form));
}

void ShowOpostenForm()
{
    TDataModule1& dm = *DataModule1;
    AutoRefreshGuard noRefresh;
    Table* t = dm.TabOposten;
    const bool wasOpen = t->isActive();
    if (!wasOpen)
        t->open();
    TF_Oposten form;
    ReportSourceKind = 1;
    form.TabZahlung()->open();
    if (t->isEmpty()) {
        ShowErrorBox(QStringLiteral("Es sind keine offenen Posten erfasst!"));
    } else {
        form.cbSelectRgState->setCurrentIndex(0);
        form.ApplyFilter(OPFilterAll);
        form.GroupKtoAusz->setVisible(false);
        form.exec();
        RunDbAction([&] { SetOpostenFilter(dm, OPFilterAll, 0, 0, 0, 0, 0, QString()); });
    }
    ReportSourceKind = 0;
    form.TabZahlung()->close();
    if (!wasOpen)
        t->close();
}
