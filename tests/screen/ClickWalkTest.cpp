// A walk through every window of the main menu and of the census in a fresh client (no postcode
// table, few rows): every data field and every grid column is double-clicked and right-clicked as a
// user does. No error may escape a handler (it would end the program), and a gesture tells an
// error once; what a gesture opens is closed again unchanged.
#include "Census.h"
#include "MenuSweep.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DbText.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "shell/texts/RichTextEditorDialog.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <set>

namespace
{

using ClickWalk = FreshProgramFolder;

// Closes what a gesture opened in the window: a pop-up menu, a modal dialog, a box's window.
class OpenedCloser
{
public:
    explicit OpenedCloser(QWidget& window)
        : window_(&window)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    QStringList opened() const { return opened_; }

private:
    void tick()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window_ || !modal->isVisible() || !loop_.waiting())
            return;
        loop_.clear();
        opened_ << modal->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QPointer<QWidget> window_;
    QStringList opened_;
    LoopWaiting loop_;
    QTimer timer_;
};

// What a gesture began in the window's tables is taken back, as Esc in the control does, so that
// the window closes afterwards as it opened.
void CancelEdits(QWidget& window)
{
    std::set<Table*> tables;
    for (DbGrid* grid : window.findChildren<DbGrid*>())
        if (grid->dataSource() && grid->dataSource()->dataSet())
            tables.insert(grid->dataSource()->dataSet());
    for (DbEdit* edit : window.findChildren<DbEdit*>())
        if (edit->dataSource() && edit->dataSource()->dataSet())
            tables.insert(edit->dataSource()->dataSet());
    for (Table* t : tables)
        if (t->state() == dsEdit || t->state() == dsInsert)
            t->cancel();
}

// One gesture on the window's control; what escapes it is a fault, and so is more than one box.
void Gesture(QWidget& window, const QString& where, ScriptedMessageBackend& boxes, QStringList& faults,
    const std::function<void()>& gesture)
{
    const std::set<QWidget*> before = ShownWindows();
    const int shown = boxes.count();
    {
        OpenedCloser closer(window);
        try {
            gesture();
            RunUntilIdle();
            CancelEdits(window);
        } catch (const std::exception& e) {
            faults << where + QStringLiteral(": escaped \"%1\"").arg(QString::fromLocal8Bit(e.what()));
        }
    }
    // The questions a gesture asks are its own; an error is told once.
    QStringList errors;
    for (std::size_t i = std::size_t(shown); i < boxes.requests().size(); ++i)
        if (boxes.requests()[i].kind == MessageKind::Error)
            errors << boxes.requests()[i].text;
    if (errors.size() > 1)
        faults << where + QStringLiteral(": errors ") + errors.join(QStringLiteral(" | "));
    // A window the gesture opened beside the walked one goes again; what its closing hands on (a
    // click kept for the control under a text editor's bar) is closed as the gesture's own.
    OpenedCloser closer(window);
    for (QWidget* w : ShownWindows())
        if (!before.count(w))
            w->close();
    RunUntilIdle();
    CancelEdits(window);
}

// The grid's cell in this column: the first row, or where the first row would stand.
QPoint ColumnPoint(DbGrid& grid, int column)
{
    if (grid.model()->rowCount() > 0)
        return CellCentre(&grid, 0, column);
    QHeaderView* header = grid.horizontalHeader();
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 8};
}

// Double and right clicks on every shown data field and grid column of the window, page by page.
QStringList WalkControls(QWidget& window, ScriptedMessageBackend& boxes)
{
    QStringList faults;
    QSet<QString> done;
    const QPointer<QWidget> alive = &window;
    auto walkShown = [&] {
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!alive || !control->isVisible() || !control->isEnabled())
                continue;
            const QString name = control->objectName();
            if (auto* grid = qobject_cast<DbGrid*>(control)) {
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    const QString where
                        = name + QLatin1Char('.') + grid->model()->headerData(c, Qt::Horizontal).toString();
                    if (grid->isColumnHidden(c) || done.contains(where))
                        continue;
                    done.insert(where);
                    const QPointer<DbGrid> g = grid;
                    Gesture(window, where, boxes, faults,
                        [&] { DoubleClickAt(g->viewport(), ColumnPoint(*g, c)); });
                    if (g && g->isVisible())
                        Gesture(window, where + QStringLiteral(" (right)"), boxes, faults, [&] {
                            QTest::mouseClick(g->viewport(), Qt::RightButton, {}, ColumnPoint(*g, c));
                        });
                    if (!g || !alive)
                        return;
                }
            } else if (qobject_cast<DbEdit*>(control) || qobject_cast<DbMemo*>(control)
                || qobject_cast<DbRichEdit*>(control) || qobject_cast<DbText*>(control)) {
                if (name.isEmpty() || done.contains(name))
                    continue;
                done.insert(name);
                QWidget* target = control;
                if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
                    target = area->viewport();
                const QPointer<QWidget> t = target;
                Gesture(window, name, boxes, faults, [&] { DoubleClickAt(t, t->rect().center()); });
                if (t && t->isVisible())
                    Gesture(window, name + QStringLiteral(" (right)"), boxes, faults,
                        [&] { QTest::mouseClick(t, Qt::RightButton, {}, t->rect().center()); });
                if (!alive)
                    return;
            }
        }
    };
    walkShown();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const QPointer<QTabWidget> pages = tabs;
        for (int i = 0; alive && pages && i < pages->count(); ++i) {
            if (!pages->isTabEnabled(i) || !pages->isVisible())
                continue;
            pages->setCurrentIndex(i);
            RunUntilIdle();
            walkShown();
        }
    }
    return faults;
}

} // namespace

TEST_F(ClickWalk, NoDoubleOrRightClickInAWindowOfTheMainMenuLetsAnErrorEscape)
{
    ScopedMessageScript boxes;
    QStringList faults;
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        // A saved address: its grid's postcode and town columns have a cell to click.
        AddRows({{"Adress.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_Match", "MUSTER"}, {"A_Ort", "Kassel"}}}});
        for (QAction* item : SweptMenuItems()) {
            boxes->clear();
            if (AnsweredYes(*item))
                boxes->enqueue(MessageAnswer::Yes);
            OpenAndCheck(item, [&](QWidget& window) {
                for (const QString& fault : WalkControls(window, boxes.backend()))
                    faults << item->objectName() + QLatin1Char('/') + window.objectName()
                            + QStringLiteral(": ") + fault;
                return QStringList();
            });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The same in the windows of the census: the editors, dialogs and pickers the menu's windows open.
TEST_F(ClickWalk, NoDoubleOrRightClickInAWindowOfTheCensusLetsAnErrorEscape)
{
    ScopedMessageScript boxes;
    QStringList faults;
    AppHooks().shell.RunMessageLoop = [&] {
        for (const CensusEntry& entry : CensusWithItsRows()) {
            boxes->clear();
            entry.open([&](QWidget& window) {
                // A window under an open text editor bar takes no click of its own from a user: a
                // click there ends the bar (the editors' own tests hold that road). The window is
                // walked at its own entry.
                auto* bar = qobject_cast<RichTextEditorDialog*>(QApplication::activeModalWidget());
                if (bar && bar != &window && bar->parentWidget() && bar->parentWidget()->window() == &window)
                    return;
                for (const QString& fault : WalkControls(window, boxes.backend()))
                    faults << entry.window + QLatin1Char('/') + window.objectName() + QStringLiteral(": ")
                            + fault;
            });
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
