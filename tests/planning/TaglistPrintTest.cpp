// The day-list papers as printed (PDF text): day list, work reports, appointment lists and work
// sheets; and what the window's printing prepares (period, reminder list, form files).
#include "TaglistFixture.h"
#include "core/data/Datamod1.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Globals.h"
#include "planning/daylist/TaglistPrintRun.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/report/ReportDesign.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/planning/DayListReports.h"
#include "printforms/registry/ReportFormClasses.h"
#include "shell/texts/ViewRtf.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace
{

// Prints the day-list papers for real, but catches each report before it leaves the program. The
// output handler installed in SetUp writes the report to a PDF file, counts it and keeps the text
// of its pages, which the tests then search. Each output replaces the text of the one before, so a
// check sees the latest paper only. Most tests change rows of the base fixture first and print
// afterwards; others call the functions that prepare printing, such as filters, reminder lines and
// form paths, without printing at all.
class TaglistPrint : public TaglistFixture
{
protected:
    void SetUp() override
    {
        TaglistFixture::SetUp();
        // Done before the first print, so that the report classes are known by the time a test
        // needs one.
        RegisterReportFormClasses();
        // Takes the place of the normal output for preview and print alike, since the flag is
        // ignored. The running number gives each report its own file.
        previous_ = SetReportOutputHandler([this](Report& report, bool) {
            ++outputs;
            const QString file = home.file(QStringLiteral("tagliste%1.pdf").arg(outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it must be replaced before the fixture
        // is destroyed.
        SetReportOutputHandler(previous_);
        TaglistFixture::TearDown();
    }

    // Joined without a separator; tests that care where a page ends look into pages instead.
    QString text() const { return pages.join(QString()); }

    QStringList pages;
    int outputs = 0;

private:
    ReportOutputHandler previous_;
};

// The print functions take the day as text in this form, for example 07.01.2030.
QString DayText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TEST_F(TaglistPrint, DayListShowsTheTourDaysObjectsAndActivities)
{
    PrintTagListReport(DayText(today), QStringLiteral("3"), QStringLiteral("Meier"), false, QString());
    ASSERT_EQ(outputs, 1);
    const QString all = text();
    // The bracketed texts come from the activities: backlog 1 of activity 300 and the service id
    // "*".
    for (const char* expected :
        {"Tagesliste für den", "Meier", "Sonne Eingang", "Tätigkeits-Nr.", "[1]", "[*]", "Ende der Liste"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
    // The word boundaries keep a longer number such as 300 from counting as service 30.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\b30\\b"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\b31\\b"))));
    // Another tour's objects stay out.
    EXPECT_FALSE(all.contains(QStringLiteral("Haus Mond")));

    // A tour and day without a list: headings and the end only; a text that is no date the same.
    for (const QString& date : {DayText(today.addDays(1)), QStringLiteral("3' OR 1=1")}) {
        PrintTagListReport(date, QStringLiteral("3"), QStringLiteral("Meier"), false, QString());
        EXPECT_TRUE(text().contains(QStringLiteral("Ende der Liste"))) << date.toStdString();
        EXPECT_FALSE(text().contains(QStringLiteral("Sonne Eingang"))) << date.toStdString();
    }
}

TEST_F(TaglistPrint, WorkReportsStartEveryObjectOnANewPage)
{
    // A second object on tour day 100, so that the report has a page break to make.
    addRow(
        "TglObj.DB", {{"A_TOID", 203}, {"A_TourID", 100}, {"A_ObjektNr", 13}, {"A_ObjektBez", "Haus Mond"}});
    addActivity(305, 100, 13, 30, 0);
    PrintTaglist02Report(DayText(today), QStringLiteral("3"), QStringLiteral("Meier"), false, QString());
    // Asserted, because the checks below index both pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Arbeitsbericht für den")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sonne Eingang")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Haus Mond")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Haus Mond")));
    // The name belongs to the heading, so it has to be repeated on the second object's page.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Meier")));
}

TEST_F(TaglistPrint, WorkSheetShowsTheAppointmentWithObjectAddressAndDeliveryNote)
{
    // The appointment points to this row through T_LsID = 77; the sheet shows the note's number
    // LS-0077, not the id.
    addRow("LSkopf.DB", {{"R_ID", 77}, {"R_Nr", "LS-0077"}, {"R_ObjektNr", 12}});
    Table t(MandantDataPath, "TermObj.DB");
    t.open();
    ASSERT_TRUE(t.locate("T_ID", 500));
    t.edit();
    t.fieldByName("T_LsID")->setAsInteger(77);
    t.fieldByName("T_Text")->setAsString("Alle Fenster im Erdgeschoss");
    t.fieldByName("T_Betreuer")->setAsString("Frau Kurz");
    t.post();
    t.close();

    // The filter selects by object and day; heading, object line and address are handed over as
    // ready text.
    PrintArbeitsschein01Report(false, ArbeitsscheinFilter(12, today), DayText(today),
        QStringLiteral("12 : Haus Sonne"), ObjektAddressText(12), QString());
    const QString all = text();
    for (const QString& expected :
        {QStringLiteral("Arbeitsschein für den"), DayText(today), QStringLiteral("12 : Haus Sonne"),
            QStringLiteral("Sonnenweg 1, 12345 Sonnental"), QStringLiteral("Lieferschein"),
            QStringLiteral("LS-0077"), QStringLiteral("Alle Fenster im Erdgeschoss"),
            QStringLiteral("Frau Kurz"), QStringLiteral("Ende der Liste")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();

    // A done appointment is left out.
    t.open();
    ASSERT_TRUE(t.locate("T_ID", 500));
    t.edit();
    t.fieldByName("T_Erledigt")->setAsBoolean(true);
    t.post();
    PrintArbeitsschein01Report(
        false, ArbeitsscheinFilter(12, today), DayText(today), QString(), QString(), QString());
    // Until a new output arrives, text() still holds the first sheet, which contains this
    // sentence. The check therefore also fails if the second call prints nothing.
    EXPECT_FALSE(text().contains(QStringLiteral("Alle Fenster im Erdgeschoss")));
}

TEST_F(TaglistPrint, AppointmentListsCarryTheHeadingAndTheirColumns)
{
    // The four functions share one signature. The column that must be absent tells the lists
    // apart, so a list printed with another's layout is noticed.
    const struct {
        void (*print)(bool, const QString&, const QString&, const QString&, const QString&);
        const char* column;
        const char* absent;
    } cases[] = {
        {PrintTermlist00Report, "Objektbezeichnung", "Mitarbeiter"},
        {PrintTermlist01Report, "Obj-Nr.", "Mitarbeiter"},
        {PrintTermlist02Report, "Datum", "Objektbezeichnung"},
        {PrintTermlist03Report, "Mitarbeiter", "Objektbezeichnung"},
    };
    for (const auto& c : cases) {
        c.print(false, QString(), QStringLiteral("Termine"), QStringLiteral("Haus Sonne"), QString());
        const QString all = text();
        // The heading is made of the third and fourth argument, joined by a comma.
        EXPECT_TRUE(all.contains(QStringLiteral("Termine, Haus Sonne"))) << c.column;
        EXPECT_TRUE(all.contains(QStringLiteral("Fenster putzen"))) << c.column;
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.column))) << c.column;
        EXPECT_FALSE(all.contains(QString::fromUtf8(c.absent))) << c.column;
    }
}

TEST_F(TaglistPrint, AppointmentLinesOfTheDay)
{
    // Joins the fixture's appointment 500 on the same day, which makes two lines. Its T_LsID of 9
    // needs no stored delivery note.
    addRow("TermObj.DB",
        {{"T_ID", 501}, {"T_Date", today}, {"T_Objekt", 7}, {"T_ObjName", "Garage"}, {"T_Kurztext", "Tor"},
            {"T_LsID", 9}});
    const QStringList lines = TerminListLines(today);
    ASSERT_EQ(lines.size(), 2);
    // The object number is right-aligned to six places, followed by name and short text padded to
    // 30 characters each. " LS" is added because the appointment has a delivery note.
    EXPECT_TRUE(lines.contains(QStringLiteral("     7 ") + QStringLiteral("Garage").leftJustified(30)
        + QLatin1Char(' ') + QStringLiteral("Tor").leftJustified(30) + QStringLiteral(" LS")));
    EXPECT_TRUE(TerminListLines(today.addDays(1)).isEmpty());
    // Object 13 has no address, so only the separators remain: the comma and blank after the
    // street and the blank between postal code and town.
    EXPECT_EQ(ObjektAddressText(13), QStringLiteral(",  "));
    EXPECT_EQ(ObjektAddressText(99), QStringLiteral("Kein Objekt angegeben"));
}

TEST_F(TaglistPrint, ReminderListHasItsBoldHeadingAnEmptyLineAndOneLinePerRow)
{
    // Type 2 marks a reminder, whose text stands in FL_Param. The fixture's own row has type 1 and
    // names a form file there.
    addRow("TglFunc.DB",
        {{"FL_ID", 2}, {"FL_Date", today}, {"FL_TourNr", 3}, {"FL_ObjNr", 12}, {"FL_TaetigNr", 31},
            {"FL_Type", 2}, {"FL_Param", "Schlüssel abholen"}});
    addRow("TglFunc.DB",
        {{"FL_ID", 3}, {"FL_Date", today}, {"FL_TourNr", 3}, {"FL_ObjNr", 12}, {"FL_TaetigNr", 32},
            {"FL_Type", 2}, {"FL_Param", "Streusalz mitnehmen"}});
    const QList<TglFunction> functions = TglFunctionsOf(3, today);
    // Two reminders and the fixture's form row; the form row is part of the functions but must not
    // appear among the lines.
    ASSERT_EQ(functions.size(), 3);
    EXPECT_EQ(ReminderLines(3, today, functions),
        QStringList({QStringLiteral("Erinnerungsliste Tour 3 für den ") + DayText(today), QString(),
            QStringLiteral("Schlüssel abholen"), QStringLiteral("Streusalz mitnehmen")}));
    // Without functions not even the heading is produced.
    EXPECT_TRUE(ReminderLines(4, today, TglFunctionsOf(4, today)).isEmpty());
    EXPECT_TRUE(HasTglFunctions(3, today));
    EXPECT_FALSE(HasTglFunctions(3, today.addDays(1)));
}

TEST_F(TaglistPrint, FormFilesAreOpenedOnlyInsideTheFormFolder)
{
    const QString folder = home.file(QStringLiteral("Form0001"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    // The name is judged after its ".." parts are resolved: "sub/../../x.rtf" goes down one folder
    // and up two, and so ends beside the form folder. None of the files exists, so the answer
    // depends on the path alone.
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"Form1.rtf", true},
        {"sub/Form2.rtf", true},
        {"../Rights.dat", false},
        {"sub/../../x.rtf", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString path = FormFileInFolder(folder, QString::fromLatin1(c.name));
        // An empty path is the refusal; an empty name is refused too, as it names no file.
        EXPECT_EQ(!path.isEmpty(), c.inside) << c.name;
    }
}

TEST_F(TaglistPrint, AssigningAFormKeepsActivityAndSpecialFunctionInStep)
{
    // The special function is found without its id: it shares today's date, tour 3, object 12 and
    // service 30 with activity 300. Both rows must name the new form afterwards.
    SetTaetigkeitForm(300, today, 3, QStringLiteral("Neu.rtf"));
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 300, "A_Param").toString(), "Neu.rtf");
    EXPECT_EQ(stored("TglFunc.DB", "FL_ID", 1, "FL_Param").toString(), "Neu.rtf");
}

TEST_F(TaglistPrint, PeriodPrintsTheChosenPapersOfEveryTourDayInTheRange)
{
    // The fixture has tour days a week ago, today and in a week, and both ends of the range count.
    // Three days with two papers each make 6; today and next week with the day list alone make 2.
    // Days 1 to 6 from now lie between two tour days and give 0.
    const struct {
        QDate from;
        QDate to;
        bool taglist;
        bool worklist;
        int outputs;
    } cases[] = {
        {today.addDays(-7), today.addDays(7), true, true, 6},
        {today, today.addDays(7), true, false, 2},
        {today.addDays(-7), today, false, true, 2},
        {today.addDays(1), today.addDays(6), true, true, 0},
    };
    for (const auto& c : cases) {
        // The counter runs on through the whole test, so each case starts it again.
        outputs = 0;
        TaglistPrintChoice choice{25001, 35001, c.taglist, c.worklist, false, false};
        PrintTaglistPeriod(choice, c.from, c.to);
        EXPECT_EQ(outputs, c.outputs) << c.from.toString().toStdString() << " " << c.taglist << c.worklist;
    }
    // In date order: the last paper is the latest tour day's.
    TaglistPrintChoice lists{25001, 35001, true, false, false, false};
    PrintTaglistPeriod(lists, today.addDays(-7), today.addDays(7));
    EXPECT_TRUE(text().contains(DayText(today.addDays(7))));
}

TEST_F(TaglistPrint, PrintingAnAppointmentsDeliveryNoteDatesItAndAPreviewDoesNot)
{
    // The delivery date lies far in the past, so both keeping it and replacing it with today can
    // be told apart.
    addRow("LSkopf.DB",
        {{"R_ID", 77}, {"R_Nr", "LS-0077"}, {"R_PrintFormNo", 40003}, {"R_LiefDatum", QDate(2020, 1, 2)}});
    // The result is the note's form number in both modes; only the flag decides whether the dates
    // are written.
    EXPECT_EQ(MarkLieferscheinPrinted(77, false), 40003);
    EXPECT_EQ(stored("LSkopf.DB", "R_ID", 77, "R_LiefDatum").toDate(), QDate(2020, 1, 2));
    EXPECT_EQ(MarkLieferscheinPrinted(77, true), 40003);
    EXPECT_EQ(stored("LSkopf.DB", "R_ID", 77, "R_LiefDatum").toDate(), today);
    EXPECT_EQ(stored("LSkopf.DB", "R_ID", 77, "R_DatumDruck").toDate(), today);
    // No delivery note has id 78, so there is no form number to give back.
    EXPECT_EQ(MarkLieferscheinPrinted(78, true), 0);
}

// The object of the day list and of the work sheet is gone: its fields print empty, never those of
// the object the table happened to stand on (here the only one left).
TEST_F(TaglistPrint, PapersOfADeletedObjectPrintNoOtherObject)
{
    // Object 13 gets texts that occur nowhere else, then object 12 is deleted. Any of these texts
    // on a paper of object 12 must have been read from the wrong row.
    Table objects(MandantDataPath, "Objekte.DB");
    objects.open();
    ASSERT_TRUE(objects.locate("O_Nr", 13));
    objects.edit();
    objects.fieldByName("O_Notizen")->setAsString("Notiz vom Mondhaus");
    objects.fieldByName("O_Name2")->setAsString("Mondhaus GmbH");
    objects.fieldByName("O_Selektion")->setAsString("Mondauswahl");
    objects.post();
    ASSERT_TRUE(objects.locate("O_Nr", 12));
    objects.deleteRecord();
    objects.close();

    // create builds the report whose layout is changed, shown names the elements to switch on, and
    // print produces the paper with the saved layout file.
    struct Case {
        const char* what;
        std::unique_ptr<Report> (*create)();
        QStringList shown;
        std::function<void(const QString& layout)> print;
    };
    const Case cases[] = {
        {"work report", CreateTQRTagList2,
            {"A_ObjektNotizen", "R_ObjektName2", "R_ObjektSelektion", "A_ObjektBeschreibung"},
            [this](const QString& layout) {
                PrintTagListReport(
                    DayText(today), QStringLiteral("3"), QStringLiteral("Meier"), false, layout);
            }},
        {"work sheet", CreateTQRArbeitsSchein01, {"A_ObjektNotizen"},
            [this](const QString& layout) {
                PrintArbeitsschein01Report(false, ArbeitsscheinFilter(12, today), DayText(today),
                    QStringLiteral("12"), QString(), layout);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Report> report = c.create();
        // The object's fields are switched on in the layout, because a field that is not printed
        // could not reveal a wrong object.
        for (const QString& name : c.shown)
            report->element(name)->enabled = true;
        const QString layout = home.file(QStringLiteral("%1.QFD").arg(QString::fromLatin1(c.what)));
        // The print functions take the changed design as a file, so it is saved first and its path
        // handed over.
        ASSERT_TRUE(SaveFormLayoutFile(layout, LayoutDocumentOf(*report)));
        const int before = outputs;
        c.print(layout);
        // The checks below look for missing text and would also pass on an old or empty page, so
        // it must be certain that this case printed.
        ASSERT_EQ(outputs, before + 1);
        for (const char* stranger : {"Notiz vom Mondhaus", "Mondhaus GmbH", "Mondauswahl"})
            EXPECT_FALSE(text().contains(QString::fromUtf8(stranger))) << stranger << "\n"
                                                                       << text().toStdString();
    }
}

// A special function's form of a deleted object fills no other object's placeholders, whatever
// row the objects' window stands on.
TEST_F(TaglistPrint, FormOfADeletedObjectShowsNoOtherObject)
{
    InstallRtfCodec();
    // The form folder is a global, kept here and put back after the run.
    const QString formPath = MandantFormPath;
    MandantFormPath = home.file(QStringLiteral("Formulare")) + u'/';
    QDir().mkpath(MandantFormPath);
    QFile form(MandantFormPath + QStringLiteral("Form1.rtf"));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    // @OMATCH is the placeholder for the object's name; filled from the wrong row it would become
    // "Haus Mond".
    form.write("{\\rtf1\\ansi Objekt: @OMATCH Ende}");
    form.close();
    Table objects(MandantDataPath, "Objekte.DB");
    objects.open();
    ASSERT_TRUE(objects.locate("O_Nr", 12));
    objects.deleteRecord();
    objects.close();
    // The row was deleted through another table object, so the data module's table reads again
    // before it is placed on object 13, the row that must not be used.
    DataModule1->TabObjekt->refresh();
    ASSERT_TRUE(DataModule1->TabObjekt->locate(QStringLiteral("O_Nr"), 13));

    QString shown;
    // Set up before the run, because the viewer is modal: the step copies its text and closes it,
    // which lets the run go on.
    ModalScript script({[&shown](QWidget* modal) {
        auto* view = qobject_cast<TF_ViewRtf*>(modal);
        ASSERT_NE(view, nullptr);
        shown = view->Editor->toPlainText();
        view->reject();
    }});
    // Uses the fixture's special function of tour 3 today, which names Form1.rtf for the deleted
    // object 12.
    RunTglFunctions(3, true, today);
    MandantFormPath = formPath;
    EXPECT_EQ(script.remaining(), 0);
    // Shows that the form was really loaded; on an empty text the check for the other object's
    // name would prove nothing.
    EXPECT_TRUE(shown.contains(QStringLiteral("Objekt:"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Haus Mond"))) << shown.toStdString();
}
