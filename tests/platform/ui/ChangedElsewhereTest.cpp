// A value another workstation stored while this one still shows the old one: the key that starts
// the edit finds the change, the control shows the stored value, the key is not applied and the
// worker is told. What is typed next is stored.
#include "UiFixture.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/LoopIdle.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"
#include "support/TypeKeys.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace
{

constexpr const char* kPeerEnv = "VERIMO_CHANGED_ELSEWHERE_PEER";
const QString kNote = QStringLiteral("Der Datensatz wurde von einer anderen Arbeitsstation geändert. "
                                     "Angezeigt werden jetzt die gespeicherten Werte.");

// Rounds of each road; a run by hand asks for more (VERIMO_RACE_ROUNDS=20).
int Rounds()
{
    const int asked = qEnvironmentVariableIntValue("VERIMO_RACE_ROUNDS");
    return asked > 0 ? asked : 3;
}

// How the worker starts changing the value shown.
enum class Road {
    ClickedCell, // a click on the current cell opens its editor, the caret where clicked
    KeyOnCell, // a key on the current cell opens the editor
    Field, // a key in a data-aware edit
};

struct Case {
    const char* name;
    Road road;
    const char* field;
};

class ChangedElsewhereTest : public UiTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty(kPeerEnv))
            GTEST_SKIP();
        UiTest::SetUp();
        fill(2);
        SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
        auto* layout = new QVBoxLayout(&window);
        grid = new DbGrid(&window);
        grid->setObjectName("Grid");
        grid->setDataSource(source.get());
        grid->setColumns({{"K_Nr", "Nr.", 80}, {"K_Match", "Suchbegriff", 120}});
        edit = new DbEdit(&window);
        edit->setObjectName("DBEditMatch");
        edit->setDataSource(source.get());
        edit->setDataField("K_Match");
        layout->addWidget(grid);
        layout->addWidget(edit);
        table->open();
        window.show();
        QApplication::setActiveWindow(&window);
        peer.emplace(kPeerEnv, net.path() + QLatin1Char('|') + dir.path(),
            QStringLiteral("ChangedElsewherePeer.Serve"));
        ASSERT_EQ(peer->answer(), "READY");
    }

    void TearDown() override
    {
        if (!qEnvironmentVariableIsEmpty(kPeerEnv))
            return;
        peer.reset();
        window.hide();
        delete grid;
        delete edit;
        SessionRegistry::instance().stop();
        UiTest::TearDown();
    }

    QString storedText(const char* field) const
    {
        Table t(dir.path(), "Kunden.DB");
        t.open();
        return t.locate("K_ID", 1) ? t.fieldByName(field)->asString() : QString();
    }

    // Puts the keyboard on the first row's value of the field, the caret at its end where a
    // caret shows, with the row read as it is stored now.
    void showFirstRow(const Case& c)
    {
        table->refresh();
        table->first();
        if (c.road == Road::Field) {
            edit->setFocus();
            settle();
            QTest::keyClick(edit, Qt::Key_End);
        } else {
            grid->setFocus();
            grid->setSelectedIndex(grid->columnIndexOfField(c.field));
        }
        settle();
    }

    // The worker's first key after the other workstation's store: the widget that took it.
    QLineEdit* typeSeven(const Case& c)
    {
        if (c.road == Road::ClickedCell) {
            const int column = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(c.field));
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
            if (!QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(Focused()) != nullptr; }, kLoopHangMs))
                return nullptr;
        }
        TypeFocused(QStringLiteral("7"));
        settle();
        return qobject_cast<QLineEdit*>(Focused());
    }

    // The row stored as the worker leaves it: Down in the grid, Tab and the window's store in a field.
    void store(const Case& c)
    {
        if (c.road == Road::Field) {
            QTest::keyClick(edit, Qt::Key_Tab);
            table->post();
        } else {
            QTest::keyClick(Focused(), Qt::Key_Down);
        }
        settle();
    }

    TempDir net;
    std::optional<PeerProcess> peer;
    DbGrid* grid = nullptr;
    DbEdit* edit = nullptr;
};

} // namespace

// The other workstation: "store <K_ID> <field> <text>" stores the row's new value.
TEST(ChangedElsewherePeer, Serve)
{
    const QString setup = qEnvironmentVariable(kPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation of ChangedElsewhereTest";
    Table t(setup.section(QLatin1Char('|'), 1), QStringLiteral("Kunden.DB"));
    t.open();
    ServePeerCommands(
        setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("Bernd"), [&](const QStringList& args) {
            t.refresh();
            if (args.value(0) != QLatin1String("store") || !t.locate("K_ID", args.value(1).toInt()))
                throw EDatabaseError(QStringLiteral("unbekannt"));
            t.edit();
            t.fieldByName(args.value(2))->setAsString(args.value(3));
            t.post();
            return QString();
        });
    Session::instance().closeAll();
}

TEST_F(ChangedElsewhereTest, AKeyMeantForTheOldValueIsNotAppliedAndTheStoredValueIsShown)
{
    const Case cases[] = {
        {"clicked cell", Road::ClickedCell, "K_Nr"},
        {"key on the cell", Road::KeyOnCell, "K_Nr"},
        {"edit field", Road::Field, "K_Match"},
    };
    int value = 10;
    for (const Case& c : cases) {
        for (int round = 0; round < Rounds(); ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            showFirstRow(c);
            const QString shown = table->fieldByName(c.field)->asString();
            const QString theirs = QString::number(++value);
            ASSERT_EQ(peer->ask(QStringLiteral("store 1 %1 %2").arg(c.field, theirs)), "OK");
            EXPECT_EQ(table->fieldByName(c.field)->asString().toStdString(), shown.toStdString())
                << "shown before the key";
            boxes->clear();

            QLineEdit* typedInto = typeSeven(c);
            ASSERT_NE(typedInto, nullptr);
            EXPECT_EQ(typedInto->text().toStdString(), theirs.toStdString())
                << "the key changed a value not seen";
            EXPECT_EQ(table->fieldByName(c.field)->asString().toStdString(), theirs.toStdString());
            EXPECT_EQ(boxes->texts().join(u'|').toStdString(), kNote.toStdString());
            EXPECT_EQ(table->state(), dsBrowse) << "the row is let go: the other workstation may store it";
            store(c);
            EXPECT_EQ(storedText(c.field).toStdString(), theirs.toStdString());

            // Typed again, now that the stored value is shown, the key is applied: after the caret,
            // or over the value where a key opened the cell.
            showFirstRow(c);
            boxes->clear();
            typedInto = typeSeven(c);
            ASSERT_NE(typedInto, nullptr);
            const QString typed = c.road == Road::KeyOnCell ? QStringLiteral("7") : theirs + QLatin1Char('7');
            EXPECT_EQ(typedInto->text().toStdString(), typed.toStdString());
            store(c);
            EXPECT_EQ(storedText(c.field).toStdString(), typed.toStdString());
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
        }
    }
}

// Another workstation changed another field of the row: the key goes into the value it was meant
// for, which is as shown, and the other field shows what was stored.
TEST_F(ChangedElsewhereTest, AKeyInAValueThatStayedIsAppliedAndTheRowShowsTheOtherChange)
{
    const Case cases[] = {
        {"clicked cell", Road::ClickedCell, "K_Nr"},
        {"edit field", Road::Field, "K_Match"},
    };
    int value = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showFirstRow(c);
        const QString other = c.road == Road::Field ? QStringLiteral("K_Nr") : QStringLiteral("K_Match");
        const QString mine = table->fieldByName(c.field)->asString() + QLatin1Char('7');
        const QString theirs = QString::number(++value);
        ASSERT_EQ(peer->ask(QStringLiteral("store 1 %1 %2").arg(other, theirs)), "OK");
        boxes->clear();
        QLineEdit* typedInto = typeSeven(c);
        ASSERT_NE(typedInto, nullptr);
        EXPECT_EQ(typedInto->text().toStdString(), mine.toStdString());
        EXPECT_EQ(table->fieldByName(other)->asString().toStdString(), theirs.toStdString());
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
        store(c);
        EXPECT_EQ(storedText(c.field).toStdString(), mine.toStdString());
        EXPECT_EQ(storedText(other.toLatin1().constData()).toStdString(), theirs.toStdString());
    }
}
