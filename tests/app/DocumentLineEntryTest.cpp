// A new document is written from its first line on: entering its empty line grid by a click, by
// Tab or by Ctrl+PgDn starts that line in every document editor. The take-over menu opens on its
// default item, which one Enter takes.
#include "ProgramWindowsFixture.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace
{

// Opens new documents in their editors and drives them by mouse and keys, then checks the line
// grid, its table and the message boxes. The two tests share the fixture's windows and the editor
// calls; the first runs the cross product of kEditors and its three roads, the second follows the
// take-over menu as far as the picker it opens. The line tables are read back after a round to see
// that nothing was written.
class DocumentLineEntry : public ProgramWindows
{
protected:
    // Lines of every kind stored beside the one each document of the fixture has.
    static int storedLines()
    {
        // The sum is 0 while the seven tables hold one line apiece, as the fixture leaves them.
        // One line too many in "AngSatz.DB" makes that table count 2 - 1 = 1. A fixture that
        // stored a second line in one of these tables would need this count changed too.
        int extra = 0;
        for (const char* t : {"AngSatz.DB", "AuftSatz.DB", "LSsatz.DB", "RechSatz.DB", "GsSatz.DB",
                 "RgvSatz.DB", "ERSatz.DB"}) {
            // A Table of its own reads what is stored, whatever row an editor's table still has in
            // insert.
            Table all(QStringLiteral("TuloDB"), QString::fromLatin1(t));
            all.open();
            extra += all.recordCount() - 1;
        }
        return extra;
    }
};

// One kind of document to run the first test on. openNew is the call handed to Modal, and name
// goes into the trace of a failure.
struct EditorKind {
    const char* name;
    std::function<void()> openNew;
    bool needsObject; // the template refuses its grid until an object is chosen
};

// An empty number, or 0 for the template, asks for a new document. An editor added here is run
// through the three roads without further code, but its line table has to be added to
// storedLines() by hand.
const EditorKind kEditors[] = {
    {"quotation", [] { EditAngebot(QString()); }, false},
    {"order", [] { EditAuftrag(QString()); }, false},
    {"delivery note", [] { EditLieferschein(QString(), 0, false, 0, 0); }, false},
    {"invoice", [] { EditRechnung(QString()); }, false},
    {"credit note", [] { EditGutschrift(QString()); }, false},
    {"recurring-invoice template", [] { EditRgv(0); }, true},
    {"incoming invoice", [] { EditER(QString()); }, false},
};

// The control before the grid in the Tab order.
QWidget* BeforeInTabOrder(QWidget* grid)
{
    // The focus chain is a ring that also runs through the grid's own children, so those are
    // passed over, as are hidden, disabled and click-only widgets. When nothing else qualifies the
    // walk comes round to the grid and returns it; the caller's check that the grid lacks the
    // keyboard then fails.
    QWidget* w = grid->previousInFocusChain();
    while (w != grid
        && !((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !grid->isAncestorOf(w)))
        w = w->previousInFocusChain();
    return w;
}

// A header field of the editor's own that takes the keyboard.
DbEdit* HeaderField(DocumentEditorWindow* ed)
{
    // Takes the first field that can be focused, in the order findChildren gives. The panel may
    // hold fields that are hidden or disabled for a kind of document, and a key sent there would
    // test nothing.
    for (DbEdit* e : ed->HeaderPanel->findChildren<DbEdit*>())
        if (e->isVisible() && e->isEnabled() && e->focusPolicy() != Qt::NoFocus)
            return e;
    return nullptr;
}

// The keyboard may sit in a child of the grid, such as an open cell editor, and that counts as
// being in the grid. With no focus widget at all the answer is false.
bool GridHasKeyboard(const DbGrid* grid)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
}

} // namespace

TEST_F(DocumentLineEntry, EnteringTheEmptyLineGridStartsTheFirstLineInEveryEditor)
{
    // Catches the message boxes of the rounds, so that they can be counted instead of waiting for
    // an answer.
    ScopedMessageScript boxes;
    // A way into the grid. An ASSERT inside enter leaves just that lambda, so the checks after the
    // call still run.
    struct Road {
        const char* name;
        std::function<void(DocumentEditorWindow*)> enter;
    };
    const Road roads[] = {
        {"click",
            [](DocumentEditorWindow* ed) {
                // Mouse events of a scroll area go to its viewport, and the point is in the
                // viewport's coordinates. The grid has no row yet, so this lands on empty ground.
                QTest::mouseClick(ed->Grid->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
            }},
        {"Tab",
            [](DocumentEditorWindow* ed) {
                // The focus is put one stop before the grid, so that a single Tab has to lead into
                // it.
                BeforeInTabOrder(ed->Grid)->setFocus();
                QApplication::processEvents();
                ASSERT_FALSE(GridHasKeyboard(ed->Grid));
                PressFocused(Qt::Key_Tab);
            }},
        {"Ctrl+PgDn",
            [](DocumentEditorWindow* ed) {
                DbEdit* field = HeaderField(ed);
                ASSERT_NE(field, nullptr);
                field->setFocus();
                PressFocused(Qt::Key_PageDown, Qt::ControlModifier);
            }},
    };
    // Seven kinds by three roads make 21 rounds, each on a freshly opened document.
    for (const EditorKind& kind : kEditors) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(kind.name) + ", " + road.name);
            // An ASSERT in the body below returns from the lambda alone. The flag is set on its
            // last line, so a body cut short, or one that did not run, shows up after the call.
            bool checked = false;
            Modal(kind.openNew)([&](QWidget* window) {
                auto* ed = qobject_cast<DocumentEditorWindow*>(window);
                ASSERT_NE(ed, nullptr);
                // Qt gives the keyboard focus to a widget of the active window, so without this
                // the focus checks below would have nothing to look at.
                QApplication::setActiveWindow(ed);
                QApplication::processEvents();
                Table* lines = ed->lines();
                ASSERT_TRUE(lines->isEmpty());
                // The object goes into the header before the grid is entered, since the template
                // turns the entry away without one. The field can be set between edit() and
                // post().
                if (kind.needsObject) {
                    Table* h = ed->header();
                    h->edit();
                    RowValue::SetInt(*h, "R_ObjektNr", 7);
                    h->post();
                }
                ASSERT_FALSE(GridHasKeyboard(ed->Grid)) << "a new document starts in its header";
                road.enter(ed);
                QApplication::processEvents();
                EXPECT_TRUE(GridHasKeyboard(ed->Grid));
                EXPECT_EQ(lines->state(), dsInsert) << "the first line is started";
                // The model counts the row in insert, though nothing is stored: 0 rows before the
                // entry, 1 now.
                EXPECT_EQ(ed->Grid->model()->rowCount(), 1);
                // Back to the header without a key typed: the line was none.
                PressFocused(Qt::Key_PageUp, Qt::ControlModifier);
                EXPECT_FALSE(GridHasKeyboard(ed->Grid));
                EXPECT_EQ(lines->state(), dsBrowse);
                EXPECT_TRUE(lines->isEmpty());
                // The second entry shows that dropping the untouched line did not use up the start
                // of a first line. It also leaves a line in insert when the body ends, which the
                // count of stored lines then covers.
                road.enter(ed);
                QApplication::processEvents();
                EXPECT_EQ(lines->state(), dsInsert) << "entered again, the first line is started again";
                checked = true;
            });
            EXPECT_TRUE(checked);
            EXPECT_EQ(storedLines(), 0) << "a line nobody typed into is not kept";
            EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
            // Emptied for the next round, so that one box fails one round and not those after it.
            boxes->clear();
        }
    }
}

TEST_F(DocumentLineEntry, TheTakeOverMenuTakesItsDefaultItemByOneEnter)
{
    ScopedMessageScript boxes;
    // The kinds whose take-over menu is tried here.
    const struct {
        const char* name;
        std::function<void()> openNew;
    } kinds[] = {{"quotation", [] { EditAngebot(QString()); }}, {"order", [] { EditAuftrag(QString()); }},
        {"recurring-invoice template", [] { EditRgv(0); }}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Modal(kind.openNew)([](QWidget* window) {
            auto* ed = qobject_cast<DocumentEditorWindow*>(window);
            ASSERT_NE(ed, nullptr);
            QApplication::setActiveWindow(ed);
            QApplication::processEvents();
            // Without a default item the later comparison with the active one could hold as null
            // against null.
            ASSERT_NE(ed->VorlageMenu->defaultAction(), nullptr);
            // The picker the default item opens is noted and closed.
            QString picked;
            // The timer also ticks in the event loop of a modal picker, so it can close the picker
            // while the key press that opened it has not yet returned. It is declared after picked
            // and destroyed before it, so no tick can write to a dead string.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&picked, ed] {
                QWidget* modal = QApplication::activeModalWidget();
                // The editor may be the active modal window itself and must stay open. Once a
                // title is noted, no further dialog is closed.
                if (modal && modal != ed && picked.isEmpty()) {
                    picked = modal->windowTitle();
                    modal->close();
                }
            });
            watch.start(5);
            PressFocused(Qt::Key_F6);
            // The menu has to be up when the F6 press returns, because Enter is sent straight to
            // it.
            ASSERT_TRUE(ed->VorlageMenu->isVisible());
            EXPECT_EQ(ed->VorlageMenu->activeAction(), ed->VorlageMenu->defaultAction());
            QTest::keyClick(ed->VorlageMenu, Qt::Key_Return);
            // Returns as soon as a title is noted; the two minutes are the limit for a slow
            // machine.
            EXPECT_TRUE(QTest::qWaitFor([&picked] { return !picked.isEmpty(); }, 120000));
            EXPECT_FALSE(ed->VorlageMenu->isVisible());
        });
    }
}
