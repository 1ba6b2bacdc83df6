// The plan check: which object services no tour can plan, and why.
#include "planning/plancheck/Plancheck.h"

#include "GenerationFixture.h"
#include "core/documents/DataTool.h"
#include "planning/plancheck/PlanCheckReport.h"
#include "support/WidgetFind.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

// Checks the planning of object services in two stages. The first test feeds the match function
// single combinations of weekday, pattern, digits and code and compares its result number. The
// fixture then stores tours, objects and services, and the remaining tests compare the report
// built from those rows line by line. The same report is also followed into the window's text
// field and the saved file.
TEST(PlanCheck, MatchTourTaetig)
{
    struct Case {
        int weekday;
        QString pattern;
        QString digits;
        QString code;
        int result;
    };
    // 0 is a match, -1 a weekday that does not fit, -2 a fitting weekday whose code the pattern
    // lacks. Weekday 2 is in "2", but "B" lacks "A", so -2; with "AB" it is 0. An empty pattern
    // and blank digits restrict nothing.
    const Case cases[] = {
        {1, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("A"), -1},
        {2, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("A"), -2},
        {2, QStringLiteral("AB"), QStringLiteral("2"), QStringLiteral("A"), 0},
        {3, QStringLiteral("B"), QStringLiteral("*"), QStringLiteral("*"), 0},
        {7, QString(), QString(), QStringLiteral("C"), 0},
        {5, QStringLiteral("B"), QStringLiteral(" "), QString(), 0},
        {0, QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"), -1}, // a tour without weekday
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchTourTaetig(c.weekday, c.pattern, c.digits, c.code), c.result)
            << c.weekday << " [" << c.pattern.toStdString() << "] [" << c.digits.toStdString() << "] ["
            << c.code.toStdString() << "]";
}

class PlanCheckData : public GenerationFixture
{
protected:
    void SetUp() override
    {
        GenerationFixture::SetUp();
        for (int nr : {1, 2, 3})
            addObjekt(nr);
        // Monday's tour 1 and Tuesday's tour 2 both serve object 1. Object 3 is on tour 2 alone.
        addTour(1, 1, QDate(2030, 1, 7), QStringLiteral("A"));
        addTour(2, 2, QDate(2030, 1, 8), QStringLiteral("B"));
        addTourObjekt(1, 1);
        addTourObjekt(2, 1);
        addTourObjekt(2, 3);
        addService(1, 10, 1, {{"TS_Wtag", "2"}, {"TS_ServiceID", "A"}}); // Tuesday's tour takes only B
        // Days 3 and 5 meet neither the Monday nor the Tuesday tour of object 1.
        addService(1, 11, 1, {{"TS_Wtag", "35"}, {"TS_ServiceID", "A"}});
        addService(1, 12, 1, {{"TS_Wtag", "*"}, {"TS_ServiceID", "*"}});
        addService(2, 13); // object on no tour
        addService(3, 14, 1, {{"TS_Wtag", "2"}, {"TS_ServiceID", "B"}});
    }
};

TEST_F(PlanCheckData, ListsEveryUnplannableServiceWithItsReason)
{
    // Services 12 and 14 are absent because a tour fits them. Service 10 fails tour 1 by weekday
    // and tour 2 by code; the code is the reason reported, as that tour came closer.
    const QStringList expected{QStringLiteral("Nicht planbare Objekt-Tätigkeiten"), QString(),
        QStringLiteral("ObjNr. T-Nr. Fehlerursache"), QString(60, QLatin1Char('-')),
        QStringLiteral("     1    10 Unpassendes Dienstkennzeichen [A]"),
        QStringLiteral("     1    11 Unpassende(r) Wochentag(e) [35]"),
        QStringLiteral("     2    13 Keine Tour-Zuordnung")};
    EXPECT_EQ(BuildPlanCheckReport(), expected);

    // The window shows the report when activated and saves it in code page 1252 with CR LF.
    TF_PlanCheck form;
    form.FormActivate();
    auto* memo = FindChildNamed<QPlainTextEdit>(&form, "Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), expected.join(QLatin1Char('\n')));
    const QString path = home.path() + QStringLiteral("/Plancheck.txt");
    // Set before the click, so that saving takes this path instead of asking the user.
    form.chooseSaveFile = [&path](const QString& proposal) {
        EXPECT_TRUE(proposal.endsWith(QStringLiteral("Plancheck.txt")));
        return path;
    };
    FindChildNamed<QPushButton>(&form, "btnSpeichern")->click();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("Nicht planbare Objekt-T\xe4tigkeiten\r\n\r\nObjNr."));
    EXPECT_TRUE(bytes.endsWith("Keine Tour-Zuordnung\r\n"));
}

TEST_F(PlanCheckData, ObjectsInNumberOrderTheirServicesInIdOrder)
{
    // Stored out of order: object 5 before 4, the services of object 4 against their ids.
    for (int nr : {5, 4})
        addObjekt(nr);
    // Id 100 is stored before 99, so storage order would put service 21 ahead of 20.
    addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 100}, {"TS_Objekt", 4}, {"TS_Taetigkeit", 21}});
    addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 99}, {"TS_Objekt", 4}, {"TS_Taetigkeit", 20}});
    // The link alone counts as a tour assignment, so service 22 fails by weekday even with "*".
    addTourObjekt(9, 5); // tour 9 has no tour row
    addService(5, 22, 1, {{"TS_Wtag", "*"}});
    const QStringList report = BuildPlanCheckReport();
    // Four heading lines and six services: 10, 11, 13, 20, 21 and 22. The slice from index 6 skips
    // the headings and both lines of object 1.
    ASSERT_EQ(report.size(), 10);
    EXPECT_EQ(report.mid(6),
        (QStringList{QStringLiteral("     2    13 Keine Tour-Zuordnung"),
            QStringLiteral("     4    20 Keine Tour-Zuordnung"),
            QStringLiteral("     4    21 Keine Tour-Zuordnung"),
            QStringLiteral("     5    22 Unpassende(r) Wochentag(e) [*]")}));
}
