/*
 * Prints the simple lists from stored rows and compares the text of the resulting PDF pages. A
 * test writes its rows, refreshes or filters the data module's tables where the list depends on
 * them, and passes the path from layoutOf to the print entry; the fixture's output handler then
 * fills `pages`. Where the page text is not enough, onOutput looks at the laid-out draw items. Two
 * tests print nothing and check that the forms can be created and that their fields exist.
 */
#include "ReportFormFixture.h"
#include "core/data/Datamod1.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportMetrics.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/registry/ReportFormClasses.h"

#include <QDate>

#include <functional>

// The simple lists as printed: the VAT list over its design, lists over the selection of the
// calling window or an object's rows, and the bindings of every list form.

class SimpleListTest : public ReportFormTest
{
protected:
    // The heading is written into the first company row through DataModule1, so the base SetUp,
    // which creates the module, has to run first.
    void SetUp() override
    {
        ReportFormTest::SetUp();
        setCompanyTexts({{"F_REListenKopf", "Musterdienste GmbH - Objektbetreuung"}});
    }

    // The layout file of a variant of the list, as its design stands.
    QString layoutOf(std::unique_ptr<Report> report, int variant) { return writeLayout(*report, variant); }
};

TEST_F(SimpleListTest, VatListPrintsEveryRateWithHeadingsAndEndOfList)
{
    Table rates("TuloDB", "MwstSatz.DB");
    rates.open();
    // Emptying the table first leaves the two rates below as its whole content, whatever a new
    // client starts with.
    rates.emptyTable();
    writeRows("TuloDB", "MwstSatz.DB",
        {{{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Kurz", "voll"}, {"Mwst_Lang", "Regelsatz"},
             {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2007, 1, 1)}},
            {{"Mwst_ID", 2}, {"Mwst_Nr", 2}, {"Mwst_Kurz", "erm."}, {"Mwst_Lang", "Ermäßigt"},
                {"Mwst_Satz", 7.0}, {"Mwst_GueltigVon", QDate(1983, 7, 1)},
                {"Mwst_GueltigBis", QDate(2006, 12, 31)}}});
    QString dateText;
    // Runs after the PDF has been written and read. The draw items hold the string as it was set,
    // so the blanks before the time can be counted exactly, which extracted PDF text need not
    // allow.
    onOutput = [&](Report& report) {
        report.prepare(true);
        for (const ReportDrawItem& item : report.pages().front().items)
            if (item.text.endsWith(" Uhr"))
                dateText = item.text;
    };
    PrintMwstList1Report(true, layoutOf(CreateTQRMwstList1(), 49001));
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    for (const char* text : {"Musterdienste GmbH - Objektbetreuung", "Steuersätze", "Datum:", "Ident",
             "Kurzbezeichnung", "Gültig von", "Regelsatz", "19,00 %", "Ermäßigt", "7,00 %", "01.07.1983",
             "31.12.2006", "Ende der Liste", "Seite"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}   \\d\\d:\\d\\d Uhr$"))
                    .match(dateText)
                    .hasMatch())
        << "the VAT list's date has three blanks before the time: " << dateText.toStdString();
    // Both names are known to be on the page from the loop above, so neither position is -1 and
    // the comparison really tells their order.
    EXPECT_LT(page.indexOf("Regelsatz"), page.indexOf("Ermäßigt")) << "in the order of the VAT key";
}

TEST_F(SimpleListTest, ArticleListPrintsTheStockTheArticleWindowShows)
{
    QList<QVariantMap> rows;
    // Articles 1 to 4 belong to object 7, articles 5 and 6 to object 0, so each of the two filters
    // below has rows to show and rows to leave out.
    for (int i = 1; i <= 6; ++i)
        rows << QVariantMap{{"A_ID", i}, {"A_ObjID", i <= 4 ? 7 : 0},
            {"A_ArtNo", QStringLiteral("ART-%1").arg(i)},
            {"A_Bezeich1", QStringLiteral("Material %1").arg(i)}, {"A_EkPreis", 1.5 * i}};
    writeRows("TuloDB", "Artikel.DB", rows);
    // The window's filter is set on the data module and the same number goes to the print call,
    // which shows it in the heading as [Lager7]. Both have to be changed together for the second
    // print.
    DataModule1->SetArtikelObjFilter(7);
    PrintArtlist01Report(false, 7, layoutOf(CreateTQRArtList01(), 19001));
    const QString text = allText();
    EXPECT_TRUE(text.contains("[Lager7]"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(text.contains(QStringLiteral("Material %1").arg(i)), i <= 4) << i;

    DataModule1->SetArtikelObjFilter(0);
    PrintArtlist01Report(false, 0, layoutOf(CreateTQRArtList01(), 19002));
    EXPECT_TRUE(allText().contains("[Lager0]"));
    EXPECT_TRUE(allText().contains("Material 5"));
    EXPECT_FALSE(allText().contains("Material 1 "));
}

TEST_F(SimpleListTest, ObjectServicesListTheRowsOfOneObjectWithTheServiceTexts)
{
    writeRows("TuloDB", "Objekte.DB",
        {{{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "RATHAUS"}},
            {{"O_ID", 2}, {"O_Nr", 13}, {"O_Match", "SCHULE"}}});
    // One service has its text in T_TextTour and the other in T_TextKontroll; both texts are
    // expected in print, so the list may not rely on one of the fields alone.
    writeRows("TuloDB", "Taetig.DB",
        {{{"T_ID", 1}, {"T_Nr", 501}, {"T_Match", "FENSTER"}, {"T_TextTour", "Fenster innen und außen"}},
            {{"T_ID", 2}, {"T_Nr", 502}, {"T_Match", "TREPPE"},
                {"T_TextKontroll", "Treppenhaus nass wischen"}}});
    writeRows("TuloDB", "ObjTaet.db",
        {{{"TS_ID", 1}, {"TS_Objekt", 12}, {"TS_Taetigkeit", 501}, {"TS_StartDatum", QDate(2024, 4, 2)}},
            {{"TS_ID", 2}, {"TS_Objekt", 13}, {"TS_Taetigkeit", 502}},
            {{"TS_ID", 3}, {"TS_Objekt", 12}, {"TS_Taetigkeit", 502}}});
    // The rows were written through another Table object, so the module's table is refreshed
    // before it is placed on object 12. The heading is expected to show that object's O_Match,
    // RATHAUS.
    DataModule1->TabObjekt->refresh();
    ASSERT_TRUE(DataModule1->TabObjekt->locate("O_Nr", 12));

    PrintObjektTaetig1Report(12, false, layoutOf(CreateTQRObjTaetig1(), 16001));
    const QString text = allText();
    EXPECT_TRUE(
        text.contains(QRegularExpression("Tätigkeiten-Liste zu Objekt-Nr\\.\\s+12\\s+--\\s+RATHAUS")));
    EXPECT_TRUE(text.contains("FENSTER"));
    EXPECT_TRUE(text.contains("Fenster innen und außen"));
    EXPECT_TRUE(text.contains("TREPPE")) << "object 12 has both services";
    EXPECT_TRUE(text.contains("Treppenhaus nass wischen"));
    EXPECT_TRUE(text.contains("02.04.2024"));
    // The row of object 13 names service 502 too. If the filter let it through, TREPPE would be
    // printed twice, which a plain contains would not notice.
    EXPECT_EQ(text.count("TREPPE"), 1) << "the row of object 13 stays out";

    // No service row belongs to object 99, so the selection is empty; the list must still print
    // its frame.
    PrintObjektTaetig1Report(99, false, layoutOf(CreateTQRObjTaetig1(), 16002));
    EXPECT_TRUE(allText().contains("Ende der Liste")) << "a filter that selects nothing gives the headings";
    EXPECT_FALSE(allText().contains("FENSTER"));
}

TEST_F(SimpleListTest, CostTypesPrintOverheadAsJaOrNein)
{
    writeRows("TuloDB", "Kostart.DB",
        {{{"A_ID", 901}, {"A_Nr", 901}, {"A_Text", "Büromiete"}, {"A_Personal", true}},
            {{"A_ID", 902}, {"A_Nr", 902}, {"A_Text", "Reinigungsmittel"}, {"A_Personal", false}}});
    PrintKostartlist01Report(false, layoutOf(CreateTQRKartList1(), 55001));
    const QStringList lines = allText().split('\n');
    // Gives the first line with the word, or an empty string when there is none, in which case the
    // check for Ja or Nein fails. Looking at single lines ties the answer to its own cost type.
    auto lineWith = [&](const QString& word) {
        for (const QString& l : lines)
            if (l.contains(word))
                return l;
        return QString();
    };
    EXPECT_TRUE(lineWith("Büromiete").contains("Ja"));
    EXPECT_TRUE(lineWith("Reinigungsmittel").contains("Nein"));
}

// Every data element of every form names a field that its table has, also the switched-off ones
// the layout editor can show.
TEST_F(SimpleListTest, EveryElementOfEveryFormIsBoundToAnExistingField)
{
    // The name serves the trace alone, the function creates the form. A form that is not entered
    // here is not checked.
    const std::pair<const char*, std::function<std::unique_ptr<Report>()>> forms[] = {
        {"TQRAdress1", CreateTQRAdress1}, {"TQRAdrJour", CreateTQRAdrJour},
        {"TQRAdrProto", CreateTQRAdrProto}, {"TQRArtList01", CreateTQRArtList01},
        {"TQRBankList1", CreateTQRBankList1}, {"TQRFirma01", CreateTQRFirma01},
        {"TQR_Fremdlst01", CreateTQR_Fremdlst01}, {"TQRKartList1", CreateTQRKartList1},
        {"TQRKrKassList1", CreateTQRKrKassList1}, {"TQRKundList01", CreateTQRKundList01},
        {"TQRKundList02", CreateTQRKundList02}, {"TQRLiefArt01", CreateTQRLiefArt01},
        {"TQRLiefList01", CreateTQRLiefList01}, {"TQRMengEHList1", CreateTQRMengEHList1},
        {"TQRMieterList1", CreateTQRMieterList1}, {"TQRMwstList1", CreateTQRMwstList1},
        {"TQRND01", CreateTQRND01}, {"TQRObjList01", CreateTQRObjList01}, {"TQRObjList2", CreateTQRObjList2},
        {"TQRObjNotdienst1", CreateTQRObjNotdienst1}, {"TQRObjTaetig1", CreateTQRObjTaetig1},
        {"TQRPersList01", CreateTQRPersList01}, {"TQRSchluessel01", CreateTQRSchluessel01},
        {"TQRTaetigList01", CreateTQRTaetigList01}, {"TQRTourList01", CreateTQRTourList01},
        {"TQRTourObj1", CreateTQRTourObj1}, {"TQRZahlArtList1", CreateTQRZahlArtList1},
        {"TQRZahlbedList1", CreateTQRZahlbedList1}, {"TQRZahlInterv01", CreateTQRZahlInterv01}};
    for (const auto& [name, create] : forms) {
        SCOPED_TRACE(name);
        std::unique_ptr<Report> report = create();
        int bound = 0;
        for (ReportComponent* c : report->components()) {
            // Bands are passed over before the cast, because static_cast does not check that the
            // component really is a ReportElement.
            if (c->isBand())
                continue;
            auto* e = static_cast<ReportElement*>(c);
            if (!e->dataSet)
                continue;
            // The table name is needed to open the data set, so an empty one ends the test here
            // instead of failing later in open().
            ASSERT_FALSE(e->dataSet->tableName().isEmpty()) << e->name().toStdString();
            if (!e->dataSet->isActive())
                e->dataSet->open();
            // The lookup ignores whether the element is enabled, so a switched-off element with a
            // wrong field name fails here as well.
            EXPECT_NE(e->dataSet->findField(e->dataField), nullptr)
                << e->name().toStdString() << " -> " << e->dataField.toStdString();
            ++bound;
        }
        // Without this a form whose elements had all lost their data sets would pass with nothing
        // checked.
        EXPECT_GT(bound, 0);
    }
}

TEST_F(SimpleListTest, TheLayoutEditorCreatesEveryBuiltForm)
{
    // The classes are registered first because CreateReportOfType is asked for a form by its type
    // number alone.
    RegisterReportFormClasses();
    for (const int type : {10000, 15000, 16000, 17000, 18000, 19000, 20000, 21000, 22000, 22100, 22200, 23000,
             24000, 29000, 30000, 36000, 38000, 45000, 46000, 48000, 49000, 51000, 52000, 53000, 54000, 55000,
             56000, 70000, 75000, 79000}) {
        SCOPED_TRACE(type);
        std::unique_ptr<Report> report = CreateReportOfType(type);
        ASSERT_NE(report, nullptr);
        EXPECT_NE(report->findBand("PageHeaderBand1"), nullptr);
    }
}

// The services list prints group and search key whole, wrapped where they are long.
TEST_F(SimpleListTest, ServicesListPrintsGroupAndSearchKeyWhole)
{
    const QString group = QStringLiteral("Glasreinigung innen");
    const QString key = QStringLiteral("FENSTER INNEN UND AUSSEN MIT RAHMEN");
    writeRows("TuloDB", "Taetig.DB", {{{"T_ID", 1}, {"T_Nr", 501}, {"T_Gruppe", group}, {"T_Match", key}}});
    DataModule1->TabTaetig->refresh();
    QStringList unfit;
    int found = 0;
    // Counts the two texts among the first page's draw items and collects those that do not fit
    // their rectangle. An item is compared with the complete string, so a text that was shortened
    // or split into several items is not counted in `found`.
    onOutput = [&](Report& report) {
        report.prepare(true);
        for (const ReportDrawItem& item : report.pages().front().items) {
            if (item.text != group && item.text != key)
                continue;
            ++found;
            // A wrapping item is as wide as its rectangle by definition, so its height at that
            // width decides, with half a unit allowed for rounding. An item on a single line is
            // measured by its width.
            const bool wraps = item.flags & Qt::TextWordWrap;
            const bool fits = wraps ? ReportMetrics::textHeight(item.text, item.font, item.rect.width(), true)
                    <= item.rect.height() + 0.5
                                    : ReportMetrics::textWidth(item.text, item.font) <= item.rect.width();
            if (!fits)
                unfit << item.text;
        }
    };
    PrintTaetiglist01Report(false, layoutOf(CreateTQRTaetigList01(), 21001));
    // The handler refers to local variables of this test, so it is dropped once the print is done.
    onOutput = nullptr;
    // Group and key must both have been met; otherwise the empty `unfit` below would prove
    // nothing.
    EXPECT_EQ(found, 2) << allText().toStdString();
    EXPECT_EQ(unfit, QStringList());
}

// A group that fills its column up to the purchase price beside it prints whole.
TEST_F(SimpleListTest, ArticleListPrintsAGroupUpToThePriceBesideIt)
{
    // A_ObjID 0 puts the article under the filter set below. The price is filled so that the
    // column beside the group is printed as well.
    writeRows("TuloDB", "Artikel.DB",
        {{{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "ART-1"}, {"A_Bezeich1", "Kleber"},
            {"A_Gruppe", "REINIGER"}, {"A_EkPreis", 2.5}}});
    DataModule1->SetArtikelObjFilter(0);
    PrintArtlist01Report(false, 0, layoutOf(CreateTQRArtList01(), 19001));
    EXPECT_TRUE(allText().contains("REINIGER")) << allText().toStdString();
}
