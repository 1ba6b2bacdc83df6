#include "printforms/frame/ReportEntries.h"

#include <gtest/gtest.h>

// Entries of forms that later modules bring refuse clearly until their module assigns them, and
// then pass their arguments on in the order of their forms.

TEST(ReportEntries, RefuseUntilAssignedThenPassTheirArgumentsOn)
{
    try {
        PrintAngebotReport(5, true, QStringLiteral("ORM12001.QFD"));
        FAIL() << "no error";
    } catch (const UnassignedHookError& e) {
        EXPECT_STREQ(e.what(), "Funktion nicht verfügbar: PrintAngebotReport");
    }

    QStringList seen;
    ReportEntries().PrintFaktList01Report
        = [&](bool preview, const QString& suffix, const QString& layout, const QString& index,
              const QString& table, const QString& db) {
              seen = {preview ? "Vorschau" : "Druck", suffix, layout, index, table, db};
          };
    PrintFaktList01Report(true, "Rechnungen", "ORM81001.QFD", "R_INr", "Rechkopf.DB", "AblageDB");
    ReportEntries().PrintFaktList01Report.reset();
    EXPECT_EQ(
        seen, (QStringList{"Vorschau", "Rechnungen", "ORM81001.QFD", "R_INr", "Rechkopf.DB", "AblageDB"}));
}
