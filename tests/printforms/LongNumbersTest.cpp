/*
 * Checks that long numbers are not cut off in print, in two ways. The first test prints the
 * open-item and payable forms over rows with long numbers and looks for them in the text. The
 * second goes through the registered form types, copies their number fields with position, font
 * and alignment onto a sheet of its own and reads the text back from a PDF. SetUp registers the
 * report classes, without which no form could be created, and fills both header tables.
 */
#include "ReportFormFixture.h"
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/ReportFormClasses.h"
#include "support/HookRestore.h"

#include <algorithm>
#include <iostream>

// A number prints whole in the columns and headings of the open-item and payable forms, however
// long it is for its place: a document number of twenty characters, a text number, a customer's,
// supplier's or object's number of nine digits.

namespace
{

// The constant is there for the call: its initialisation registers the report entries at program
// start, to be restored after each test.
const bool kLongNumberHooksRestored = RestoreAfterEachTest(ReportEntries());

// The first number has no digits at all, the second is exactly twenty characters long.
const char* const kNumbers[] = {"OP-OHNEZAHLUNG", "RE-2024-000000012345"};
const int kPartner = 123456789;
const int kObject = 987654321;

} // namespace

class LongNumbersTest : public ReportFormTest
{
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        RegisterReportFormClasses();
        QList<QVariantMap> payables;
        for (int i = 0; i < 2; ++i)
            payables << QVariantMap{{"R_ID", i + 1}, {"R_Nr", kNumbers[i]}, {"R_KundenNr", kPartner},
                {"R_KMatch", "HAUSVERWALTUNG MÜLLER-LÜDENSCHEIDT"}, {"R_DatumDruck", QDate(2024, 1, i + 1)},
                {"R_Netto", 100.0}, {"R_Mwst", 19.0}, {"R_Brutto", 119.0}, {"O_ZahlSumme", 0.0},
                {"O_OffenSumme", 119.0}, {"O_Erledigt", false}, {"R_FaelligDatum", QDate(2024, 2, 1)}};
        // The open items are a copy of the payables with an object added; the payables stay
        // without one, which is why their forms expect no object number below.
        QList<QVariantMap> items = payables;
        for (QVariantMap& item : items) {
            item.insert(QStringLiteral("R_ObjektNr"), kObject);
            item.insert(QStringLiteral("R_OMatch"), QStringLiteral("WOHNANLAGE AM LANGEN GRABEN"));
        }
        writeRows("TuloDB", "OpKopf.DB", items);
        writeRows("TuloDB", "OERkopf.DB", payables);
        // The rows were written past the data module's tables, which therefore have to be open and
        // refreshed before the reports use them.
        for (Table* t : {DataModule1->TabOposten, DataModule1->TabOErKopf}) {
            if (!t->isActive())
                t->open();
            t->refresh();
        }
    }

    void TearDown() override
    {
        // The filter parameters are global; resetting them keeps the filter set by a test from
        // reaching the next one.
        OpFilterParams = TOpFilterParams{};
        ReportFormTest::TearDown();
    }
};

TEST_F(LongNumbersTest, EveryNumberPrintsWholeInTheOpenItemAndPayableForms)
{
    // Without a restriction on the items, both rows reach the lists.
    SetOpostenFilter(*DataModule1, OPFilterAll, 0, 0, 0, 0, 0, QString());
    struct Form {
        const char* name;
        std::function<void()> print;
        bool partner; // the customer's or supplier's number printed
        bool object;
    };
    const Form forms[] = {
        {"Offene Posten Liste 01", [] { PrintOpliste01Report(false, "", "", "", QString()); }, true, true},
        {"Kontoauszug Kunde", [] { PrintOpliste03Report(false, "", "", QString()); }, true, true},
        {"Kontoauszug Objekt", [] { PrintOpliste04Report(false, "", "", QString()); }, true, true},
        {"Eingangsrechnungen Liste", [] { PrintOerListe01Report(false, "", "", "", QString()); }, true,
            false},
        {"Kontoauszug Lieferant", [] { PrintOerListe03Report(false, "", "", QString()); }, true, false},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        f.print();
        ASSERT_FALSE(pages.isEmpty());
        const QString text = allText();
        for (const char* number : kNumbers)
            EXPECT_TRUE(text.contains(QLatin1String(number))) << number << "\n" << text.toStdString();
        if (f.partner) {
            EXPECT_TRUE(text.contains(QString::number(kPartner))) << text.toStdString();
        }
        if (f.object) {
            EXPECT_TRUE(text.contains(QString::number(kObject))) << text.toStdString();
        }
    }
    // The payments of the shown item or payable name it in their heading.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kNumbers[i]);
        // The payment reports get no number; they print the record their table stands on, so it is
        // located first. Open items and payables are separate tables and each has to be moved.
        ASSERT_TRUE(
            DataModule1->TabOposten->locate(QStringLiteral("R_Nr"), QString::fromLatin1(kNumbers[i])));
        PrintOpliste02Report(false, QString());
        EXPECT_TRUE(allText().contains(QLatin1String(kNumbers[i]))) << allText().toStdString();
        ASSERT_TRUE(
            DataModule1->TabOErKopf->locate(QStringLiteral("R_Nr"), QString::fromLatin1(kNumbers[i])));
        PrintOerListe02Report(false, QString());
        EXPECT_TRUE(allText().contains(QLatin1String(kNumbers[i]))) << allText().toStdString();
    }
}

// Every data text of a number in every print form, at its place, in its font and alignment, with
// a number of twenty characters: the number prints whole, a PDF per form.
TEST_F(LongNumbersTest, EveryNumberOfEveryFormPrintsTwentyCharactersWhole)
{
    QStringList reached;
    for (const PrintFormTypeDef& def : PrintFormTypeDefs()) {
        const std::unique_ptr<Report> form = CreateReportOfType(def.type);
        // Not every form type yields a report; those without one are passed over.
        if (!form)
            continue;
        SCOPED_TRACE(def.reportClass);
        Report sheet(QStringLiteral("Nummern"));
        ReportBand* band = sheet.addBand(QStringLiteral("TitleBand1"), BandType::Title, 10);
        QStringList numbers;
        for (ReportComponent* c : form->components()) {
            auto* e = dynamic_cast<ReportElement*>(c);
            // Components that are not elements fail the cast; of the elements, only data texts
            // bound to a number field are of interest.
            if (!e || e->componentClass() != ComponentClass::DBText || !IsNumberField(e->dataField))
                continue;
            // One under the other, each a number of its own.
            const QString number = QStringLiteral("NR-%1-").arg(numbers.size() + 1).leftJustified(20, u'7');
            // Left edge and width are those of the form, since the narrow place is what is tested.
            // The top is the band's current height, and a height below 10 is raised to 10.
            ReportElement* copy = sheet.addLabel(
                band, e->name(), number, QRect(e->left, band->height, e->width, std::max(e->height, 10)));
            copy->font = e->font;
            copy->alignment = e->alignment;
            // keepWhole is taken over too, so the copy treats a text too long for its place as the
            // form's own element does.
            copy->keepWhole = e->keepWhole;
            // The band grows with each copy so that the next lies below it: from 10, a copy 17
            // high leads to 31, where the next one starts.
            band->height += copy->height + 4;
            numbers << number;
            reached << QString::fromLatin1(def.reportClass) + u'/' + e->name();
        }
        if (numbers.isEmpty())
            continue;
        // The form type in the file name keeps the PDFs apart.
        const QString file = home.file(QStringLiteral("%1.pdf").arg(def.type));
        ASSERT_GT(sheet.exportToPdf(file), 0);
        const QString text = PdfPages(file).join(QString());
        for (const QString& number : numbers)
            EXPECT_TRUE(text.contains(number)) << number.toStdString() << "\n" << text.toStdString();
    }
    // The count and the named columns guard against an empty success: if no field were recognised
    // as a number, the loop would pass without checking anything.
    std::cout << "numbers printed whole: " << reached.size() << std::endl;
    // The columns of the lists the numbers were cut in are among them.
    for (const char* column : {"TQR_OpListe01/R_RgNr", "TQR_OpListe3/R_RgNr", "TQR_OerListe1/R_RgNr"})
        EXPECT_TRUE(reached.contains(QLatin1String(column))) << column;
}
