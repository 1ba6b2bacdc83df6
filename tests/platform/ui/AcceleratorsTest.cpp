// The letters of a window reach what the user means from wherever the keyboard is: a field's
// label before a page's tab before a button when a letter is given twice, a page chosen by key
// takes the keyboard into its first input, Shift+F10 opens the context menu, and Alt+K or Alt+W
// in a grid without a picker for them press the window's button with that letter. A button's
// letter presses it at once, so a Return typed right after it reaches the dialog it opened.
#include "UiFixture.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/keys/PageFocus.h"
#include "support/LoopIdle.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

QLineEdit* AddField(QWidget* parent, QBoxLayout* layout, const char* caption, const char* name)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

// A window as the master-data windows are built: a search box and a print button above pages
// whose letters meet the button's and each other's.
class AcceleratorWindow : public QWidget
{
public:
    AcceleratorWindow()
    {
        auto* outer = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        AddField(this, top, "&Suchen", "search");
        preview = new QPushButton(QStringLiteral("&Vorschau"), this);
        preview->setObjectName(QStringLiteral("preview"));
        connect(preview, &QPushButton::clicked, this, [this] { ++previews; });
        top->addWidget(preview);
        outer->addLayout(top);
        pages = new QTabWidget(this);
        auto* basics = new QWidget;
        auto* basicsLayout = new QVBoxLayout(basics);
        AddField(basics, basicsLayout, "Su&chbegriff", "match");
        AddField(basics, basicsLayout, "&Name", "name");
        pages->addTab(basics, QStringLiteral("&Grunddaten"));
        auto* wages = new QWidget;
        auto* wagesLayout = new QVBoxLayout(wages);
        wagesLayout->addWidget(new QPushButton(QStringLiteral("Vorgaben"), wages));
        AddField(wages, wagesLayout, "S&tunden", "hours");
        pages->addTab(wages, QStringLiteral("Lohnbere&chnung"));
        auto* billing = new QWidget;
        auto* billingLayout = new QVBoxLayout(billing);
        AddField(billing, billingLayout, "Ku&nde", "customer")->setReadOnly(true);
        AddField(billing, billingLayout, " &Vertragsbeginn", "start");
        pages->addTab(billing, QStringLiteral("&Faktura"));
        outer->addWidget(pages);
    }

    QPushButton* preview;
    QTabWidget* pages;
    int previews = 0;
};

QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QApplication::processEvents();
}

} // namespace

TEST(Accelerators, ALetterGivenTwiceGoesToTheFieldFirstAndPagesTakeTheKeyboardIn)
{
    AcceleratorWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QLineEdit*>(QStringLiteral("search"))->setFocus();
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Step {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
        int page;
    };
    // One road through the window: each step starts where the one before left the keyboard.
    const Step steps[] = {
        {"Alt+C: the field's label before the page", Qt::Key_C, alt, "match", 0},
        {"Alt+C again: the page, into its first input past its button", Qt::Key_C, alt, "hours", 1},
        {"Alt+C with the field hidden: the page alone", Qt::Key_C, alt, "hours", 1},
        {"Alt+F: a page's own letter, past a read-only field", Qt::Key_F, alt, "start", 2},
        {"Alt+S: the search box", Qt::Key_S, alt, "search", 2},
        {"Alt+V: the field before the button", Qt::Key_V, alt, "start", 2},
        {"Alt+V again: the button, shown not pressed", Qt::Key_V, alt, "preview", 2},
        {"Alt+V a third time: the field again", Qt::Key_V, alt, "start", 2},
        {"Ctrl+Tab: the next page, round to the first", Qt::Key_Tab, ctrl, "match", 0},
        {"Ctrl+Shift+Tab: back to the last page", Qt::Key_Backtab, ctrl | Qt::ShiftModifier, "start", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Press(s.key, s.modifiers);
        EXPECT_EQ(FocusName(), QLatin1String(s.focus));
        EXPECT_EQ(window.pages->currentIndex(), s.page);
    }
    EXPECT_EQ(window.previews, 0);

    // Ctrl+PgDn of a window puts the keyboard into the page's entry, named or first.
    window.pages->setCurrentIndex(0);
    window.preview->setFocus();
    ASSERT_TRUE(FocusCurrentPage(window.pages));
    EXPECT_EQ(FocusName(), QStringLiteral("match"));
    SetPageEntry(window.pages->widget(0), window.findChild<QLineEdit*>(QStringLiteral("name")));
    window.preview->setFocus();
    FocusCurrentPage(window.pages);
    EXPECT_EQ(FocusName(), QStringLiteral("name"));
}

TEST(Accelerators, ShiftF10OpensTheContextMenuAsTheMenuKeyDoes)
{
    AcceleratorWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("match"));
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QList<QPoint> asked;
    QObject::connect(field, &QWidget::customContextMenuRequested, [&](const QPoint& at) { asked << at; });
    field->setFocus();
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(field->rect().contains(asked[0]));
    EXPECT_EQ(field->text(), QString()) << "nothing typed";
}

namespace
{

class GridLetters : public UiTest
{
};

} // namespace

TEST_F(GridLetters, APickerKeyTheGridLeavesPressesTheWindowsButton)
{
    fill(3);
    table->open();
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DbGrid(&window);
    grid->setDataSource(source.get());
    layout->addWidget(grid);
    auto* print = new QPushButton(QStringLiteral("Druc&ken"), &window);
    int printed = 0;
    QObject::connect(print, &QPushButton::clicked, [&] { ++printed; });
    layout->addWidget(print);
    QLineEdit* value = AddField(&window, layout, "&Wert", "value");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A grid that has no picker for the letters: Alt+K prints, Alt+W goes to the field.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed == 1; }, kLoopHangMs));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), value);

    // A grid with a calendar on Alt+K keeps it.
    int calendars = 0;
    grid->onKeyDown = [&](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_K && m == Qt::AltModifier) {
            key = 0;
            ++calendars;
        }
    };
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_K, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(calendars, 1);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST(Accelerators, AReturnTypedRightAfterAButtonsLetterReachesTheDialogItOpened)
{
    QWidget preview;
    auto* print = new QPushButton(QStringLiteral("&Drucken..."), &preview);
    int accepted = 0;
    QObject::connect(print, &QPushButton::clicked, [&] {
        QDialog dialog(&preview);
        auto* ok = new QPushButton(QStringLiteral("Drucken"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        // A dialog the Return did not reach is closed, and the test fails, instead of waiting forever.
        QTimer::singleShot(kLoopHangMs, &dialog, &QDialog::reject);
        if (dialog.exec() == QDialog::Accepted)
            ++accepted;
    });
    preview.show();
    QApplication::setActiveWindow(&preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    // The Return comes as soon as the program goes back to the window system's input after the letter.
    QTimer::singleShot(
        0, [&] { QueueWindowKey(preview.windowHandle(), Qt::Key_Return, QStringLiteral("\r")); });
    QueueWindowKey(preview.windowHandle(), Qt::Key_D, QStringLiteral("d"), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return accepted > 0; }, kLoopHangMs));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
