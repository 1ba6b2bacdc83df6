/*
 * Feeds definition lines to ParseImpDefinition and ParseExpDefinition and compares the result with
 * what each line should give. In the two tables every row is parsed alone, so whatever its line
 * does not set shows the parser's default: separator ';', no data file, delimiter '"' for imports,
 * a header for exports. The two plain tests pass several lines at once, because order and repeated
 * fields cannot be seen in a single one. The formats look alike but differ in their rules, so a
 * case copied from one table to the other may need another result.
 */
#include "exchange/exports/ExpDefinition.h"
#include "exchange/imports/ImpDefinition.h"

#include <QStringList>

#include <gtest/gtest.h>

// ---- ".imp": nothing trimmed, field names as written, "#nn" separators ----

struct ImpLineCase {
    // Also becomes the test's name, so it must still differ from the other rows once everything
    // but letters and digits has turned into '_'.
    const char* name;
    const char* line;
    // Expected result: entries as "field|source" (empty: none), delimiter ('\0' none), separator, file.
    const char* entry;
    char16_t delimiter;
    char16_t separator;
    const char* dataFile;
};

class ImpGrammar : public ::testing::TestWithParam<ImpLineCase>
{
};

TEST_P(ImpGrammar, ReadsOneLine)
{
    const ImpLineCase& c = GetParam();
    const ImpDefinition d = ParseImpDefinition({QString::fromUtf8(c.line)});
    const QString expected = QString::fromUtf8(c.entry);
    if (expected.isEmpty()) {
        EXPECT_TRUE(d.entries.isEmpty());
    } else {
        // Stops here on a wrong count, since first() must not be called on an empty list.
        ASSERT_EQ(d.entries.size(), 1);
        EXPECT_EQ(d.entries.first().field + QLatin1Char('|') + d.entries.first().source, expected);
    }
    EXPECT_EQ(d.hasDelimiter, c.delimiter != 0);
    if (c.delimiter != 0) {
        EXPECT_EQ(d.delimiter, QChar(c.delimiter));
    }
    EXPECT_EQ(d.separator, QChar(c.separator));
    EXPECT_EQ(d.dataFile, QString::fromUtf8(c.dataFile));
}

// The colon decides whether a line is an entry: it may not be the first character nor lie beyond
// the fifth. "1234:K_Nr=Nr" is an entry; "12345:K_Nr=Nr" is none and matches no key either, so the
// defaults stay. Entries are recognised before keys, hence "1:DELIM=x" gives a field DELIM and
// leaves the delimiter at '"'.
INSTANTIATE_TEST_SUITE_P(Lines, ImpGrammar,
    ::testing::Values(ImpLineCase{"entry", "1:K_Name1=Name", "K_Name1|Name", u'"', u';', ""},
        ImpLineCase{"column number after > dropped", "12:K_Ort=Ort>7", "K_Ort|Ort", u'"', u';', ""},
        ImpLineCase{"blanks kept", "3: K_Plz = PLZ ", " K_Plz | PLZ ", u'"', u';', ""},
        ImpLineCase{"colon at fifth character", "1234:K_Nr=Nr", "K_Nr|Nr", u'"', u';', ""},
        ImpLineCase{"colon at sixth character is no entry", "12345:K_Nr=Nr", "", u'"', u';', ""},
        ImpLineCase{"colon at first character is no entry", ":K_Nr=Nr", "", u'"', u';', ""},
        ImpLineCase{"entry without = ignored", "1:K_Nr", "", u'"', u';', ""},
        ImpLineCase{"constant", "4:K_Land=&D", "K_Land|&D", u'"', u';', ""},
        ImpLineCase{"entry wins over key", "1:DELIM=x", "DELIM|x", u'"', u';', ""},
        ImpLineCase{"delimiter", "DELIM='", "", u'\'', u';', ""},
        ImpLineCase{"empty delimiter means none", "DELIM=", "", 0, u';', ""},
        ImpLineCase{"key in any case", "delim=#", "", u'#', u';', ""},
        ImpLineCase{"key not trimmed", "DELIM =x", "", u'"', u';', ""},
        ImpLineCase{"separator as code", "SEPAR=#9", "", u'"', u'\t', ""},
        ImpLineCase{"separator as character", "SEPAR=,", "", u'"', u',', ""},
        ImpLineCase{"empty separator keeps it", "SEPAR=", "", u'"', u';', ""},
        ImpLineCase{"data file as written", "SFILE=/daten/k d.csv", "", u'"', u';', "/daten/k d.csv"},
        ImpLineCase{"empty data file keeps default", "SFILE=", "", u'"', u';', ""},
        ImpLineCase{"other line ignored", "[Kunden]", "", u'"', u';', ""}),
    [](const ::testing::TestParamInfo<ImpLineCase>& info) {
        std::string n = info.param.name;
        // Googletest takes only letters, digits and '_' here: "column number after > dropped"
        // becomes "column_number_after___dropped". The cast is needed because isalnum is undefined
        // for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(ImpGrammarFile, FieldNamesKeepTheirCaseAndTheLaterEntryCounts)
{
    // Entries come back in the order of the lines, not of their numbers, and nothing is merged:
    // K_Ort stands at index 0 and 2, k_ort at 1.
    const ImpDefinition d = ParseImpDefinition({"2:K_Ort=Ort", "1:k_ort=Stadt", "3:K_Ort=Wohnort"});
    ASSERT_EQ(d.entries.size(), 3);
    EXPECT_EQ(d.entries.at(1).field, "k_ort");
    EXPECT_EQ(d.entries.last().source, "Wohnort");
}

// ---- ".exp": trimmed A, B and C, ">" required, keywords and field names without case ----

struct ExpLineCase {
    const char* name;
    const char* line;
    const char* entry; // "A|B|C", empty: none
    // False only for NOHEADER with the value true; "NOHEADER=ja" and "NOHEADER=" both keep the
    // header.
    bool header;
    char16_t separator;
    const char* dataFile;
};

class ExpGrammar : public ::testing::TestWithParam<ExpLineCase>
{
};

TEST_P(ExpGrammar, ReadsOneLine)
{
    const ExpLineCase& c = GetParam();
    const ExpDefinition d = ParseExpDefinition({QString::fromUtf8(c.line)});
    const QString expected = QString::fromUtf8(c.entry);
    if (expected.isEmpty()) {
        EXPECT_TRUE(d.entries.isEmpty());
    } else {
        ASSERT_EQ(d.entries.size(), 1);
        const ExpEntry& e = d.entries.first();
        EXPECT_EQ(e.a + QLatin1Char('|') + e.b + QLatin1Char('|') + e.c, expected);
    }
    EXPECT_EQ(d.header, c.header);
    EXPECT_EQ(d.separator, QChar(c.separator));
    EXPECT_EQ(d.dataFile, QString::fromUtf8(c.dataFile));
}

// A ends at the '=', B at the first '>' after it, and C is the rest: "5:CONST=Konto>a>b" gives C
// "a>b", while the first '>' of "6:A>B=Titel>c" stays in A. A and B must not be empty after
// trimming, C may be. SEPAR takes the first character as it is, so "#9" means '#' here and not a
// tab as in the import format.
INSTANTIATE_TEST_SUITE_P(Lines, ExpGrammar,
    ::testing::Values(
        ExpLineCase{"field entry", "1:K_Nr=Kundennr>0000", "K_Nr|Kundennr|0000", true, u';', ""},
        ExpLineCase{"trimmed", "2: K_Name1 = Name 1 > L20 \t", "K_Name1|Name 1|L20", true, u';', ""},
        ExpLineCase{"without > dropped", "3:K_Nr=Kundennr", "", true, u';', ""},
        ExpLineCase{"empty B dropped", "3:K_Nr=>0000", "", true, u';', ""},
        ExpLineCase{"empty A dropped", "3: =Titel>x", "", true, u';', ""},
        ExpLineCase{"empty C kept", "4:K_Ort=Ort>", "K_Ort|Ort|", true, u';', ""},
        ExpLineCase{"C takes later >", "5:CONST=Konto>a>b", "CONST|Konto|a>b", true, u';', ""},
        ExpLineCase{"> before = belongs to A", "6:A>B=Titel>c", "A>B|Titel|c", true, u';', ""},
        ExpLineCase{"ctrl", "7:CTRL=&CRLF>&CRLF", "CTRL|&CRLF|&CRLF", true, u';', ""},
        ExpLineCase{"no header", "NOHEADER=true", "", false, u';', ""},
        ExpLineCase{"header for other value", "NOHEADER=ja", "", true, u';', ""},
        ExpLineCase{"empty NOHEADER keeps header", "NOHEADER=", "", true, u';', ""},
        ExpLineCase{"separator first character", "SEPAR=\t", "", true, u'\t', ""},
        ExpLineCase{"no code separators", "SEPAR=#9", "", true, u'#', ""},
        ExpLineCase{"data file trimmed", "SFILE=  /aus/x.txt ", "", true, u';', "/aus/x.txt"},
        ExpLineCase{"blank data file keeps default", "SFILE=   ", "", true, u';', ""}),
    [](const ::testing::TestParamInfo<ExpLineCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(ExpGrammarFile, EntriesKeepFileOrderAndDelimiterCanBeSwitchedOff)
{
    // The line numbered 2 stands first and stays first, and the DELIM line between the entries
    // does not break their order.
    const ExpDefinition d = ParseExpDefinition({"2:K_Ort=Ort>", "DELIM=", "1:K_Nr=Nr>"});
    ASSERT_EQ(d.entries.size(), 2);
    EXPECT_EQ(d.entries.at(0).a, "K_Ort");
    EXPECT_EQ(d.entries.at(1).a, "K_Nr");
    EXPECT_FALSE(d.hasDelimiter);
}
