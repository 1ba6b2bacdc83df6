/*
 * Checks the number scheme of the print forms, the layout file names and the registry table. The
 * first two tests call functions that need no table; the others run on the fixture's registry,
 * where base rows exist from the start and variants are added per test. Registration is driven by
 * layout files in the folder and by the queued answer to its question.
 */
#include "printforms/registry/PrintFormRegistry.h"

#include "PrintFormRegistryFixture.h"
#include "core/documents/DMFakturaPrint.h"
#include "printforms/registry/PrintFormTypes.h"

TEST(PrintFormTypes, FamiliesGroupsAndTheCatalogue)
{
    // Two numbers are of one family when they agree without their last two digits: 39512 and 39500
    // do (395), 39512 and 39000 do not (395 and 390).
    const struct {
        int a, b;
        bool same;
    } families[] = {{0, 10000, false}, {22105, 22000, false}, {39512, 39500, true}, {39512, 39000, false},
        {10001, 10099, true}, {10000, 10001, true}};
    for (const auto& c : families)
        EXPECT_EQ(SameFormFamily(c.a, c.b), c.same) << c.a << " " << c.b;
    // The selection group is coarser than the type: it cuts to thousands, the type to hundreds.
    EXPECT_EQ(PrintFormSelectGroup(22200), 22000);
    EXPECT_EQ(PrintFormSelectGroup(39500), 39000);
    EXPECT_EQ(PrintFormTypeOf(39512), 39500);

    // Fixed count, so adding or removing a catalogue entry means changing it here too.
    EXPECT_EQ(PrintFormTypeDefs().size(), 73u);
    ASSERT_NE(FindPrintFormType(22100), nullptr);
    EXPECT_STREQ(FindPrintFormType(22100)->reportClass, "TQRAdrProto");
    EXPECT_STREQ(FindPrintFormType(81000)->reportClass, "TQR_FaktList01");
    EXPECT_EQ(FindPrintFormType(77000), nullptr);
    // The lookup wants the exact base number; a variant number such as 10001 finds nothing.
    EXPECT_EQ(FindPrintFormType(10001), nullptr);
}

TEST(PrintFormRegistry, OnlyPlainLayoutNamesReachTheLayoutFolder)
{
    // The whole name must be ORM, digits and .QFD in either case. Path parts, a further extension
    // and even a trailing line break make it invalid, and the path function then returns an empty
    // string.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"ORM10001.QFD", true}, {"orm22100.qfd", true}, {"ORM123456.QFD", true}, {"ORM.QFD", false},
        {"ORM1000A.QFD", false}, {"../ORM10001.QFD", false}, {"ORM10001.QFD/..", false},
        {"ORM10001.QFD\n", false}, {"C:\\ORM10001.QFD", false}, {"ORM10001.QFD.bak", false}, {"", false},
        {"/etc/passwd", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLayoutFileName(QString::fromLatin1(c.name)), c.ok) << c.name;
        EXPECT_EQ(LayoutFilePath(QString::fromLatin1(c.name)).isEmpty(), !c.ok) << c.name;
    }
}

class PrintFormRegistryTest : public PrintFormRegistryFixture
{
};

TEST_F(PrintFormRegistryTest, PathTitleExistenceAndDefaults)
{
    EXPECT_EQ(PrintFormPath(10001), layoutFolder + "ORM10001.QFD");
    EXPECT_EQ(PrintFormPath(0), layoutFolder + "ORM00000.QFD");
    EXPECT_EQ(PrintFormPath(5), layoutFolder + "ORM00005.QFD");
    EXPECT_EQ(PrintFormFileName(123456), QStringLiteral("ORM123456.QFD"));

    // 12003 goes in before 12001, so the default 12001 expected below shows that the lowest number
    // wins, not the first row added.
    addVariant(12003, QStringLiteral("Angebot B"));
    addVariant(12001, QStringLiteral("Angebot A"));
    addVariant(10007, QStringLiteral("Rechnung"));
    addVariant(13001, QStringLiteral("Auftrag geschützt?"), QVariant()); // null protect: never a default
    addVariant(40002, QStringLiteral("Lieferschein"), true);

    EXPECT_TRUE(PrintFormExists(10000));
    EXPECT_TRUE(PrintFormExists(12003));
    EXPECT_FALSE(PrintFormExists(12002));
    EXPECT_EQ(GetPrintFormTitle(10000), QStringLiteral("Rechnungsformular"));
    EXPECT_EQ(GetPrintFormTitle(12003), QStringLiteral("Angebot B"));
    EXPECT_EQ(GetPrintFormTitle(12002), QString());

    // Several kinds share a form: 2, 7 and the unknown -1 give 10007. 0 means no default; neither
    // 13001 with its null protect nor the protected 40002 is offered for a kind listed here.
    const struct {
        int kind, form;
    } docs[] = {{0, 12001}, {1, 0}, {2, 10007}, {7, 10007}, {-1, 10007}, {4, 0}, {6, 0}};
    for (const auto& c : docs)
        EXPECT_EQ(DefaultDocumentPrintForm(c.kind), c.form) << c.kind;
    // No variant of 15000 was added, so there is no default.
    EXPECT_EQ(DefaultPrintForm(15000), 0);
}

TEST_F(PrintFormRegistryTest, RegisterTakesLayoutFilesOfKnownTypes)
{
    addVariant(10001, QStringLiteral("Alter Titel"));
    addVariant(10002, QStringLiteral("Bleibt"));
    writeLayout("ORM10001.QFD", "OPTIONS:PRINDEX=-1;\r\nFRMTITLE:Neuer Titel\r\n");
    writeLayout("ORM10002.QFD", "OPTIONS:PRINDEX=-1;\r\n"); // no title: keeps the old one
    writeLayout("ORM10003.QFD", "frmtitle:Klein geschrieben\r\n");
    writeLayout("ORM10004.QFD", "OPTIONS:PRINDEX=-1;\r\n");
    // The number is well formed, but its type 12300 is not registered, so the file must be
    // skipped.
    writeLayout("ORM12345.QFD", "FRMTITLE:Kein Basisformular 12300\r\n");
    writeLayout("ORM00000.QFD", "FRMTITLE:Null\r\n");
    writeLayout("ORMabcde.QFD", "FRMTITLE:Buchstaben\r\n");
    writeLayout("ORM22100.QFD", "FRMTITLE:Basis ersetzt\r\n");

    // "Nein": titles stay, new files are registered.
    boxes->enqueue(MessageAnswer::No);
    // The answer has to be queued before the call, which asks its question while it runs.
    RegisterPrintForms();
    ASSERT_EQ(boxes->texts(), QStringList{"Sollen vorhandene Formularnamen ersetzt werden?"});
    EXPECT_EQ(titleOf(10001), QStringLiteral("Alter Titel"));
    EXPECT_EQ(titleOf(10003), QStringLiteral("Klein geschrieben"));
    // Registered although the file has no title line; the row then has an empty title.
    EXPECT_EQ(titleOf(10004), QString());
    EXPECT_EQ(titleOf(12345), QStringLiteral("<none>"));
    EXPECT_EQ(titleOf(0), QStringLiteral("<none>"));
    EXPECT_EQ(titleOf(22100), QStringLiteral("Adressen-Journal"));
    EXPECT_EQ(GetPrintFormTitle(10003), QStringLiteral("Klein geschrieben"));
    // 10001 to 10004 are all registered by now, and the lowest is the default.
    EXPECT_EQ(DefaultPrintForm(10000), 10001);

    // "Ja": titles found in the files replace the registered ones, base rows included.
    boxes->enqueue(MessageAnswer::Yes);
    // Runs on the rows the first pass left, so this part depends on the one above.
    RegisterPrintForms();
    EXPECT_EQ(titleOf(10001), QStringLiteral("Neuer Titel"));
    EXPECT_EQ(titleOf(10002), QStringLiteral("Bleibt"));
    EXPECT_EQ(titleOf(22100), QStringLiteral("Basis ersetzt"));
    // One question per pass, however many files are found.
    EXPECT_EQ(boxes->count(), 2);
}
