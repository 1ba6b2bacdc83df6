#include "shell/viewers/DvGroups.h"

#include "datamodule/RulesMasterFixture.h"
#include "support/ModalScript.h"

#include <QDir>

TEST_F(RulesMasterFixture, DvGroupCopyGetsTheSettingsAndANewId)
{
    Table* groups = dm().TabDvGroups;
    groups->open();
    TF_DvGroups window;
    ASSERT_TRUE(groups->locate("DG_ID", 2));
    groups->edit();
    groups->fieldByName("DG_Defpath")->setAsString(home.path() + "/Bilder/");
    groups->post();
    const char* const fields[] = {"DG_Type", "DG_Name", "DG_Mask", "DG_Prefix", "DG_Suffix", "DG_Defpath"};
    QVariantList original;
    for (const char* field : fields)
        original << groups->fieldByName(field)->value();
    const int before = groups->recordCount();
    window.GruppeKopierenClick();
    EXPECT_EQ(groups->recordCount(), before + 1);
    EXPECT_EQ(groups->state(), dsBrowse);
    EXPECT_EQ(groups->fieldByName("DG_ID")->asInteger(), 11) << "the next free id";
    QVariantList copied;
    for (const char* field : fields)
        copied << groups->fieldByName(field)->value();
    EXPECT_EQ(copied, original);
    EXPECT_EQ(groups->fieldByName("DG_Name")->asString(), "Bilder");
    groups->close();
}

TEST_F(RulesMasterFixture, DvGroupFolderDialogStartsInAnExistingFolder)
{
    QDir().mkpath(home.path() + "/Bilder");
    EXPECT_EQ(DvGroupStartFolder(home.path() + "/Bilder/"), home.path() + "/Bilder");
    EXPECT_EQ(DvGroupStartFolder(home.path() + "/Weg/"), QDir::cleanPath(ProgramFolder));
    EXPECT_EQ(DvGroupStartFolder(QString()), QDir::cleanPath(ProgramFolder));
}

TEST_F(RulesMasterFixture, DvGroupsWindowRestoresTheRefreshAndClosesItsTable)
{
    for (bool wasOn : {true, false}) {
        SCOPED_TRACE(wasOn);
        wasOn ? EnableAutoRefresh() : DisableAutoRefresh();
        bool refreshWhileOpen = true;
        bool tableOpen = false;
        ModalScript script({[&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "F_DvGroups");
            refreshWhileOpen = GetAutoRefresh();
            tableOpen = dm().TabDvGroups->isActive();
            modal->close();
        }});
        ShowDvGroupsForm();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_FALSE(refreshWhileOpen);
        EXPECT_TRUE(tableOpen);
        EXPECT_EQ(GetAutoRefresh(), wasOn);
        EXPECT_FALSE(dm().TabDvGroups->isActive());
    }
}
