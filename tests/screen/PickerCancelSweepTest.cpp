// Every picker a window opens, cancelled, changes nothing. The document editors are opened on a
// document of each kind of line (a service line, an article line, a text line, a new line, an
// article line whose price and text were typed over), the calculation sheet from the quotation on
// each of them, and every window of the menus that stores data: each key of the line commands, a
// double click and Alt+W on every column of the current row and on every field, and the items of
// the menus these open. Each picker shown is cancelled, in turn by Escape, its close button and
// "Abbrechen"; afterwards every stored row (ids included) is as before, and so are the rows the
// windows hold and whether they are in edit.
#include "DocumentEditorKinds.h"
#include "MenuSweep.h"
#include "SweepTyping.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "shell/dialogs/PickerDialog.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <utility>

namespace pickercancel
{

// ---- What is stored and held ----

// Between the values of a row.
constexpr QChar kApart(0x1f);

// Every stored row of every table of the client, field by field.
using Stored = QMap<QString, QStringList>;

Stored StoredRows()
{
    Stored stored;
    const std::shared_ptr<Database> db = Session::instance().database(kTuloDB);
    for (const QString& name : db->tableNames()) {
        if (db->rowCount(name) == 0)
            continue;
        Table t(kTuloDB, name);
        t.setReadOnly(true);
        t.open();
        QStringList& rows = stored[name];
        for (t.first(); !t.eof(); t.next()) {
            QStringList values{QString::number(t.rowId())};
            for (const Field* f : t.fields())
                values << f->fieldName() + u'=' + f->value().toString();
            rows << values.join(kApart);
        }
    }
    return stored;
}

// The values of the row that differ: "field=before -> after".
QString ChangedValues(const QString& before, const QString& after)
{
    const QStringList a = before.split(kApart);
    const QStringList b = after.split(kApart);
    if (a.size() != b.size())
        return a.join(u' ') + QStringLiteral(" -> ") + b.join(u' ');
    QStringList changed;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed << a[i] + QStringLiteral(" -> ") + b[i].section(u'=', 1);
    return (a.value(0) + u' ' + a.value(1) + QStringLiteral(": ") + changed.join(QStringLiteral(", ")));
}

// The tables that differ, each with its first differing row.
QStringList Differences(const Stored& before, const Stored& after)
{
    QStringList found;
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        const QStringList a = before.value(name);
        const QStringList b = after.value(name);
        if (a == b)
            continue;
        QString row;
        for (int i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i)) {
                row = QStringLiteral(" [%1]").arg(ChangedValues(a.value(i), b.value(i)));
                break;
            }
        found << QStringLiteral("%1: %2 rows -> %3%4").arg(name).arg(a.size()).arg(b.size()).arg(row);
    }
    return found;
}

// The rows the windows hold: each table's state and its current row.
using Held = QMap<const Table*, QString>;

QString StateName(TDataSetState state)
{
    return state == dsEdit  ? QStringLiteral("in edit")
        : state == dsInsert ? QStringLiteral("new")
                            : QStringLiteral("browsing");
}

Held HeldRows()
{
    Held held;
    for (DataSource* source : DataSource::all()) {
        const Table* t = source->dataSet();
        if (!t || !t->isActive() || held.contains(t))
            continue;
        QStringList values{t->tableName(), StateName(t->state())};
        if (!t->isEmpty() || t->state() == dsInsert)
            for (const Field* f : t->fields())
                if (f->fieldKind() == fkData)
                    values << f->fieldName() + u'=' + f->value().toString();
        held.insert(t, values.join(kApart));
    }
    return held;
}

QStringList Differences(const Held& before, const Held& after)
{
    QStringList found;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.contains(it.key()) && after.value(it.key()) != it.value())
            found << QStringLiteral("held ") + ChangedValues(it.value(), after.value(it.key()));
    return found;
}

// ---- Cancelling ----

// While armed, cancels each picker shown, in turn by Escape, its close button and "Abbrechen",
// and closes any other window with Escape (by its frame when that leaves it open).
class Canceller
{
public:
    Canceller()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (armed_ && loop_.waiting() && modal && modal->isVisible() && !hosts_.contains(modal))
                handle(modal);
        });
        timer_.start(10);
    }

    bool armed() const { return armed_; }
    void arm() { armed_ = true; }
    // The pickers cancelled since arm.
    QStringList disarm()
    {
        armed_ = false;
        return std::exchange(cancelled_, {});
    }
    // A window the sweep works in: never closed here.
    void host(QWidget* w) { hosts_.insert(w); }
    void leave(QWidget* w) { hosts_.remove(w); }

    void handle(QWidget* modal)
    {
        loop_.clear();
        const QPointer<QWidget> w = modal;
        if (auto* picker = qobject_cast<TPickerDialog*>(modal)) {
            cancelled_ << picker->windowTitle();
            switch (ways_++ % 3) {
            case 0: {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && focus->window() == picker ? focus : picker, Qt::Key_Escape);
                break;
            }
            case 1:
                picker->close();
                break;
            default:
                QTest::mouseClick(picker->btnCancel, Qt::LeftButton);
                break;
            }
        } else if (escaped_.contains(modal)) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else {
            escaped_.insert(modal);
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
        }
        if (w && w->isVisible() && qobject_cast<TPickerDialog*>(w.data()))
            ADD_FAILURE() << "the picker " << w->windowTitle().toStdString() << " stays open";
        loop_.clear();
    }

private:
    QTimer timer_;
    LoopWaiting loop_;
    bool armed_ = false;
    int ways_ = 0;
    QStringList cancelled_;
    QSet<QWidget*> hosts_;
    QSet<QWidget*> escaped_;
};

// Runs `open`; the first window it shows modally is handed to `inside` within its own loop, then
// closed. False when none came.
bool InsideModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
    LoopWaiting loop;
    QTimer timer;
    bool came = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (came || !loop.waiting() || !modal || !modal->isVisible())
            return;
        came = true;
        timer.stop();
        loop.clear();
        const QPointer<QWidget> w = modal;
        inside(modal);
        if (w && w->isVisible())
            w->close();
    });
    timer.start(10);
    open();
    timer.stop();
    return came;
}

// ---- The roads ----

struct Sweep {
    int visits = 0;
    QStringList roads; // road: picker, for each picker cancelled
    QStringList changed; // road: what its cancel changed
    Stored stored;
};

// One road in the window: `act` as the user takes it, then the items of a menu it leaves open,
// each a road of its own. Where a picker was cancelled, nothing stored or held has changed. True
// when it changed something.
bool Road(const QString& name, QWidget* window, const std::function<void()>& act, Canceller& canceller,
    Sweep& sweep, bool openMenus = true)
{
    const QPointer<QWidget> w = window;
    const Held held = HeldRows();
    canceller.arm();
    act();
    RunUntilIdle();
    const QStringList cancelled = canceller.disarm();
    QList<QPointer<QAction>> items;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
            if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
                items << a;
        menu->close();
        RunUntilIdle();
    }
    const Stored stored = StoredRows();
    bool changed = false;
    if (!cancelled.isEmpty()) {
        sweep.visits += int(cancelled.size());
        for (const QString& picker : cancelled)
            sweep.roads << name + QStringLiteral(": ") + picker;
        QStringList found = Differences(sweep.stored, stored);
        if (w)
            found << Differences(held, HeldRows());
        if (!found.isEmpty()) {
            changed = true;
            sweep.changed << name + QStringLiteral(" (") + cancelled.join(QStringLiteral(", "))
                    + QStringLiteral("): ") + found.join(QStringLiteral("; "));
        }
    }
    sweep.stored = stored;
    if (!openMenus || !w)
        return changed;
    for (const QPointer<QAction>& item : items) {
        if (!item || !w)
            continue;
        const QString text = item->text().remove(u'&');
        changed |= Road(
            name + QStringLiteral(" > ") + text, window,
            [&] {
                act();
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu && item && menu->actions().contains(item.data()))
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                else if (menu)
                    menu->close();
            },
            canceller, sweep, false);
    }
    return changed;
}

bool Usable(const QWidget& w)
{
    return w.isVisible() && w.isEnabled();
}

// The roads to the pickers of a window: `keys` in each grid, a double click and Alt+W on every
// visible column of a grid's current row and on every field. `prepare` puts the window back on
// its row before each road. With `taken`, a road already taken is left out; with stopAtChange a
// road that changed something ends the window's roads (true then).
struct WindowRoads {
    QList<int> keys;
    std::function<void()> prepare = [] {};
    QSet<QString>* taken = nullptr;
    bool stopAtChange = false;
};

bool SweepRoads(
    QWidget* window, const QString& name, const WindowRoads& how, Canceller& canceller, Sweep& sweep)
{
    const QPointer<QWidget> w = window;
    // `reach` goes to the control as the user does before the road (a click leaving the grid
    // drops an untouched new line there); what it changes is no part of the road.
    auto road
        = [&](const QString& what, const std::function<void()>& reach, const std::function<void()>& act) {
              const QString full = name + u' ' + what;
              if (!w || !w->isVisible() || (how.taken && how.taken->contains(full)))
                  return false;
              if (how.taken)
                  how.taken->insert(full);
              QApplication::setActiveWindow(window);
              how.prepare();
              // A window the click opens is closed unlooked at.
              canceller.arm();
              reach();
              RunUntilIdle();
              canceller.disarm();
              sweep.stored = StoredRows();
              return Road(full, window, act, canceller, sweep) && how.stopAtChange;
          };
    for (DbGrid* grid : window->findChildren<DbGrid*>()) {
        if (!Usable(*grid) || !grid->dataSource() || !grid->dataSource()->dataSet())
            continue;
        const QPointer<DbGrid> g = grid;
        for (int key : how.keys)
            if (road(
                    grid->objectName() + QStringLiteral(" F%1").arg(key - Qt::Key_F1 + 1),
                    [&] {
                        if (g)
                            g->setFocus(Qt::OtherFocusReason);
                    },
                    [&] {
                        if (g)
                            QTest::keyClick(g, Qt::Key(key));
                    }))
                return true;
        const QHeaderView* header = grid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (header->isSectionHidden(column) || !g)
                continue;
            const QString field = grid->columnFieldName(column);
            auto toCell = [&, column] {
                if (g && g->model()->rowCount() > 0)
                    ClickCell(g, std::max(0, g->currentIndex().row()), column);
            };
            if (road(grid->objectName() + u'/' + field + QStringLiteral(" Doppelklick"), toCell, [&, column] {
                    if (g && g->model()->rowCount() > 0)
                        DoubleClickCell(g, std::max(0, g->currentIndex().row()), column);
                }))
                return true;
            if (road(grid->objectName() + u'/' + field + QStringLiteral(" Alt+W"), toCell, [&] {
                    if (g && g->model()->rowCount() > 0)
                        QTest::keyClick(g, Qt::Key_W, Qt::AltModifier);
                }))
                return true;
        }
    }
    for (DbEdit* edit : window->findChildren<DbEdit*>()) {
        if (!Usable(*edit))
            continue;
        const QPointer<DbEdit> e = edit;
        auto toEdit = [&] {
            if (e)
                QTest::mouseClick(e, Qt::LeftButton);
        };
        if (road(edit->objectName() + QStringLiteral(" Doppelklick"), toEdit, [&] {
                if (e)
                    QTest::mouseDClick(e, Qt::LeftButton);
            }))
            return true;
        if (road(edit->objectName() + QStringLiteral(" Alt+W"), toEdit, [&] {
                if (e)
                    QTest::keyClick(e, Qt::Key_W, Qt::AltModifier);
            }))
            return true;
    }
    return false;
}

// ---- The documents ----

// Puts the row into the table, its fields the table has.
void PutRow(const QString& table, const QVariantMap& fields)
{
    Table t(kTuloDB, table);
    t.open();
    t.append();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (Field* f = t.findField(it.key()))
            f->setValue(it.value());
    t.post();
}

// The rows every picker can open on: an object of the customer with an article of its stock and a
// bought-in service, a supplier, staff, a cost type; the service UNTERHALTSREINIGUNG and the
// article FACHBUCH share their id, so a service line's id names an article and the other way round.
void AddPickerRows()
{
    const QDate today = QDate::currentDate();
    const std::vector<std::pair<const char*, QVariantMap>> rows{
        {"Objekte.DB",
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 1001}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}}},
        {"Taetig.DB",
            {{"T_ID", 9}, {"T_Nr", 90}, {"T_Match", "UNTERHALTSREINIGUNG"}, {"T_BasisPreis", 17.85},
                {"T_BasisEinheit", "Std"}}},
        {"Taetig.DB", {{"T_ID", 11}, {"T_Nr", 91}, {"T_Match", "GLASREINIGUNG"}, {"T_BasisPreis", 30.0}}},
        {"Artikel.DB",
            {{"A_ID", 9}, {"A_ArtNo", "A9"}, {"A_ObjID", 0}, {"A_Bezeich1", "FACHBUCH"}, {"A_Preis1", 26.70},
                {"A_EkPreis", 20.0}, {"A_Mwst", 2}}},
        {"Artikel.DB",
            {{"A_ID", 12}, {"A_ArtNo", "A12"}, {"A_ObjID", 70}, {"A_Bezeich1", "EIMER"}, {"A_Preis1", 5.0},
                {"A_Mwst", 1}}},
        {"FremdLst.db",
            {{"S_ID", 13}, {"S_ObjID", 70}, {"S_Gebucht", 0}, {"S_Kurztext", "FENSTERBAU"}, {"S_Menge", 1.0},
                {"S_EPreis", 40.0}}},
        {"Liefrnt.db", {{"K_ID", 14}, {"K_Nr", 2001}, {"K_Match", "LIEFERANT"}}},
        {"Personal.DB", {{"P_ID", 15}, {"P_Nr", 15}, {"P_Match", "MEIER"}}},
        {"Kostart.DB", {{"A_ID", 16}, {"A_Nr", 916}, {"A_Text", "Reinigung"}}},
        {"Adress.DB", {{"A_ID", 17}, {"A_Nr", 917}, {"A_Match", "ADRESSE"}}},
        {"Schluess.DB", {{"S_ID", 18}, {"S_Objekt", "7 HAUS7"}, {"S_PersNo", 15}, {"S_Halter", "MEIER"}}},
        {"Touren.DB",
            {{"TO_ID", 19}, {"TO_Nr", 19}, {"TO_Beschreibung", "Tour"}, {"TO_Person", 15},
                {"TO_NextDate", today}}},
    };
    for (const auto& [table, fields] : rows)
        PutRow(QString::fromLatin1(table), fields);
}

// A kind of line, as stored (fields the document's table lacks left aside).
struct LineKind {
    const char* name;
    QVariantMap fields; // none: the document has no line and one is started in the grid
};

const std::vector<LineKind>& LineKinds()
{
    static const std::vector<LineKind> kinds = {
        {"Leistungszeile",
            {{"S_PosTyp", 1}, {"S_MatID", 9}, {"S_Origin", 8}, {"S_SrcNr", "90"},
                {"S_Kurztext", "UNTERHALTSREINIGUNG"}, {"S_EPreis", 17.85}, {"S_MwstKz", 1}, {"S_Mwst", 19.0},
                {"S_Netto", 17.85}}},
        {"Artikelzeile",
            {{"S_PosTyp", 0}, {"S_MatID", 9}, {"S_Origin", 3}, {"S_SrcNr", "A9"}, {"S_ArtNo", "A9"},
                {"S_Kurztext", "FACHBUCH"}, {"S_EPreis", 26.70}, {"S_MwstKz", 2}, {"S_Mwst", 7.0},
                {"S_Netto", 26.70}}},
        {"überschriebene Artikelzeile",
            {{"S_PosTyp", 0}, {"S_MatID", 9}, {"S_Origin", 3}, {"S_SrcNr", "A9"}, {"S_ArtNo", "A9"},
                {"S_Kurztext", "Eigenes Buch"}, {"S_EPreis", 99.99}, {"S_MwstKz", 2}, {"S_Mwst", 7.0},
                {"S_Netto", 99.99}}},
        {"Textzeile", {{"S_PosArt", 3}, {"S_PosTyp", 4}, {"S_Kurztext", "Nur ein Text"}}},
        {"neue Zeile", {}},
    };
    return kinds;
}

using EditorKind = DocumentEditorKind;

const std::vector<EditorKind>& EditorKinds()
{
    static const std::vector<EditorKind> kinds = [] {
        std::vector<EditorKind> all = SalesEditorKinds();
        all.push_back({"Eingangsrechnung", "ERkopf.DB", "ERsatz.db",
            [](const QString& nr, int) { EditER(nr); }, {{"R_KundenNr", 2001}}});
        return all;
    }();
    return kinds;
}

void DeleteRows(const QString& table, const QString& field, int value)
{
    Table t(kTuloDB, table);
    t.open();
    while (t.locate(field, value))
        t.deleteRecord();
}

// The document of that id, stored anew with its one line of the kind.
void StoreDocument(const EditorKind& editor, const LineKind& line, int id)
{
    DeleteRows(QString::fromLatin1(editor.lines), QStringLiteral("S_Ref"), id);
    DeleteRows(QString::fromLatin1(editor.header), QStringLiteral("R_ID"), id);
    QVariantMap header{{"R_ID", id}, {"R_Nr", QStringLiteral("SW%1").arg(id)}, {"R_KundenNr", 1001},
        {"R_ObjektNr", 7}, {"R_Creator", 1}, {"R_DatumDruck", QDate::currentDate()},
        {"R_DatumErstell", QDate::currentDate()}, {"R_DatumEingang", QDate::currentDate()},
        {"R_Beschreibung", "Eigenes"}, {"R_Selected", false}, {"R_Drucke", 0}};
    header.insert(editor.headerFields);
    PutRow(QString::fromLatin1(editor.header), header);
    if (line.fields.isEmpty())
        return;
    QVariantMap fields{{"S_ID", id * 10}, {"S_Ref", id}, {"S_PosNr", 1000000}, {"S_PosArt", 0},
        {"S_PosTyp", 4}, {"S_Menge", 1.0}, {"S_ObjID", 70}};
    fields.insert(line.fields);
    PutRow(QString::fromLatin1(editor.lines), fields);
}

// The editor's line grid on its one line, or on a line started in the empty grid.
void OnTheLine(DocumentEditorWindow& ed, bool newLine)
{
    Table* l = ed.lines();
    if (!newLine) {
        if (l->state() == dsBrowse && !l->isEmpty())
            l->first();
        return;
    }
    if (l->state() != dsInsert && l->isEmpty())
        QTest::mouseClick(ed.Grid->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
}

// The keys of the line commands.
const QList<int> kLineKeys{
    Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};

// The editor on a document of each kind of line; a road that changed something starts the rest of
// its roads on the document stored anew. The quotation opens its calculation sheet too.
void SweepEditor(const EditorKind& editor, int firstId, Canceller& canceller, Sweep& sweep)
{
    int id = firstId;
    for (const LineKind& line : LineKinds()) {
        const bool newLine = line.fields.isEmpty();
        const QString name = QString::fromUtf8(editor.name) + u'/' + QString::fromUtf8(line.name);
        // Each pass ends at a road that changed the document; the next takes the roads after it
        // on the document stored anew.
        QSet<QString> taken;
        bool again = true;
        while (again) {
            ++id;
            StoreDocument(editor, line, id);
            sweep.stored = StoredRows();
            again = false;
            const bool opened = InsideModal([&] { editor.open(QStringLiteral("SW%1").arg(id), id); },
                [&](QWidget* modal) {
                    auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
                    EXPECT_NE(ed, nullptr) << name.toStdString() << ": " << modal->objectName().toStdString();
                    if (!ed)
                        return;
                    canceller.host(ed);
                    const WindowRoads how{kLineKeys, [&] { OnTheLine(*ed, newLine); }, &taken, true};
                    again = SweepRoads(ed, name, how, canceller, sweep);
                    const QString calcRoad = name + QStringLiteral("/Kalkulation");
                    if (!again && qobject_cast<TF_AngEdit*>(ed)) {
                        OnTheLine(*ed, newLine);
                        InsideModal([&] { QTest::keyClick(ed->Grid, Qt::Key_F7); },
                            [&](QWidget* calc) {
                                canceller.host(calc);
                                const WindowRoads calcHow{{Qt::Key_F3, Qt::Key_F4}, [] {}, &taken, true};
                                again = SweepRoads(calc, calcRoad, calcHow, canceller, sweep);
                                canceller.leave(calc);
                            });
                    }
                    canceller.leave(ed);
                    RunDbAction([ed] {
                        if (ed->lines()->state() != dsBrowse)
                            ed->lines()->cancel();
                    });
                });
            EXPECT_TRUE(opened) << name.toStdString();
            again = again && opened;
        }
    }
}

// A window of the menus on each page of its page controls.
void SweepWindowPages(QWidget* window, const QString& name, Canceller& canceller, Sweep& sweep)
{
    QSet<QString> taken;
    const WindowRoads how{{Qt::Key_F3, Qt::Key_F4}, [] {}, &taken};
    SweepRoads(window, name, how, canceller, sweep);
    const QPointer<QWidget> w = window;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int page = 0; w && page < tabs->count(); ++page) {
            if (!tabs->isVisible() || !tabs->isTabEnabled(page) || page == tabs->currentIndex())
                continue;
            tabs->setCurrentIndex(page);
            RunUntilIdle();
            if (w)
                SweepRoads(window, name, how, canceller, sweep);
        }
}

} // namespace pickercancel

using PickerCancelSweep = FreshProgramFolder;

TEST_F(PickerCancelSweep, ACancelledPickerChangesNothingInAnyWindowOnAnyKindOfLine)
{
    using namespace pickercancel;
    ScopedMessageScript boxes;
    Canceller canceller;
    Sweep sweep;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        AddPickerRows();
        int id = 500;
        for (const EditorKind& editor : EditorKinds()) {
            SCOPED_TRACE(editor.name);
            SweepEditor(editor, id, canceller, sweep);
            id += 100;
        }
        for (const QString& item : DataStoringItems()) {
            SCOPED_TRACE(item.toStdString());
            QAction* action = MainMenuItem(item);
            EXPECT_NE(action, nullptr);
            if (!action)
                continue;
            sweep.stored = StoredRows();
            SweepItemWindows(action, [&](QWidget* w) {
                if (canceller.armed()) {
                    canceller.handle(w);
                    return;
                }
                canceller.host(w);
                SweepWindowPages(w, item + u'/' + w->objectName(), canceller, sweep);
                canceller.leave(w);
                DropAllEdits();
            });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << sweep.visits << " pickers cancelled on " << sweep.roads.size() << " roads:\n"
              << sweep.roads.join(u'\n').toStdString() << std::endl;
    EXPECT_TRUE(sweep.changed.isEmpty()) << sweep.changed.size() << " cancels changed data:\n"
                                         << sweep.changed.join(u'\n').toStdString();
    EXPECT_GE(sweep.visits, 100);
}
