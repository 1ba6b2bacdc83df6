#include "DataModuleFixture.h"
#include "core/data/CommonDB.h"

namespace
{

class RegisterLinks : public DataModuleFixture
{
};

} // namespace

// A document register shows the rows of the current master, not the row whose own id happens to
// equal the master's id.
TEST_F(RegisterLinks, RegisterRowsFollowTheirMaster)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 101}});
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 102}});
    addRow("KundDV.DB", {{"OD_ID", 1}, {"OD_KundID", 2}});
    addRow("KundDV.DB", {{"OD_ID", 2}, {"OD_KundID", 1}});
    addRow("KundDV.DB", {{"OD_ID", 3}, {"OD_KundID", 1}});
    TDataModule1& dm = createModule();
    Table* kunden = dm.TabKunden;
    Table* register_ = dm.TabKdDV;
    ScopedTableOpen open(register_);
    ASSERT_TRUE(kunden->locate("K_ID", 1));
    EXPECT_EQ(register_->recordCount(), 2);
    for (register_->first(); !register_->eof(); register_->next())
        EXPECT_EQ(register_->fieldByName("OD_KundID")->asInteger(), 1);
    ASSERT_TRUE(kunden->locate("K_ID", 2));
    ASSERT_EQ(register_->recordCount(), 1);
    EXPECT_EQ(register_->fieldByName("OD_ID")->asInteger(), 1);
}
