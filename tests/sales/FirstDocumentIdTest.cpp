// The first document of each kind made in its editor gets internal id 1 in an empty table; after
// an editor closed without lines (its stored header is deleted, and a deleted id is never given
// out again) the next one gets 2.
#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <functional>

namespace
{

class FirstDocumentIdTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    TempDir windir;
};

} // namespace

TEST_F(FirstDocumentIdTest, EachKindStartsAtOneInAnEmptyTable)
{
    const struct {
        const char* kind;
        std::function<void()> openNew;
    } kinds[] = {
        {"Angebot", [] { EditAngebot(QString()); }},
        {"Auftrag", [] { EditAuftrag(QString()); }},
        {"Lieferschein", [] { EditLieferschein(QString(), 0, false, 0, 0); }},
        {"Rechnung", [] { EditRechnung(QString()); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        for (int round = 0; round < 2; ++round) {
            int id = -1;
            ModalScript script{[&](QWidget* modal) {
                auto* editor = qobject_cast<DocumentEditorWindow*>(modal);
                ASSERT_NE(editor, nullptr);
                id = editor->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
                editor->close();
            }};
            k.openNew();
            EXPECT_EQ(script.remaining(), 0);
            EXPECT_EQ(id, round + 1);
        }
    }
}
