// Every kind of export refused by the drive while an earlier export lies where it writes: no room
// at all, room for a part of it, a write-protected folder. The earlier file stays byte for byte,
// nothing is left beside it, one box tells the cause, and the general export's pane shows nothing
// of either file. With room again the same export replaces the file.
#include "ExchangeFixture.h"
#include "exchange/exports/ExecExport.h"
#include "exchange/exports/InvoiceExportTable.h"
#include "exchange/general/Export.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "support/FaultyDisk.h"
#include "support/ModalScript.h"
#include "support/WriteProtection.h"

#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace exportrefusal
{

// Enough rows to make every export larger than 16 KB, which the test asserts before it refuses
// anything. The last customer's number also serves as the mark of a completely shown file.
constexpr int kCustomers = 1201;
constexpr int kInvoices = 1000;

enum class Refusal { NoRoom, RoomForAPart, WriteProtected };

// The text in told is used as a regular expression on the message box. Both cases of missing room
// must give the same cause, whether the writing failed at once or halfway.
const struct {
    const char* name;
    Refusal refusal;
    const char* told;
} kRefusals[] = {
    {"no room", Refusal::NoRoom, "kein Platz"},
    {"12 KB of room", Refusal::RoomForAPart, "kein Platz"},
    {"write-protected folder", Refusal::WriteProtected, "schreibgeschützt"},
};

// The refusal while it lives: every file of the process, or the import/export folder and its files.
class HeldRefusal
{
public:
    explicit HeldRefusal(Refusal refusal)
    {
        // Just one of the two guards is filled, and it works until this object is destroyed. The
        // partial case allows 12 * 1024 = 12288 bytes, less than any of the exports needs, so
        // writing starts and then breaks off.
        if (refusal == Refusal::WriteProtected)
            protection_.emplace(MandantImexPath);
        else
            room_.emplace(refusal == Refusal::NoRoom ? 0 : 12 * 1024);
    }

private:
    std::optional<ScopedFileSizeLimit> room_;
    std::optional<ScopedWriteProtection> protection_;
};

struct ExportKind {
    const char* name;
    const char* file; // what it writes in the import/export folder
};

// run() tells the kinds apart by the address of these objects, so they must be passed on by
// reference or pointer. A copy would match neither comparison and be run as the accounting export.
const ExportKind kGeneral{"general export", "kunden.txt"};
const ExportKind kCustomerList{"customer list", "Kunden.out"};
const ExportKind kAccounting{"accounting", "RechLex.txt"};

class ExportRefusalTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        {
            // One transaction spans all 2201 inserts. It is committed before the block ends, so
            // the rows are in place for the invoice table filled further down.
            Transaction tx(Session::instance().database(QStringLiteral("TuloDB")));
            Table kunden(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
            kunden.open();
            for (int nr = 1; nr <= kCustomers; ++nr)
                addCustomer(kunden, nr);
            Table list(QStringLiteral("TuloDB"), QStringLiteral("raliste.db"));
            list.open();
            for (int id = 1; id <= kInvoices; ++id) {
                list.append();
                list.fieldByName("R_ID")->setAsInteger(id);
                list.fieldByName("R_Nr")->setAsString(QStringLiteral("R-%1").arg(id));
                list.fieldByName("R_KundenNr")->setAsInteger(id);
                list.fieldByName("R_Brutto")->setAsFloat(100 + id);
                // 1 + id % 28 runs from 1 to 28: id 27 gives the 28th, id 28 the 1st. Every
                // invoice thus falls in March 2024, and the fill over that month below must return
                // exactly kInvoices.
                list.fieldByName("R_DatumDruck")->setAsDate(QDate(2024, 3, 1 + id % 28));
                list.post();
            }
            tx.commit();
        }
        // The stored definition of the general export; its field rows below point to it through
        // ES_Ref 1.
        addRow("ExpKopf.DB",
            {{"EK_ID", 1}, {"EK_Bezeich", "Kunden"}, {"EK_Separ", ";"}, {"EK_Delim", "\""},
                {"EK_ExpName", imex(kGeneral.file)}, {"EK_Databasename", "TuloDB"},
                {"EK_Tablename", "Kunden.DB"}, {"EK_Headline", true}});
        // Braced lists are evaluated from left to right, so ++sort for ES_ID takes effect before
        // sort is read for ES_Sort; both count 1, 2, 3 in the order of the columns.
        int sort = 0;
        for (const char* field : {"K_Nr", "K_Name1", "K_Ort"})
            addRow(
                "ExpSatz.DB", {{"ES_ID", ++sort}, {"ES_Ref", 1}, {"ES_Sort", sort}, {"ES_FieldName", field}});
        writeBytes(imex("Kunden.exp"), "1:K_Nr=Nr>\r\n2:K_Name1=Name>\r\n3:K_Ort=Ort>\r\n");
        writeBytes(imex("RechLex.exp"),
            "NOHEADER=TRUE\r\n1:X_Nr=Nr>\r\n2:Y_Brutto=Brutto>0,00\r\n3:X_RgDatum=Datum>ddmmyyyy\r\n");
        // Kept as a member because every accounting run opens the table by this object's name().
        invoices_ = std::make_unique<InvoiceExportTable>();
        ASSERT_EQ(
            FillInvoiceExportTable(invoices_->name(), QDate(2024, 3, 1), QDate(2024, 3, 31)), kInvoices);
        general_ = std::make_unique<TF_Export>();
        general_->openTables();
        general_->show();
        // The general export is started by a mouse click on its button, so the window has to be on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(general_.get()));
    }

    void TearDown() override
    {
        // The window and the invoice table go before the base class takes down the data module and
        // database they work on.
        general_->closeTables();
        general_.reset();
        invoices_.reset();
        ExchangeFixture::TearDown();
    }

    static void addCustomer(Table& kunden, int nr)
    {
        kunden.append();
        kunden.fieldByName("K_ID")->setAsInteger(nr);
        kunden.fieldByName("K_Nr")->setAsInteger(nr);
        kunden.fieldByName("K_Name1")->setAsString(QStringLiteral("Hausverwaltung Lindenstraße %1").arg(nr));
        kunden.fieldByName("K_Ort")->setAsString(QStringLiteral("Mönchengladbach"));
        kunden.post();
    }

    // The export as the worker starts it, through its window.
    void run(const ExportKind& kind)
    {
        // This export runs inside its own window, which is already open, so it needs no script to
        // close a progress window.
        if (&kind == &kGeneral) {
            QTest::mouseClick(general_->BtnAusfuehren, Qt::LeftButton);
            return;
        }
        // Must exist before RunExport, which does not return until the progress window has been
        // closed; CloseWhenDone presses the button once the run has ended.
        ModalScript script{CloseWhenDone};
        if (&kind == &kCustomerList) {
            RunExport(dm().TabKunden, QStringLiteral("Datenexport : Kundendaten"),
                QStringLiteral("Kunden.exp"), 0, 0, QString(), QString::fromLatin1(kind.file));
        } else {
            Table scratch(QStringLiteral("TuloDB"), invoices_->name());
            RunExport(&scratch, QStringLiteral("Rechnungsexport an Lexware-Fibu"),
                QStringLiteral("RechLex.exp"), 0, 0, QString(), QString::fromLatin1(kind.file));
        }
    }

    static QStringList folderFiles()
    {
        // Hidden and system files are listed too, so a temporary file left under a dot name would
        // be noticed. Sorting by name makes two listings comparable.
        return QDir(MandantImexPath).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    std::unique_ptr<InvoiceExportTable> invoices_;
    std::unique_ptr<TF_Export> general_;
};

TEST_F(ExportRefusalTest, ARefusedExportLeavesTheEarlierFileAndShowsNothingOfIt)
{
    for (const ExportKind* kind : {&kGeneral, &kCustomerList, &kAccounting}) {
        const QString path = imex(QString::fromLatin1(kind->file));
        boxes->clear();
        // A first run without any refusal creates the earlier file that the refused runs must not
        // touch.
        run(*kind);
        ASSERT_EQ(boxes->texts().size(), 1) << kind->name << ": " << boxes->texts().join(u'|').toStdString();
        for (const auto& c : kRefusals) {
            SCOPED_TRACE(std::string(kind->name) + " / " + c.name);
            const QByteArray earlier = readBytes(path);
            // If the file were smaller than the 12 KB allowed in the partial case, that export
            // would simply succeed and prove nothing.
            ASSERT_GT(earlier.size(), 16 * 1024); // more than the room of a part
            const QStringList files = folderFiles();
            boxes->clear();
            {
                // The refusal lives only in this block. It has to be lifted before the checks and
                // the repeated export, since the size limit applies to every file of the process.
                const HeldRefusal refusal(c.refusal);
                run(*kind);
            }
            EXPECT_EQ(readBytes(path), earlier);
            // The same names as before, so no half-written or temporary file stays behind.
            EXPECT_EQ(folderFiles(), files);
            ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
            EXPECT_TRUE(boxes->texts().first().contains(QRegularExpression(QString::fromUtf8(c.told))))
                << boxes->texts().first().toStdString();
            if (kind == &kGeneral) {
                // The pane must be empty: neither the part that was written nor the earlier file
                // may pass for the result of this run.
                EXPECT_EQ(general_->MemoOutput->toPlainText(), QString());
            }

            // With room again the export replaces the file, and the pane shows it.
            boxes->clear();
            // The same export without the refusal; its file is the earlier one for the next case.
            run(*kind);
            ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
            EXPECT_FALSE(boxes->texts().first().contains(QStringLiteral("Fehler")))
                << boxes->texts().first().toStdString();
            if (kind == &kGeneral) {
                // Customer 1201 is the last one added, so finding it shows that the pane was not
                // filled from a cut-off file.
                EXPECT_TRUE(general_->MemoOutput->toPlainText().contains(
                    QStringLiteral("Lindenstraße %1").arg(kCustomers)));
            }
        }
    }
}

} // namespace exportrefusal
