#include "AuslagFixture.h"
#include "accounts/Auslag.h"
#include "core/data/ArchiveMoveJournal.h"
#include "platform/db/locks/LockManager.h"
#include "support/TwoSessions.h"

#include <QFile>

#include <utility>

namespace
{

// The moves the lists start: open receivables into the archive's invoices, the others by name.
const AuslagTableNames kAuslagCases[] = {
    {"OpKopf.DB", "OPSatz.db", "Rechkopf.DB", "Rechsatz.db"},
    {"LSkopf.DB", "LSsatz.DB", "LSkopf.DB", "LSsatz.DB"},
    {"Angkopf.DB", "AngSatz.DB", "Angkopf.DB", "AngSatz.DB"},
};

class AuslagMoveTest : public AuslagFixture
{
protected:
    void SetUp() override
    {
        AuslagFixture::SetUp();
        createModule();
    }
};

TEST_F(AuslagMoveTest, MarkedDocumentsMoveWithTheirLinesUnderNewIds)
{
    for (const AuslagTableNames& names : kAuslagCases) {
        SCOPED_TRACE(names.sourceHeaders.toStdString());
        // An archived document already holds id 50 and line id 700.
        {
            Table archived(MandantAblgPath, names.targetHeaders);
            archived.open();
            archived.appendRecord({50});
            archived.edit();
            archived.fieldByName(QStringLiteral("R_Nr"))->setAsString(QStringLiteral("ALT"));
            archived.post();
            Table archivedLines(MandantAblgPath, names.targetLines);
            archivedLines.open();
            archivedLines.append();
            archivedLines.fieldByName(QStringLiteral("S_ID"))->setAsInteger(700);
            archivedLines.fieldByName(QStringLiteral("S_Ref"))->setAsInteger(50);
            archivedLines.post();
        }
        addDocument(names, 10, true, 2);
        addDocument(names, 11, false, 1);
        addDocument(names, 12, true, 0); // a header without lines moves alone
        addDocument(names, 13, true, 3);

        std::vector<std::pair<int, int>> steps;
        const AuslagRunResult result
            = RunAuslagerung(names, [&](int position, int total) { steps.emplace_back(position, total); });
        EXPECT_EQ(result.marked, 3);
        EXPECT_EQ(result.moved, 3);
        EXPECT_TRUE(result.failed.isEmpty());
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

        const auto working = documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines);
        EXPECT_EQ(working.keys(), QStringList{"R-11"});
        const auto archive = documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines);
        EXPECT_EQ(archive.keys(), (QStringList{"ALT", "R-10", "R-12", "R-13"}));
        // New ids follow the highest archived one, in the order of the working table.
        EXPECT_EQ(archive["R-10"].id, 51);
        EXPECT_EQ(archive["R-12"].id, 52);
        EXPECT_EQ(archive["R-13"].id, 53);
        EXPECT_EQ(archive["R-10"].quantities, (QList<double>{1, 2}));
        EXPECT_TRUE(archive["R-12"].quantities.isEmpty());
        EXPECT_EQ(archive["R-13"].quantities, (QList<double>{1, 2, 3}));
        for (const int lineId : archive["R-10"].lineIds + archive["R-13"].lineIds)
            EXPECT_GT(lineId, 700);
        // Fields are copied by name; an empty source field leaves the target empty.
        Table moved(MandantAblgPath, names.targetHeaders);
        moved.open();
        ASSERT_TRUE(moved.locate(QStringLiteral("R_Nr"), QStringLiteral("R-13")));
        EXPECT_EQ(moved.fieldByName(QStringLiteral("R_KMatch"))->asString(), "Kunde 13");
        EXPECT_TRUE(moved.fieldByName(QStringLiteral("R_OMatch"))->isNull());
        EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));

        // A second run continues after the highest archived id.
        addDocument(names, 14, true, 1);
        EXPECT_EQ(RunAuslagerung(names).moved, 1);
        EXPECT_EQ(documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines)["R-14"].id, 54);
    }
}

TEST_F(AuslagMoveTest, NothingMarkedMovesNothing)
{
    const AuslagTableNames& names = kAuslagCases[1];
    addDocument(names, 10, false, 2);
    const AuslagRunResult result = RunAuslagerung(names);
    EXPECT_EQ(result.marked, 0);
    EXPECT_EQ(result.moved, 0);
    EXPECT_EQ(documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines).size(), 1);
    EXPECT_TRUE(documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines).isEmpty());
    EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
}

// A document another workstation holds, by its header or by one of its lines, stays where it is
// with its mark and is named with the holder; the others move. The holds are asked inside the
// move's write transaction, and the run's own locks keep the others off until it commits.
TEST_F(AuslagMoveTest, ADocumentAnotherWorkstationHoldsStaysWhereItIs)
{
    const AuslagTableNames& names = kAuslagCases[0];
    addDocument(names, 10, true, 2);
    addDocument(names, 11, true, 2);
    addDocument(names, 12, true, 1);
    const auto rowOf = [](const QString& table, const char* field, int value) {
        Table t(MandantDataPath, table);
        t.open();
        EXPECT_TRUE(t.locate(QString::fromLatin1(field), value));
        return t.rowId();
    };
    TwoSessions sessions(NetdirPath);
    const QString headers = LockManager::tableKey(names.sourceHeaders);
    const QString lines = LockManager::tableKey(names.sourceLines);
    sessions.otherLocks.lockRecord(MandantDataPath, headers, rowOf(names.sourceHeaders, "R_ID", 10));
    sessions.otherLocks.lockRecord(MandantDataPath, lines, rowOf(names.sourceLines, "S_ID", 1102));

    const AuslagRunResult result = RunAuslagerung(names);
    EXPECT_EQ(result.marked, 3);
    EXPECT_EQ(result.moved, 1);
    EXPECT_EQ(result.left,
        (QStringList{"R-10: Datensatz ist gesperrt von anna.", "R-11: Datensatz ist gesperrt von anna."}));
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const auto working = documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines);
    EXPECT_EQ(working.keys(), (QStringList{"R-10", "R-11"}));
    EXPECT_EQ(working["R-11"].quantities, (QList<double>{1, 2}));
    EXPECT_EQ(
        documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines).keys(), QStringList{"R-12"});
    // The run let go of everything it held.
    sessions.otherLocks.releaseAll();
    EXPECT_NO_THROW(
        sessions.otherLocks.lockRecord(MandantDataPath, headers, rowOf(names.sourceHeaders, "R_ID", 11)));
    sessions.otherLocks.releaseAll();
    EXPECT_EQ(AuslagEndNotice(result.left),
        "Datenauslagerung beendet.\r\r2 Belege wurden nicht ausgelagert, weil sie an einem anderen "
        "Arbeitsplatz bearbeitet werden:\rR-10: Datensatz ist gesperrt von anna.\rR-11: Datensatz ist "
        "gesperrt von anna.\rSie bleiben in den aktuellen Daten.");
}

namespace
{

// What an interruption leaves of moving document 20: its journal entry (archive id 90) and, when
// the archive committed, the copy's header.
bool leaveInterruptedMoveOf20(const AuslagTableNames& names, bool archived)
{
    if (archived) {
        Table copy(MandantAblgPath, names.targetHeaders);
        copy.open();
        copy.appendRecord({90});
        copy.edit();
        copy.fieldByName(QStringLiteral("R_Nr"))->setAsString(QStringLiteral("R-20"));
        copy.post();
    }
    ArchiveMoveJournal journal
        = DocumentMoveJournal(names.sourceHeaders, names.sourceLines, names.targetHeaders);
    journal.items.append(DocumentMoveItem(20, 90));
    return WriteArchiveMoveJournal(MandantDataPath, journal, nullptr);
}

} // namespace

// The journal as an interruption leaves it: the archive copies committed or not.
TEST_F(AuslagMoveTest, TheStartFinishesOrUndoesAnInterruptedMove)
{
    const AuslagTableNames& names = kAuslagCases[1];
    for (const bool archived : {false, true}) {
        SCOPED_TRACE(archived);
        addDocument(names, 20, true, 2);
        addDocument(names, 21, true, 1);
        // Document 21's copy failed: only 20 is in flight.
        ASSERT_TRUE(leaveInterruptedMoveOf20(names, archived));
        freeModule();
        createModule();
        const auto working = documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines);
        EXPECT_EQ(working.keys(), archived ? QStringList{"R-21"} : (QStringList{"R-20", "R-21"}));
        EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
        EXPECT_EQ(boxes->count(), 0);
        DeleteDocumentsById(MandantDataPath, names.sourceHeaders, names.sourceLines, {20, 21});
        DeleteDocumentsById(MandantAblgPath, names.targetHeaders, names.targetLines, {90});
    }
}

// Without a restart the next run finishes the journal before it writes its own.
TEST_F(AuslagMoveTest, TheNextRunFinishesAnInterruptedMoveFirst)
{
    const AuslagTableNames& names = kAuslagCases[1];
    addDocument(names, 20, false, 2);
    ASSERT_TRUE(leaveInterruptedMoveOf20(names, true));
    addDocument(names, 21, true, 1);
    const AuslagRunResult result = RunAuslagerung(names, {});
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.moved, 1);
    EXPECT_TRUE(documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines).isEmpty());
    EXPECT_EQ(documentsIn(MandantAblgPath, names.targetHeaders, names.targetLines).keys(),
        (QStringList{"R-20", "R-21"}));
    EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
}

TEST_F(AuslagMoveTest, ADamagedJournalStaysAndIsReported)
{
    const AuslagTableNames& names = kAuslagCases[1];
    addDocument(names, 20, true, 1);
    {
        QFile f(ArchiveMoveJournalPath(MandantDataPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("VERIMO-AUSLAGERUNG 1\nLSkopf.DB\n20\tx\n");
    }
    freeModule();
    createModule();
    EXPECT_TRUE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Eine unterbrochene Datenauslagerung konnte nicht abgeschlossen werden!\r"
                    "Bitte prüfen Sie die Ablage."});
    EXPECT_EQ(documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines).size(), 1);
}

// A journal the documents' move wrote before every move had one, and beside it a damaged journal of
// another move: the first is finished, the second stays and is reported.
TEST_F(AuslagMoveTest, AnOlderJournalIsFinishedBesideADamagedOne)
{
    const AuslagTableNames& names = kAuslagCases[1];
    addDocument(names, 20, true, 2);
    addDocument(names, 21, true, 1);
    {
        Table copy(MandantAblgPath, names.targetHeaders);
        copy.open();
        copy.appendRecord({90});
    }
    const QString damaged = ArchiveMoveJournalPath(MandantDataPath, QStringLiteral("AUSLAGZE.JRN"));
    for (const auto& [path, text] :
        {std::pair{ArchiveMoveJournalPath(MandantDataPath),
             "VERIMO-AUSLAGERUNG 1\nLSkopf.DB\tLSsatz.DB\tLSkopf.DB\tLSsatz.DB\n20\t90\n"},
            std::pair{damaged, "VERIMO-AUSLAGERUNG 2\nZeiterf.DB\tZ_ID\n"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    freeModule();
    createModule();
    EXPECT_EQ(
        documentsIn(MandantDataPath, names.sourceHeaders, names.sourceLines).keys(), QStringList{"R-21"});
    EXPECT_FALSE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
    EXPECT_TRUE(QFile::exists(damaged));
    EXPECT_EQ(boxes->count(), 1);
}

} // namespace
