// Texts with the separator, the delimiter, line breaks and umlauts leave through both exports and
// come back through an outside CSV reader and through the program's own import, unchanged.
#include "ExchangeFixture.h"
#include "exchange/exports/ExportRun.h"
#include "exchange/general/GeneralExportRun.h"
#include "exchange/imports/ImportRun.h"

#include <vector>

namespace
{

// A plain reader of RFC 4180 records, as spreadsheets and CSV libraries read them: a field that
// starts with a quote runs to the lone closing quote, "" inside it is one quote, and separators
// and line ends inside it belong to it.
std::vector<QStringList> ReadCsv(const QByteArray& bytes, QChar separator)
{
    // The umlauts of code page 1252 are those of Latin-1.
    const QString text = QString::fromLatin1(bytes);
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == u'"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            fields << field;
            records.push_back(fields);
            fields.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !fields.isEmpty()) {
        fields << field;
        records.push_back(fields);
    }
    return records;
}

struct Customer {
    int nr;
    QString name1;
    QString name2;
    QString ort;
};

const Customer kCustomers[] = {
    {1, QStringLiteral("Müller & Söhne; Filiale \"Nord\""), QStringLiteral("Hof \"Süd\"\r\nEingang; 2"),
        QStringLiteral("Köln")},
    {2, QStringLiteral("Gaststätte \"Zur Linde\""), QStringLiteral("\""), QStringLiteral("Straße \"\"")},
    {3, QStringLiteral("Schulz"), QStringLiteral("Zeile 1\nZeile \"2\"\n"), QStringLiteral("Düren")},
};

class CsvRoundTrip : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        int id = 0;
        for (const Customer& c : kCustomers)
            addRow("Kunden.DB",
                {{"K_ID", ++id}, {"K_Nr", c.nr}, {"K_Name1", c.name1}, {"K_Name2", c.name2},
                    {"K_Ort", c.ort}});
    }

    // What a reader must find: the header and one record per customer.
    static void expectRecords(const std::vector<QStringList>& records, const QStringList& header,
        const std::function<QStringList(const Customer&)>& values)
    {
        ASSERT_EQ(records.size(), std::size(kCustomers) + 1);
        EXPECT_EQ(records.at(0), header);
        for (size_t i = 0; i < std::size(kCustomers); ++i)
            EXPECT_EQ(records.at(i + 1), values(kCustomers[i])) << i;
    }
};

} // namespace

TEST_F(CsvRoundTrip, TheGeneralExportIsReadBackByACsvReaderAndByTheImport)
{
    addRow("ExpKopf.DB",
        {{"EK_ID", 1}, {"EK_Bezeich", "Kunden"}, {"EK_Separ", ";"}, {"EK_Delim", "\""},
            {"EK_ExpName", imex("Kunden.csv")}, {"EK_Databasename", "TuloDB"}, {"EK_Tablename", "Kunden.DB"},
            {"EK_Headline", true}});
    int line = 0;
    for (const char* field : {"K_Nr", "K_Name1", "K_Name2", "K_Ort"})
        addRow("ExpSatz.DB",
            {{"ES_ID", ++line}, {"ES_Ref", 1}, {"ES_Sort", line}, {"ES_FieldName", field},
                {"ES_Format", ""}});
    ASSERT_TRUE(RunGeneralExport("TuloDB", "ExpKopf.DB", "ExpSatz.DB", 1));
    const QByteArray written = readBytes(imex("Kunden.csv"));
    expectRecords(ReadCsv(written, u';'), {"K_Nr", "K_Name1", "K_Name2", "K_Ort"}, [](const Customer& c) {
        return QStringList{QString::number(c.nr), c.name1, c.name2, c.ort};
    });

    // The program's own import brings the texts back over changed ones.
    for (const Customer& c : kCustomers) {
        Table& k = *dm().TabKunden;
        ASSERT_TRUE(k.locate("K_Nr", c.nr));
        k.edit();
        for (const char* field : {"K_Name1", "K_Name2", "K_Ort"})
            k.fieldByName(field)->setAsString("geändert");
        k.post();
    }
    writeBytes(imex("Kunden.imp"),
        "DELIM=\"\r\nSEPAR=;\r\n1:K_Nr=K_Nr>1\r\n2:K_Name1=K_Name1\r\n3:K_Name2=K_Name2\r\n4:K_Ort=K_"
        "Ort\r\n");
    boxes->enqueue(MessageAnswer::Yes);
    ImportRun run(*dm().TabKunden, imex("Kunden.imp"), imex("Kunden.csv"), "K_Nr");
    run.run();
    EXPECT_EQ(run.status(), "ist beendet");
    EXPECT_EQ(run.merged(), 3);
    EXPECT_EQ(rowCount("Kunden.DB"), 3);
    for (const Customer& c : kCustomers) {
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(valueOf("Kunden.DB", "K_Nr", c.nr, "K_Name1").toString(), c.name1);
        EXPECT_EQ(valueOf("Kunden.DB", "K_Nr", c.nr, "K_Name2").toString(), c.name2);
        EXPECT_EQ(valueOf("Kunden.DB", "K_Nr", c.nr, "K_Ort").toString(), c.ort);
    }
}

TEST_F(CsvRoundTrip, TheDefinitionExportIsReadBackByACsvReader)
{
    writeBytes(imex("Kunden.exp"),
        "SEPAR=;\r\nDELIM=\"\r\n1:K_Nr=Nummer>\r\n2:K_Name1=Name \"1\">\r\n3:VAR=K_Name2|K_Ort>|\r\n"
        "4:CONST=Land>DE\r\n");
    ExportRun run(*dm().TabKunden, imex("Kunden.exp"), imex("Kunden.out"), {});
    run.run();
    ASSERT_TRUE(run.succeeded());
    // Every entry ends with the separator, so each record has an empty last field.
    expectRecords(ReadCsv(readBytes(imex("Kunden.out")), u';'),
        {"Nummer", "Name \"1\"", "K_Name2|K_Ort", "Land", ""}, [](const Customer& c) {
            return QStringList{QString::number(c.nr), c.name1, c.name2 + c.ort, "DE"};
        });
}
