// Another workstation keeps the database file as a commit does, so that reads wait too: a row
// change in a grid that cannot read the new row keeps the old one, grid and table alike, after its
// one box; the rows in view are painted without waiting, blank, and again once the file is free.
#include "UiFixture.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "support/AsAnAction.h"
#include "support/FileWriterPeer.h"
#include "support/LoopIdle.h"

#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>

TEST(RefusedRowChangePeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of RefusedRowChange";
    ServeFileWriter();
}

class RefusedRowChange : public UiTest
{
};

TEST_F(RefusedRowChange, TheGridKeepsTheOldRowAndPaintsTheRowsInViewWithoutWaiting)
{
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    fill(100);
    table->open();
    auto* grid = new DbGrid(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    grid->setDataSource(source.get());
    window.show();
    settle();
    DbGridModel* model = grid->gridModel();
    const int match
        = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(QStringLiteral("K_Match")));
    ASSERT_EQ(model->index(1, match).data().toString(), "M000002");

    FileWriterPeer peer(QStringLiteral("RefusedRowChangePeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(Database::kFileName));
    ASSERT_EQ(peer.ask(QStringLiteral("lock ") + file), "OK");
    {
        // Refused at once here instead of after the bound: what follows a refusal is the same.
        const WithoutOtherWorkstationWait refusedAtOnce;
        const QModelIndex second = model->index(1, match);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
        settle();
    }
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->fieldByName(QStringLiteral("K_ID"))->asInteger(), 1);
    EXPECT_EQ(table->rowId(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // A row not read before, as the rows in view after the table was refreshed: no wait, no box,
    // blank.
    // Read as the program paints, inside its loop: a wait would begin there.
    QSignalSpy painted(model, &QAbstractItemModel::dataChanged);
    int waits = 0;
    const std::function<void()> cursor = SetOtherWorkstationWaitShown([&] { ++waits; });
    QString shown = QStringLiteral("?");
    AsAnAction([&] { shown = model->index(80, match).data().toString(); });
    SetOtherWorkstationWaitShown(cursor);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(waits, 0) << "painting waited for the other workstation";
    EXPECT_EQ(boxes->count(), 1);

    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + file), "OK");
    ASSERT_TRUE(painted.wait(kLoopHangMs));
    EXPECT_EQ(model->index(80, match).data().toString(), "M000081");
}
