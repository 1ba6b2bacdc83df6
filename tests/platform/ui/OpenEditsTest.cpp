// Before a run closes the tables, what every window holds in edit is posted; a refused post brings
// its window to the front with the keyboard in the refused field.
#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/source/DataEditGuard.h"
#include "support/LoopIdle.h"

#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// Waits until the keyboard is in the control; false when it never comes.
bool KeyboardReaches(const QWidget* control)
{
    return control
        && QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, kLoopHangMs);
}

class OpenEditsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fill(2);
        table->open();
        // A second cursor on the table in a window of its own, its match field on a second page.
        second = std::make_unique<Table>(dir.path(), "Kunden.DB");
        second->open();
        secondSource = std::make_unique<DataSource>(second.get());
        pages = new QTabWidget(&secondWindow);
        auto* first = new QWidget;
        auto* other = new QWidget;
        pages->addTab(first, QStringLiteral("Eins"));
        pages->addTab(other, QStringLiteral("Zwei"));
        secondNumber = bound(first, secondSource.get(), "K_Nr");
        secondMatch = bound(other, secondSource.get(), "K_Match");
        auto* layout = new QVBoxLayout(&secondWindow);
        layout->addWidget(pages);
        number = bound(&window, source.get(), "K_Nr");
        for (QWidget* w : {&window, &secondWindow}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
    }

    void TearDown() override
    {
        secondSource.reset();
        second.reset();
        UiTest::TearDown();
    }

    static DbEdit* bound(QWidget* parent, DataSource* s, const char* field)
    {
        auto* edit = new DbEdit(parent);
        edit->setObjectName(QLatin1String(field));
        edit->bind(s, QString::fromLatin1(field));
        if (!parent->layout())
            new QVBoxLayout(parent);
        parent->layout()->addWidget(edit);
        return edit;
    }

    // Types the text into the edit as the user does, the keyboard staying there.
    static void type(QWidget* window, DbEdit* edit, const QString& text)
    {
        QApplication::setActiveWindow(window);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    static int storedNumber(const QString& folder, int id)
    {
        Table t(folder, "Kunden.DB");
        t.open();
        return t.locate(QStringLiteral("K_ID"), id) ? t.fieldByName("K_Nr")->asInteger() : -1;
    }

    std::unique_ptr<Table> second;
    std::unique_ptr<DataSource> secondSource;
    QWidget secondWindow;
    QTabWidget* pages = nullptr;
    DbEdit* number = nullptr;
    DbEdit* secondNumber = nullptr;
    DbEdit* secondMatch = nullptr;
};

} // namespace

// The typed values of both windows are stored, the one of a window in the background as well; a
// new row nobody typed into goes again.
TEST_F(OpenEditsTest, WhatEveryWindowHoldsIsStored)
{
    table->first(); // K_ID 1
    type(&window, number, QStringLiteral("71"));
    second->last(); // K_ID 2
    type(&secondWindow, secondNumber, QStringLiteral("72"));
    QApplication::setActiveWindow(&window);
    Table untouched(dir.path(), "Kunden.DB");
    untouched.open();
    DataSource untouchedSource(&untouched);
    untouched.append();

    EXPECT_TRUE(PostOpenEdits());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(storedNumber(dir.path(), 1), 71);
    EXPECT_EQ(storedNumber(dir.path(), 2), 72);
    for (const Table* t : {table.get(), second.get(), &untouched})
        EXPECT_EQ(t->state(), dsBrowse);
    EXPECT_EQ(untouched.recordCount(), 2);
}

// A required field left empty on a page not shown, in a window behind another: the post is
// refused with the engine's text, that window comes to the front with the page and the keyboard
// in the field; the row stays as typed.
TEST_F(OpenEditsTest, ARefusedPostBringsItsFieldToTheKeyboard)
{
    second->fieldByName("K_Match")->setRequired(true);
    second->last();
    pages->setCurrentIndex(1);
    type(&secondWindow, secondMatch, QString());
    pages->setCurrentIndex(0);
    type(&secondWindow, secondNumber, QStringLiteral("72"));
    QApplication::setActiveWindow(&window);
    number->setFocus();
    QApplication::processEvents();

    EXPECT_FALSE(PostOpenEdits());
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Feld 'K_Match' muss einen Wert haben")});
    EXPECT_TRUE(KeyboardReaches(secondMatch));
    EXPECT_EQ(QApplication::activeWindow(), &secondWindow);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(second->state(), dsEdit);
    EXPECT_EQ(second->fieldByName("K_Nr")->asInteger(), 72);
    EXPECT_EQ(storedNumber(dir.path(), 2), 1);
}
