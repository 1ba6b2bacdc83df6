// A data source tells no one anything while its owner is being destroyed: the owner's handlers
// would run on a half-destroyed window or data module and read tables already freed.
#include "UiFixture.h"
#include "platform/ui/controls/DbEdit.h"

#include <memory>

namespace
{

class DataSourceLifeTest : public UiTest
{
protected:
    // Every way a source reaches its owner: a signal with the owner as receiver and the handlers.
    void listen(DataSource* s, QObject* owner)
    {
        QObject::connect(s, &DataSource::layoutChanged, owner, [this] { ++calls; });
        QObject::connect(s, &DataSource::activeChanged, owner, [this] { ++calls; });
        s->onDataChange = [this](DataSource&, Field*) { ++calls; };
        s->onStateChange = [this](DataSource&) { ++calls; };
    }

    int calls = 0;
};

// A window whose table is a member: it goes while the window's own destructor runs, before
// QWidget's destructor deletes the source.
class WindowWithOwnTable : public QWidget
{
public:
    explicit WindowWithOwnTable(const QString& folder)
        : table(std::make_unique<Table>(folder, "Kunden.DB"))
        , source(new DataSource(table.get(), this))
    {
        table->open();
    }
    std::unique_ptr<Table> table;
    DataSource* source;
};

} // namespace

TEST_F(DataSourceLifeTest, NothingIsToldWhileTheOwnerIsDestroyed)
{
    fill(3);
    const struct {
        const char* name;
        std::function<QObject*()> make; // the owner, its table open and its source listened to
    } cases[] = {
        {"window with child table and source",
            [&]() -> QObject* {
                auto* w = new QWidget;
                auto* t = new Table(dir.path(), "Kunden.DB", w);
                auto* s = new DataSource(t, w);
                auto* edit = new DbEdit(w);
                edit->bind(s, "K_Match");
                t->open();
                listen(s, w);
                return w;
            }},
        {"data module (no widget)",
            [&]() -> QObject* {
                auto* module = new QObject;
                auto* t = new Table(dir.path(), "Kunden.DB", module);
                auto* s = new DataSource(t, module);
                t->open();
                listen(s, module);
                return module;
            }},
        {"window holding its table as a member",
            [&]() -> QObject* {
                auto* w = new WindowWithOwnTable(dir.path());
                listen(w->source, w);
                return w;
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject* owner = c.make();
        calls = 0;
        delete owner;
        settle();
        EXPECT_EQ(calls, 0);
    }
}

// A table destroyed under a source that stays: its controls show nothing from the next turn of
// the event loop on.
TEST_F(DataSourceLifeTest, ADestroyedTableEmptiesTheControlsOfTheSourceThatStays)
{
    fill(2);
    auto* edit = new DbEdit(&window);
    edit->bind(source.get(), "K_Match");
    table->open();
    ASSERT_EQ(edit->text(), "M000001");
    table.reset();
    settle();
    EXPECT_EQ(source->dataSet(), nullptr);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(edit->isReadOnly());
}
