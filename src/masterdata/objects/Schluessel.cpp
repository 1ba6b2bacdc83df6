/*
 * Runs the modal window over the key table TabSchluessel, where an object, a holder or a date can
 * be picked for the current key. ShowSchluesselForm builds the window, then opens the table, and
 * undoes both on the way out. A double click or Alt+W goes through GridSchluesselDblClick, which
 * chooses the picker by the selected column. SelectKeyObjekt and PickKeyDate change the row
 * without posting it, so closeEvent stores what is still pending.
 */
#include "masterdata/objects/Schluessel.h"

#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/RecordPositionLabels.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDate>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// A QPointer turns null by itself when the window is deleted, so nobody has to reset it.
QPointer<TF_Schluessel> F_Schluessel;

namespace
{

MasterDataSpec SchluesselSpec()
{
    MasterDataSpec s
        = MasterDataSpec::Of({"F_Schluessel", "Schlüsselverwaltung", TF_Schluessel::RightFunction, 29000,
            "schlussel.html", "VRPlan03.ini", "Schluessel", "GridSchluessel"});
    s.splashStatus = QStringLiteral("Schlüssel");
    s.source = DataModule1->DsSchluessel; // the key number is typed: no proposal
    return s;
}

bool IsSchluesselEditing(const Table* t)
{
    return t->state() == dsEdit || t->state() == dsInsert;
}

} // namespace

TF_Schluessel::TF_Schluessel(QWidget* parent)
    : MasterDataWindow(SchluesselSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("S_Objekt"), QStringLiteral("Objekt"), 180},
        {QStringLiteral("S_Nr"), QStringLiteral("S-Nr"), 60},
        {QStringLiteral("S_Bezeichnung"), QStringLiteral("Bezeichnung"), 200},
        {QStringLiteral("S_PersNo"), QStringLiteral("Pers-Nr"), 60},
        {QStringLiteral("S_Halter"), QStringLiteral("Mitarbeiter"), 160},
        {QStringLiteral("S_Gegeben"), QStringLiteral("Gegeben am"), 90}});
    QBoxLayout* position = addStackedRecordPosition(lbRecordCount, lbRecordNo);
    sidePanelLayout()->insertLayout(2, position);
    // Carries the object picker's sort field from one pick to the next, starting with O_Nr; its
    // caption is stored with the window's placement below.
    lbSortObj = NewNamed<QLabel>("lbSortObj", QStringLiteral("O_Nr"), this);
    lbSortObj->hide();

    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    auto* g = new QGridLayout(TsGrunddaten);
    g->setContentsMargins(8, 6, 8, 6);
    DBMemoBemerkung = NewNamed<DbMemo>("DBMemoBemerkung");
    DBMemoBemerkung->bind(DataModule1->DsSchluessel, QStringLiteral("S_Bemerkung"));
    auto* memoLabel = new QLabel(QStringLiteral("Mem&o"));
    memoLabel->setBuddy(DBMemoBemerkung);
    g->addWidget(memoLabel, 0, 0, Qt::AlignTop);
    g->addWidget(DBMemoBemerkung, 0, 1);
    addDetailControls(TsGrunddaten);

    // A new key needs the create right; the pattern's frame checks only deletions.
    const auto navigatorCheck = DBNavigator->beforeAction;
    // The earlier handler is kept in the lambda and called after the right check, so its own
    // checks still apply. The throw leaves before that handler runs.
    DBNavigator->beforeAction = [this, navigatorCheck](DbNavigator::Button b) {
        if (b == DbNavigator::Insert && !mayInsert())
            throw EAbort();
        if (navigatorCheck)
            navigatorCheck(b);
    };
    const auto gridKeys = Grid->onKeyDown;
    // key is a reference: 0 marks it as used up, and the return keeps it from the earlier handler.
    // Only a bare Insert is tested for the create right; with a modifier it goes on to gridKeys.
    Grid->onKeyDown = [this, gridKeys](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_Insert && m == Qt::NoModifier && !mayInsert()) {
            key = 0;
            return;
        }
        if (key == Qt::Key_W && (m & Qt::AltModifier)) {
            key = 0;
            GridSchluesselDblClick();
            return;
        }
        if (gridKeys)
            gridKeys(key, m);
    };
    connect(Grid, &DbGrid::dblClick, this, &TF_Schluessel::GridSchluesselDblClick);

    placement().storeProperty(lbSortObj, QStringLiteral("Caption"));
    finishSetup();
    // The hook holds a plain pointer to this window, so the destructor has to take it out again.
    MasterRulesUi().ShowSchluesselRecordPosition = [this] { ShowRecordPosition(); };
}

TF_Schluessel::~TF_Schluessel()
{
    MasterRulesUi().ShowSchluesselRecordPosition.reset();
}

bool TF_Schluessel::mayInsert() const
{
    return CheckCreateRight(RightFunction);
}

void TF_Schluessel::ShowRecordPosition()
{
    ::ShowRecordPosition({lbRecordCount, lbRecordNo}, DataModule1->TabSchluessel);
}

void TF_Schluessel::openAuxTables()
{
    // Keys are listed by their number whenever the window becomes active.
    sortByField(QStringLiteral("S_Nr"));
    ShowRecordPosition();
}

void TF_Schluessel::printList(bool preview, const QString& layoutFile)
{
    PrintSchluessel01Report(preview, layoutFile);
}

// ---- Double-click actions ----

int TF_Schluessel::ObjektNrOfText(const QString& text)
{
    // For "  12 Rathaus" the leading blanks go, the next blank is found at index 2 and "12" gives
    // 12. Digits without a blank are read whole. "12a Haus", a bare name or an empty text fails in
    // toInt and gives 0.
    QString rest = text;
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    const int blank = rest.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int nr = (blank >= 0 ? rest.left(blank) : rest).toInt(&ok);
    return ok ? nr : 0;
}

void TF_Schluessel::GridSchluesselDblClick()
{
    const QString field = Grid->selectedFieldName();
    if (field.compare(QStringLiteral("S_Objekt"), Qt::CaseInsensitive) == 0)
        SelectKeyObjekt();
    else if (field.compare(QStringLiteral("S_PersNo"), Qt::CaseInsensitive) == 0)
        SelectKeyHolder();
    else if (field.compare(QStringLiteral("S_Gegeben"), Qt::CaseInsensitive) == 0)
        PickKeyDate();
}

void TF_Schluessel::SelectKeyObjekt()
{
    Table* t = DataModule1->TabSchluessel;
    if (!t->isActive() || t->isReadOnly())
        return;
    const int start = ObjektNrOfText(RowValue::Str(t, "S_Objekt"));
    QString sortField = lbSortObj->text();
    // An empty result becomes 0 and counts as no choice. The sort field goes back to the label
    // before the result is tested, so it is kept even when no object is chosen.
    const int chosen = SelectObjekt(start, 300, x() + 240, y(), sortField).value_or(0);
    lbSortObj->setText(sortField);
    if (chosen == start || chosen == 0)
        return;
    QString match;
    DataModule1->GetObjektMatch(chosen, match);
    // Number, one blank and match text are joined, for example "12 Rathaus", which is the form
    // ObjektNrOfText reads back.
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetStr(*t, "S_Objekt", QString::number(chosen) + QLatin1Char(' ') + match);
    });
}

void TF_Schluessel::SelectKeyHolder()
{
    Table* t = DataModule1->TabSchluessel;
    if (!t->isActive() || t->isReadOnly())
        return;
    // The pick itself writes S_PersNo. S_Halter holds a copy of the name, so it must follow each
    // new number; it is looked up from the number the row holds after the pick.
    if (!PickPersonalInto(*t, "S_PersNo", 400, x() + 240, y() + 140, false))
        return;
    QString name;
    GetPersonalName(RowValue::Int(t, "S_PersNo"), name);
    RunDbAction([&] { RowValue::SetStr(*t, "S_Halter", name); });
}

void TF_Schluessel::PickKeyDate()
{
    Table* t = DataModule1->TabSchluessel;
    if (!F_Kalender || !t->isActive() || t->isReadOnly())
        return;
    const QDate stored = RowValue::Date(t, "S_Gegeben");
    // Without a valid stored date the calendar opens on today.
    const QDate preset = stored.isValid() ? stored : QDate::currentDate();
    F_Kalender->SetPos(x() + 240, y() + 140);
    F_Kalender->SetDate(DateValueFromDate(preset));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    if (chosen == preset)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetDate(*t, "S_Gegeben", chosen);
    });
}

// Alt+W in the search field acts on the grid's selected column, as it does in the grid; true keeps
// the key from the edit.
bool TF_Schluessel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == EditSearch && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier)) {
            GridSchluesselDblClick();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

// ---- Showing ----

void TF_Schluessel::closeEvent(QCloseEvent* e)
{
    // The table closes with the window: a pending key is stored first; one the rules refuse keeps
    // the window open.
    Table* t = DataModule1->TabSchluessel;
    if (t->isActive() && IsSchluesselEditing(t))
        RunDbAction([t] { t->post(); });
    // The state is asked again because a refused post leaves the row in edit or insert state;
    // that, not the result of RunDbAction, decides whether the window stays.
    if (t->isActive() && IsSchluesselEditing(t)) {
        e->ignore();
        return;
    }
    MasterDataWindow::closeEvent(e);
    emit closed();
}

void ShowSchluesselForm()
{
    // Locals are destroyed in reverse order: freeKeys deletes the window, then closes the table,
    // and only then does the refresh guard end.
    AutoRefreshGuard refreshOff;
    struct FreeKeys {
        ~FreeKeys()
        {
            delete F_Schluessel.data();
            if (DataModule1 && DataModule1->TabSchluessel)
                DataModule1->TabSchluessel->close();
        }
    } freeKeys;
    // freeKeys already exists here, so a failing constructor or a failed open also passes through
    // its cleanup; deleting a null pointer does nothing.
    F_Schluessel = new TF_Schluessel();
    if (!RunDbAction([] { DataModule1->TabSchluessel->open(); }))
        return;
    F_Schluessel->showModal();
}
