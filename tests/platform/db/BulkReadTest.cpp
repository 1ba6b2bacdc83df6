// Reading chosen fields of many view rows at once gives what a scan with the cursor gives.
#include "EngineFixture.h"
#include "platform/db/store/Transaction.h"

namespace
{

class BulkReadTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        createCustomers();
        Table writer(dir.path(), "Kunden");
        writer.open();
        Transaction tx(writer.database());
        // More rows than one statement reads; the match runs against the id, so the index
        // order is not the order of the rows in the store.
        for (int id = 1; id <= kRows; ++id) {
            addCustomer(writer, id, id, QStringLiteral("M%1").arg(kRows - id, 4, 10, QLatin1Char('0')),
                id % 3 == 0 ? QStringLiteral("Köln") : QString());
            if (id % 7 == 0) {
                writer.edit();
                writer.fieldByName("K_Umsatz")->setAsFloat(id * 1.25);
                writer.post();
            }
        }
        tx.commit();
    }

    // The fields' values over the view, read by the cursor.
    static std::vector<QVector<QVariant>> scan(Table& t, const QVector<const Field*>& fields)
    {
        std::vector<QVector<QVariant>> rows;
        for (t.first(); !t.eof(); t.next()) {
            QVector<QVariant> row;
            for (const Field* f : fields)
                row << f->value();
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<QVector<QVariant>> readAll(Table& t, const QVector<const Field*>& fields, int step)
    {
        std::vector<QVector<QVariant>> rows;
        for (int from = 0; from < t.rowCount(); from += step)
            for (QVector<QVariant>& row : t.readRows(from, step, fields))
                rows.push_back(std::move(row));
        return rows;
    }

    static constexpr int kRows = 700;
};

} // namespace

TEST_F(BulkReadTest, GivesTheViewsRowsInItsOrder)
{
    const struct {
        const char* index;
        const char* filter;
        int step;
    } cases[] = {
        {"", "", 1000},
        {"K_IMatch", "", 300},
        {"K_IMatch", "K_Ort = 'Köln'", 7},
        {"K_IOrtMatch", "K_Nr > 650", 1},
    };
    for (const auto& c : cases) {
        Table t(dir.path(), "Kunden");
        t.setIndexName(c.index);
        t.setFilter(c.filter);
        t.setFiltered(true);
        t.open();
        const QVector<const Field*> fields{
            t.fieldByName("K_Umsatz"), t.fieldByName("K_Nr"), t.fieldByName("K_Match")};
        const auto bulk = readAll(t, fields, c.step);
        EXPECT_EQ(bulk, scan(t, fields)) << c.index << " " << c.filter;
        EXPECT_EQ(int(bulk.size()), t.recordCount()) << c.index << " " << c.filter;
    }
}

TEST_F(BulkReadTest, LeavesOutRowsDeletedMeanwhileAndRefusesForeignFields)
{
    Table t(dir.path(), "Kunden");
    t.open();
    const QVector<const Field*> fields{t.fieldByName("K_ID")};
    ASSERT_EQ(t.readRows(0, 3, fields).size(), 3u);

    Table other(dir.path(), "Kunden");
    other.open();
    ASSERT_TRUE(other.locate("K_ID", 2));
    other.deleteRecord();
    // The row is gone, and the next rows take its place.
    const auto rows = t.readRows(0, 3, fields);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rows[1].value(0).toInt(), 3);
    EXPECT_EQ(rows[2].value(0).toInt(), 4);

    EXPECT_THROW(t.readRows(0, 3, {other.fieldByName("K_ID")}), EDatabaseError);
    EXPECT_TRUE(t.readRows(kRows, 5, fields).empty());
}
