// Where the keyboard is after a refusal, a window switch, a refresh under a cell being typed in
// and a page change by its tab: in the field or cell the user works in, the value as typed.
#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataEditGuard.h"
#include "support/TypeKeys.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// Qt's warnings about editors of a view, caught while it lives.
class ViewWarnings
{
public:
    // The handler is set for the whole process, so the destructor has to put the former one back.
    ViewWarnings() { previous_ = qInstallMessageHandler(&ViewWarnings::note); }
    ~ViewWarnings() { qInstallMessageHandler(previous_); }
    // Static because Qt takes a plain function as handler, with no object to reach. The lines
    // outlive the object, so a test clears them before it starts.
    static QStringList& seen()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void note(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // Other messages are dropped, not passed on to the former handler.
        if (text.contains(QLatin1String("does not belong to this view")))
            seen() << text;
    }
    QtMessageHandler previous_;
};

// Another window of the program whose activation puts the keyboard into its own field, as a
// module window's activation handler does.
class OtherWindow : public QWidget
{
public:
    OtherWindow()
        : field(new QLineEdit(this))
    {
        resize(200, 60);
    }
    QLineEdit* field;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            field->setFocus();
        return QWidget::event(e);
    }
};

// A window's activation handler that puts the keyboard into one of its controls, while it lives.
class ActivationFocus : public QObject
{
public:
    // Sits on the window as an event filter. The window and the control must both outlive it, as
    // the destructor still uses the window.
    ActivationFocus(QWidget* window, QWidget* control)
        : window_(window)
        , control_(control)
    {
        window_->installEventFilter(this);
    }
    ~ActivationFocus() override { window_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            control_->setFocus();
        // Returning false lets the window handle its activation as usual.
        return false;
    }

private:
    QWidget* window_;
    QWidget* control_;
};

// The list and both fields stand on the same current record, so a value can be typed in one place
// while the keyboard moves to another. The second window is there to be switched to.
class KeyboardKeptTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fill(3);
        table->open();
        auto* layout = new QVBoxLayout(&window);
        list = new DbGrid(&window);
        list->setObjectName("List");
        list->setDataSource(source.get());
        list->setColumns({{QStringLiteral("K_Nr"), QStringLiteral("Kd-Nr."), 60},
            {QStringLiteral("K_Match"), QStringLiteral("Suchbegriff"), 120}});
        number = new DbEdit(&window);
        number->bind(source.get(), QStringLiteral("K_Nr"));
        match = new DbEdit(&window);
        match->bind(source.get(), QStringLiteral("K_Match"));
        for (QWidget* w : std::initializer_list<QWidget*>{list, number, match})
            layout->addWidget(w);
        // F10 and "Übernehmen" post what the window's controls hold.
        auto* post = new QAction(&window);
        post->setShortcut(Qt::Key_F10);
        // Window-wide, so F10 works from whichever control has the keyboard, the list included.
        post->setShortcutContext(Qt::WindowShortcut);
        window.addAction(post);
        QObject::connect(post, &QAction::triggered, &window, [this] { PostPendingEdits(&window); });
        other.show();
        window.show();
        settle();
        // Both windows are shown by now, so the tested one is made active explicitly and each test
        // starts with the keyboard there.
        QApplication::setActiveWindow(&window);
        settle();
    }

    QString stored(const QString& field)
    {
        Table check(dir.path(), "Kunden.DB");
        check.open();
        return check.locate("K_ID", 1) ? check.fieldByName(field)->asString() : QStringLiteral("<none>");
    }

    DbGrid* list = nullptr;
    DbEdit* number = nullptr;
    DbEdit* match = nullptr;
    OtherWindow other;
};

} // namespace

TEST_F(KeyboardKeptTest, APostRefusingATypedValueGivesOneBoxAndTheKeyboardBackToIt)
{
    struct Way {
        const char* name;
        std::function<void()> before; // after the value was typed, before F10
    };
    const Way ways[] = {
        {"F10 in the field", [] {}},
        {"F10 after another window put the keyboard into the list",
            [this] {
                // Away to another window and back: this window's activation handler puts the
                // keyboard into the list, the typed text still pending in the field.
                QApplication::setActiveWindow(&other);
                settle();
                // Lives until the end of the lambda, so it steers this one activation and not the
                // later steps.
                const ActivationFocus toList(&window, list);
                QApplication::setActiveWindow(&window);
                settle();
                // A failing ASSERT leaves just the lambda; the loop below would still go on to
                // F10.
                ASSERT_TRUE(list->hasFocus());
            }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        boxes->clear();
        table->first();
        QTest::mouseClick(number, Qt::LeftButton);
        number->selectAll();
        QTest::keyClicks(number, "xyz");
        way.before();
        PressFocused(Qt::Key_F10);
        settle();
        // One box in both ways. In the second, the refused text is in a field without the
        // keyboard, and the post has to bring the keyboard back from the list.
        EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(number->hasFocus()) << Focused()->objectName().toStdString();
        EXPECT_EQ(number->selectedText(), QStringLiteral("xyz"));
        // The next key replaces the refused text.
        TypeFocused(QStringLiteral("77"));
        PressFocused(Qt::Key_F10);
        // Still the first box: the corrected value posts without another.
        EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_EQ(stored(QStringLiteral("K_Nr")), QStringLiteral("77"));
        // Takes the 77 out of the row again. Otherwise the second pass would find it in the file
        // even if its own post had written nothing.
        table->edit();
        table->fieldByName("K_Nr")->setAsInteger(3);
        table->post();
    }
}

TEST_F(KeyboardKeptTest, BackFromAnotherWindowWithTheKeyboardElsewhereAFieldShowsItsDisplayText)
{
    table->first();
    table->edit();
    table->fieldByName("K_Nr")->setAsInteger(1234);
    table->post();
    table->fieldByName("K_Nr")->setDisplayFormat(QStringLiteral("#,##0"));
    QTest::mouseClick(number, Qt::LeftButton);
    // With the keyboard in it, the field shows the plain number for editing, without the grouping
    // of its display format.
    ASSERT_EQ(number->text(), QStringLiteral("1234"));
    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_EQ(number->text(), QStringLiteral("1234")) << "the keyboard's place is kept while away";
    {
        // The scope ends the filter once the window is back and the list has the keyboard.
        const ActivationFocus toList(&window, list);
        QApplication::setActiveWindow(&window);
        settle();
    }
    ASSERT_TRUE(list->hasFocus());
    // The field lost the keyboard while its window was away, with no later event of its own to
    // mark it, yet it has to change from "1234" to the grouped "1.234".
    EXPECT_EQ(number->text(), QStringLiteral("1.234"));
}

TEST_F(KeyboardKeptTest, AWindowSwitchIsNoLeavingOfTheField)
{
    int left = 0;
    QObject::connect(match, &DbEdit::left, [&left] { ++left; });
    QTest::mouseClick(match, Qt::LeftButton, {}, QPoint(2, match->height() / 2));
    TypeText(match, QStringLiteral("NEU"));
    // Read back from the field, so the test does not depend on whether the keys replaced the old
    // value or joined it.
    const QString typed = match->text();
    // The other window's activation takes the keyboard into its field.
    QApplication::setActiveWindow(&other);
    settle();
    // Makes sure that the keyboard has really gone; without that, the zero below would prove
    // nothing.
    ASSERT_TRUE(other.field->hasFocus());
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(match->holdsTypedValue());
    QApplication::setActiveWindow(&window);
    settle();
    ASSERT_TRUE(match->hasFocus());
    EXPECT_EQ(match->text(), typed);
    PressFocused(Qt::Key_Tab);
    // Tab is a real leaving. A count of exactly 1 shows that neither the way out nor the way back
    // was counted.
    EXPECT_EQ(left, 1);
    table->post();
    EXPECT_EQ(stored(QStringLiteral("K_Match")), typed);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(KeyboardKeptTest, ACellKeepsEveryKeyOverARefreshOfItsTable)
{
    const ViewWarnings warnings;
    ViewWarnings::seen().clear();
    // As the program's background refresh does: only a table in browse state is read anew.
    const auto refresh = [this] {
        // Once typing has put the table into edit state, this step is skipped and just the event
        // loop runs.
        if (table->state() == dsBrowse)
            table->refresh();
        settle();
    };
    struct Way {
        const char* name;
        bool openFirst; // F2 before typing: an editor with nothing typed yet meets the refresh
    };
    for (const Way& way : {Way{"typing into the cell", false}, Way{"an open, untouched editor", true}}) {
        SCOPED_TRACE(way.name);
        table->first();
        list->setFocus();
        list->setSelectedIndex(list->columnIndexOfField(QStringLiteral("K_Match")));
        settle();
        if (way.openFirst) {
            PressFocused(Qt::Key_F2);
            refresh();
            // The keyboard may be in the list itself or in an editor inside it; both count as
            // kept.
            ASSERT_TRUE(list->hasFocus() || list->isAncestorOf(Focused()));
            TypeFocused(QStringLiteral("YILMAZ"));
        } else {
            TypeFocused(QStringLiteral("YIL"));
            // Falls in the middle of the word: if the open editor were lost here, "MAZ" alone
            // could be stored in place of "YILMAZ".
            refresh();
            TypeFocused(QStringLiteral("MAZ"));
        }
        PressFocused(Qt::Key_Tab);
        table->post();
        EXPECT_EQ(stored(QStringLiteral("K_Match")), QStringLiteral("YILMAZ"));
        // Moves the keyboard out of the list, so the next pass starts without an editor left open.
        match->setFocus();
        settle();
    }
    EXPECT_TRUE(ViewWarnings::seen().isEmpty()) << ViewWarnings::seen().join('\n').toStdString();
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(KeyboardKeptTest, APageReachedByItsTabSelectsTheFieldToTypeOver)
{
    auto* pages = new QTabWidget(&window);
    // Made without a parent; addTab below hands the pages to the tab widget, which then owns them.
    auto* first = new QWidget();
    auto* second = new QWidget();
    auto* costs = new DbEdit(first);
    costs->bind(source.get(), QStringLiteral("K_Nr"));
    auto* name = new DbEdit(second);
    name->bind(source.get(), QStringLiteral("K_Match"));
    pages->addTab(first, QStringLiteral("Basiskosten"));
    pages->addTab(second, QStringLiteral("Diverses"));
    window.layout()->addWidget(pages);
    settle();
    table->first();
    QTest::mouseClick(costs, Qt::LeftButton);
    // End removes any selection the click made, so the selection checked below must come from
    // returning to the page.
    QTest::keyClick(costs, Qt::Key_End);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    settle();
    ASSERT_TRUE(costs->hasFocus()) << Focused()->objectName().toStdString();
    EXPECT_EQ(costs->selectedText(), costs->text());
    TypeFocused(QStringLiteral("50000"));
    PressFocused(Qt::Key_F10);
    // Exactly the new digits: with the old text unselected they would have been added to it.
    EXPECT_EQ(stored(QStringLiteral("K_Nr")), QStringLiteral("50000"));

    // A refused value and a click on another page's tab: the box, then the value's page and the
    // keyboard in it again.
    QTest::keyClick(costs, Qt::Key_A, Qt::ControlModifier);
    TypeFocused(QStringLiteral("xyz"));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    settle();
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
    // The refusal has to undo the page change, as a field on a hidden page cannot take the
    // keyboard.
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(costs->hasFocus()) << Focused()->objectName().toStdString();
    EXPECT_EQ(costs->selectedText(), QStringLiteral("xyz"));
}

TEST_F(KeyboardKeptTest, ACellRefusedByAPostKeepsTheKeyboardWithItsTextSelected)
{
    table->first();
    list->setFocus();
    list->setSelectedIndex(list->columnIndexOfField(QStringLiteral("K_Nr")));
    settle();
    TypeFocused(QStringLiteral("xyz"));
    // The first typed key opened an editor inside the list; this is that editor.
    QWidget* cell = Focused();
    ASSERT_TRUE(list->isAncestorOf(cell));
    PressFocused(Qt::Key_F10);
    settle();
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
    // Compares the pointer, so closing the refused editor and opening another in its place would
    // fail.
    ASSERT_EQ(Focused(), cell);
    EXPECT_EQ(qobject_cast<QLineEdit*>(cell)->selectedText(), QStringLiteral("xyz"));
    TypeFocused(QStringLiteral("44"));
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join('|').toStdString();
    // "44" and not "xyz44", because the refused text was selected and typed over.
    EXPECT_EQ(stored(QStringLiteral("K_Nr")), QStringLiteral("44"));
}
