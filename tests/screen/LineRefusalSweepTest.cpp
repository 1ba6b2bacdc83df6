// The document editors whose lines take their long text through the "Kurztext" column: "N" typed
// there while another workstation (a program of its own) holds the line in edit brings the lock
// box once; no text editor opens behind it, the line is not in edit, and the worker goes on: the
// editor closes by Esc without another box, and once the other workstation has let the line go
// the same key opens the text editor with the N. The same key at a lost session brings one box and
// leaves no window of the editor. Down on the last line and F10 store no line there, nor in the
// quotation's calculation sheet.
#include "DocumentEditorKinds.h"
#include "MenuSweep.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/templates/RgvEdit.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/DroppedSessions.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalDriver.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/RowHolderPeer.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <set>

namespace linerefusal
{

using EditorKind = DocumentEditorKind;

const std::vector<EditorKind>& EditorKinds()
{
    static const std::vector<EditorKind> kinds = SalesEditorKinds();
    return kinds;
}

// Puts the row into the table, its fields the table has.
void PutRow(const char* table, const QVariantMap& fields)
{
    Table t(kTuloDB, QString::fromLatin1(table));
    t.open();
    t.append();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (Field* f = t.findField(it.key()))
            f->setValue(it.value());
    t.post();
}

// A document of the kind with one service line of that id times ten; its number.
QString StoreDocument(const EditorKind& kind, int id)
{
    const QString nr = QStringLiteral("LR%1").arg(id);
    PutRow(kind.header,
        {{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", 1001}, {"R_ObjektNr", 7}, {"R_Creator", 1},
            {"R_DatumDruck", QDate::currentDate()}, {"R_DatumErstell", QDate::currentDate()},
            {"R_Selected", false}, {"R_Drucke", 0}});
    PutRow(kind.lines,
        {{"S_ID", id * 10}, {"S_Ref", id}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 1},
            {"S_Menge", 1.0}, {"S_ObjID", 70}, {"S_Kurztext", "GLASREINIGUNG"}, {"S_EPreis", 30.0},
            {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 30.0}});
    return nr;
}

// The stored lines of the document, each its short text and its long text.
QStringList StoredLines(const EditorKind& kind, int id)
{
    Table t(kTuloDB, QString::fromLatin1(kind.lines));
    t.open();
    QStringList lines;
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName(QStringLiteral("S_Ref"))->asInteger() == id)
            lines << t.fieldByName(QStringLiteral("S_Kurztext"))->asString() + u'|'
                    + t.fieldByName(QStringLiteral("S_Text"))->asString();
    return lines;
}

// Counts the text editors shown; while `close` is set, one that is open is closed by its green
// check, as the worker who typed into it does.
class TextEditorWatch : public QObject
{
public:
    TextEditorWatch()
    {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (close && modal && modal->isVisible() && modal->objectName() == QLatin1String("F_DbRtf"))
                if (auto* check = modal->findChild<QToolButton*>(QStringLiteral("btnClose")))
                    check->click();
        });
        timer_.start(10);
    }
    ~TextEditorWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    bool close = true;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->objectName() == QLatin1String("F_DbRtf"))
            ++shown;
        return false;
    }

private:
    QTimer timer_;
};

// Runs `work` in the editor's own loop once it waits for input.
ModalScript::Step InEditor(const std::function<void(DocumentEditorWindow*)>& work)
{
    return [work](QWidget* modal) {
        auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
        EXPECT_NE(ed, nullptr) << modal->objectName().toStdString();
        if (ed)
            QMetaObject::invokeMethod(
                ed, [ed, work] { work(ed); }, Qt::QueuedConnection);
    };
}

// The keys as the window system hands them to the active window, once the program has taken them.
void Press(QWidget* window, int key, const QString& text = {})
{
    QueueWindowKey(window->windowHandle(), key, text);
    EXPECT_TRUE(QTest::qWaitFor([] { return !WindowSystemInputQueued(); }, kLoopHangMs) && RunUntilIdle())
        << "the program hangs";
}

// A click on the cell of the field in the grid's first row.
void ClickColumn(DbGrid* grid, const QString& field)
{
    QApplication::setActiveWindow(grid->window());
    ClickCell(grid, 0, grid->columnIndexOfField(field));
    RunUntilIdle();
}

bool ClosedByEscape(QWidget* window)
{
    const QPointer<QWidget> w = window;
    Press(window, Qt::Key_Escape);
    return QTest::qWaitFor([w] { return !w || !w->isVisible(); }, kLoopHangMs);
}

// The program started anew after the loss: a session of its own again.
void StartAnew()
{
    SessionRegistry::instance().stop();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
}

// Starts the program and hands each kind of editor, with a document of its own stored (ids after
// `lastId`), to `road`; the kinds swept.
QStringList SweepKinds(ScopedMessageScript& boxes, int lastId,
    const std::function<void(const EditorKind& kind, int id, const QString& nr)>& road)
{
    QStringList swept;
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        // What the start asked is no part of the roads.
        boxes->clear();
        int id = lastId;
        for (const EditorKind& kind : EditorKinds()) {
            SCOPED_TRACE(kind.name);
            ++id;
            road(kind, id, StoreDocument(kind, id));
            swept << QString::fromUtf8(kind.name);
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    std::cout << "swept: " << swept.join(QStringLiteral(", ")).toStdString() << std::endl;
    return swept;
}

} // namespace linerefusal

TEST(LineRefusalSweepPeer, Serve)
{
    if (!RowHolderPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of LineRefusalSweep";
    ServeRowHolder();
}

using LineRefusalSweep = FreshProgramFolder;

TEST_F(LineRefusalSweep, ALineTextRefusedForALineAnotherWorkstationHoldsIsToldOnceAndOpensNothing)
{
    if (RowHolderPeer::isPeer())
        GTEST_SKIP();
    using namespace linerefusal;
    ScopedMessageScript boxes;
    std::optional<RowHolderPeer> peer;
    const QStringList swept = SweepKinds(boxes, 700, [&](const EditorKind& kind, int id, const QString& nr) {
        if (!peer) {
            peer.emplace(NetdirPath, MandantDataPath, QStringLiteral("LineRefusalSweepPeer.Serve"));
            EXPECT_EQ(peer->answer(), "READY");
        }
        const QStringList before = StoredLines(kind, id);
        TextEditorWatch editors;
        bool closed = false;
        ModalScript script{InEditor([&](DocumentEditorWindow* ed) {
            ClickColumn(ed->Grid, QStringLiteral("S_Kurztext"));
            // The other workstation holds the line from now on.
            EXPECT_EQ(peer->ask(QStringLiteral("edit %1 S_ID %2").arg(kind.lines).arg(id * 10)), "OK");
            boxes->clear();
            Press(ed, Qt::Key_N, QStringLiteral("N"));
            EXPECT_EQ(boxes->texts().join(u'|'), QStringLiteral("Datensatz ist gesperrt von Bernd."));
            EXPECT_EQ(editors.shown, 0);
            EXPECT_EQ(ed->lines()->state(), dsBrowse);
            EXPECT_EQ(ed->Grid->selectedFieldName().toStdString(), "S_Kurztext");
            EXPECT_EQ(StoredLines(kind, id), before);

            // Let go, the same key opens the text editor with the N, which its check stores.
            EXPECT_EQ(peer->ask(QStringLiteral("cancel")), "OK");
            boxes->clear();
            ClickColumn(ed->Grid, QStringLiteral("S_Kurztext"));
            Press(ed, Qt::Key_N, QStringLiteral("N"));
            EXPECT_EQ(editors.shown, 1);
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
            EXPECT_NE(StoredLines(kind, id).join(u','), before.join(u','));
            closed = ClosedByEscape(ed);
        })};
        kind.open(nr, id);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    });
    EXPECT_EQ(swept.size(), int(EditorKinds().size()));
}

TEST_F(LineRefusalSweep, ALineTextTypedAtALostSessionIsToldOnceAndLeavesNoWindowOfTheEditor)
{
    using namespace linerefusal;
    ScopedMessageScript boxes;
    const QStringList swept = SweepKinds(boxes, 800, [&](const EditorKind& kind, int id, const QString& nr) {
        const QStringList before = StoredLines(kind, id);
        const std::set<QWidget*> windows = ShownWindows();
        TextEditorWatch editors;
        QPointer<QWidget> editor;
        ModalScript script{InEditor([&](DocumentEditorWindow* ed) {
            editor = ed;
            ClickColumn(ed->Grid, QStringLiteral("S_Kurztext"));
            boxes->clear();
            DropAllSessions(NetdirPath);
            Press(ed, Qt::Key_N, QStringLiteral("N"));
            // A window left open would keep the test waiting in its loop.
            if (!QTest::qWaitFor([&editor] { return !editor || !editor->isVisible(); }, kLoopHangMs))
                editor->close();
        })};
        kind.open(nr, id);
        RunUntilIdle();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes->texts().value(0).contains(QStringLiteral("neu starten")))
            << boxes->texts().join(u'|').toStdString();
        EXPECT_EQ(editors.shown, 0);
        EXPECT_TRUE(!editor || !editor->isVisible());
        EXPECT_EQ(ShownWindows(), windows);
        StartAnew();
        EXPECT_EQ(StoredLines(kind, id), before);
    });
    EXPECT_EQ(swept.size(), int(EditorKinds().size()));
}

TEST_F(LineRefusalSweep, DownOnTheLastLineAndF10StoreNoLineInAnyLineGrid)
{
    using namespace linerefusal;
    ScopedMessageScript boxes;
    QStringList grids;
    // Down appends a line to the grid's one line, F10 leaves it: the document keeps its one line.
    const auto downAndF10 = [&](DbGrid* grid, const QString& name, const std::function<int()>& stored) {
        ClickColumn(grid, QStringLiteral("S_Menge"));
        Press(grid->window(), Qt::Key_Down);
        EXPECT_EQ(grid->dataSource()->dataSet()->state(), dsInsert) << name.toStdString();
        Press(grid->window(), Qt::Key_F10);
        EXPECT_EQ(grid->dataSource()->dataSet()->state(), dsBrowse) << name.toStdString();
        EXPECT_EQ(stored(), 1) << name.toStdString();
        grids << name;
    };
    SweepKinds(boxes, 900, [&](const EditorKind& kind, int id, const QString& nr) {
        const auto stored = [&kind, id] { return int(StoredLines(kind, id).size()); };
        bool closed = false;
        ModalScript script{InEditor([&](DocumentEditorWindow* ed) {
            downAndF10(ed->Grid, QString::fromUtf8(kind.name), stored);
            // The quotation's calculation sheet, on the same line.
            if (qobject_cast<TF_AngEdit*>(ed)) {
                ModalDriver sheet;
                sheet.when([](QWidget* w) { return w->objectName() == QLatin1String("F_Calc"); },
                    [&](QWidget* calc) {
                        if (auto* grid = calc->findChild<DbGrid*>(QStringLiteral("GridCalc")))
                            downAndF10(grid, QStringLiteral("Kalkulationsblatt"), stored);
                        calc->close();
                    });
                Press(ed, Qt::Key_F7);
            }
            closed = ClosedByEscape(ed);
        })};
        kind.open(nr, id);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(closed);
        EXPECT_EQ(stored(), 1);
    });
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(grids.size(), int(EditorKinds().size()) + 1) << grids.join(u',').toStdString();
}
