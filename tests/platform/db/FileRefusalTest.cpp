// The database file refuses a write: a full drive, a folder that may not be written, a share gone,
// another workstation's write. The worker reads each in plain German, without path or SQLite's
// words, and the caller can tell them apart by their code; once the file is back the row is stored.
#include "EngineFixture.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/values/Errors.h"
#include "support/FaultyDisk.h"
#include "support/PlainGermanText.h"

#include <cerrno>
#include <memory>

namespace
{

class FileRefusal : public EngineTest
{
protected:
    void SetUp() override
    {
        InstallFaultyDisk();
        EngineTest::SetUp();
        createCustomers();
        customers = std::make_unique<Table>(dir.path(), "Kunden");
        customers->open();
    }
    void TearDown() override
    {
        customers.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<Table> customers;
};

} // namespace

TEST_F(FileRefusal, EachRefusalOfTheFileIsToldInPlainGermanWithItsCode)
{
    Table& t = *customers;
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

TEST_F(FileRefusal, ANewRowIsDroppedWhenItsNumberCannotBeGivenBack)
{
    Table& t = *customers;
    const struct {
        const char* name;
        DiskFault fault;
        qint64 nextAfter; // the number drawn for the dropped row, plus this
    } cases[] = {
        {"room", DiskFault::None, 0},
        {"full", DiskFault::Full, 1},
        {"read-only folder", DiskFault::ReadOnlyFolder, 1},
        {"share gone", DiskFault::Gone, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.append();
        const qint64 id = db->nextFreeId("Kunden", "K_ID");
        t.fieldByName("K_ID")->setAsInteger(int(id));
        t.fieldByName("K_Match")->setAsString("Neu");
        {
            const ScopedDiskFault fault(c.fault);
            if (c.fault != DiskFault::None) {
                EXPECT_THROW(t.post(), EDatabaseError);
            }
            ASSERT_NO_THROW(t.cancel());
        }
        EXPECT_EQ(t.state(), dsBrowse);
        EXPECT_EQ(db->rowCount("Kunden"), 0);
        // A number the file refused to take back is not given again.
        EXPECT_EQ(db->nextFreeId("Kunden", "K_ID"), id + c.nextAfter);
    }
}

// A file outside the database (the rights file, a backup, an export) refused by the system: the
// worker learns which of the causes he can act on it was.
TEST(FileErrnoReason, EachCauseIsToldAsWhatTheWorkerCanDoAboutIt)
{
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "Auf dem Laufwerk ist kein Platz mehr frei."},
        {EDQUOT, "Auf dem Laufwerk ist kein Platz mehr frei."},
        {EACCES, "Es fehlt das Recht, die Datei zu ändern."},
        {EROFS, "Das Laufwerk ist schreibgeschützt."},
        {ENOENT, "Die Datei ist nicht erreichbar."},
        {EIO, "Das Laufwerk meldet einen Lese- oder Schreibfehler."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FileErrnoReasonText(c.error).toStdString(), c.text);
    }
}
