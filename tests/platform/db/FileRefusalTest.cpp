// The database file refuses a write: a full drive, a folder that may not be written, a share gone,
// another workstation's write. The worker reads each in plain German, without path or SQLite's
// words, and the caller can tell them apart by their code; once the file is back the row is stored.
#include "EngineFixture.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/values/Errors.h"
#include "support/FaultyDisk.h"
#include "support/PlainGermanText.h"

namespace
{

class FileRefusal : public EngineTest
{
protected:
    void SetUp() override
    {
        InstallFaultyDisk();
        EngineTest::SetUp();
    }
};

} // namespace

TEST_F(FileRefusal, EachRefusalOfTheFileIsToldInPlainGermanWithItsCode)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    const struct {
        const char* name;
        DiskFault fault;
        const char* text;
        DbErrorCode code;
    } cases[] = {
        {"full", DiskFault::Full,
            "Die Änderung kann nicht gespeichert werden: Auf dem Laufwerk ist kein Platz mehr frei.",
            DbErrorCode::Io},
        {"read-only folder", DiskFault::ReadOnlyFolder, "Die Datenbankdatei ist schreibgeschützt.",
            DbErrorCode::Io},
        {"share gone", DiskFault::Gone,
            "Die Datenbankdatei kann nicht gelesen oder geschrieben werden: Das Laufwerk meldet einen Lese- "
            "oder Schreibfehler.",
            DbErrorCode::Io},
        {"busy", DiskFault::Busy,
            "Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen Sie es erneut.",
            DbErrorCode::Busy},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        {
            const ScopedDiskFault fault(c.fault);
            // Another workstation's write is not waited for here: the refusal is the same after it.
            const WithoutOtherWorkstationWait noWait;
            try {
                addCustomer(t, id, id, "Neu");
                ADD_FAILURE() << "stored";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.message().toStdString(), c.text);
                EXPECT_EQ(e.code(), c.code);
                EXPECT_EQ(UnplainPart(e.message()).toStdString(), "") << e.message().toStdString();
            }
        }
        ASSERT_EQ(t.state(), dsInsert);
        t.post();
        EXPECT_EQ(db->rowCount("Kunden"), id);
    }
}
