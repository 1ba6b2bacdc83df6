/*
 * Checks the filling of placeholders in payment terms, dunning letters and day lists, first in
 * plain strings, then in text documents and last in RTF bytes. Small helpers call the expanding
 * functions with fixed sample values, so a table needs just the text and the expected result. The
 * three kinds follow different rules on repeated names, empty values and unknown names, and the
 * tables pin these down. The document tests add what strings can't show: character formats and
 * paragraphs.
 */
#include "shell/texts/Replace.h"

#include "shell/texts/RtfLayer.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace
{

TDateTime day(int y, int m, int d)
{
    return DateValueFromDate(QDate(y, m, d));
}

// Payment terms of 14 and 30 days, 2 and 1 percent, 1234.50, base date 1 March 2024.
QString zahlBed(const QString& text)
{
    return ExpandZahlBedText(text, 14, 30, day(2024, 3, 1), 1234.5, 2.0, 1.0);
}

// The figures fit together: 1234.50 less payments of 200 leaves 1034.50. The payment terms contain
// placeholders themselves, which are filled in a second step.
TMahnValues mahnValues()
{
    TMahnValues v;
    v.tage1 = 14;
    v.tage2 = 30;
    v.tageNetto = 45;
    v.rgDatum = day(2024, 3, 1);
    v.faellDatum = day(2024, 4, 15);
    v.rgBetrag = 1234.5;
    v.zahlungen = 200;
    v.restBetrag = 1034.5;
    v.skonto1 = 2;
    v.skonto2 = 1;
    v.rgNo = QStringLiteral("RG-1001");
    v.zahlBed = QStringLiteral("bis @ZBD1 abzgl. @ZBP1 %");
    return v;
}

TTaglistValues taglistValues()
{
    TTaglistValues v;
    v.oNr = 4711;
    v.oMatch = QStringLiteral("SCHULE");
    v.oName1 = QStringLiteral("Grundschule Nord");
    v.oStrasse = QStringLiteral("Hauptstr. 1");
    v.oPlz = QStringLiteral("12345");
    v.oOrt = QStringLiteral("Musterstadt");
    v.oTelNo = QStringLiteral("0123 456");
    v.kNr = 815;
    v.kMatch = QStringLiteral("STADT");
    v.kName1 = QStringLiteral("Stadt Musterstadt");
    v.kOrt = QStringLiteral("Musterstadt");
    v.datum = day(2024, 3, 12); // a Tuesday
    v.wochtag = QStringLiteral("Dienstag");
    v.tDatum = day(2024, 3, 15); // a Friday
    v.tWochtag = QStringLiteral("Freitag");
    v.tNr = 7;
    v.tBezeich = QStringLiteral("Tour Nord");
    v.tPersName = QStringLiteral("Meier");
    v.tVonUhr = DateValueFromTime(QTime(8, 30));
    v.tBisUhr = DateValueFromTime(QTime(12, 0));
    return v;
}

// The expanding function changes its argument in place, hence the copy.
QString mahn(const QString& text, const TMahnValues& v = mahnValues())
{
    QString out = text;
    ExpandMahnText(out, v);
    return out;
}

QString taglist(const QString& text, const TTaglistValues& v = taglistValues())
{
    QString out = text;
    ExpandTaglistText(out, v);
    return out;
}

struct Case {
    const char* text;
    const char* expected;
};

void expectAll(const std::function<QString(const QString&)>& expand, std::initializer_list<Case> cases)
{
    // The texts contain umlauts and are read as UTF-8. A row that differs is reported with its
    // source text and the loop goes on.
    for (const Case& c : cases)
        EXPECT_EQ(expand(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

} // namespace

TEST(Replace, PaymentTermsFillTheFirstPlaceOfEachName)
{
    // From 1 March, 14 and 30 days lead to 15 and 31 March, and 2 percent of 1234.50 is 24.69. A
    // number after the date name shifts it by days, but "+-3" is swallowed without effect. Names
    // match in small letters too. Empty brackets are no mask and stay. With the closing bracket
    // missing, the rest of the text becomes the mask: "000 ohne Ende" has 13 characters, so 14
    // comes out with 13 digits.
    expectAll(zahlBed,
        {
            {"@ZBP1 / @ZBP2", "2.0 / 1.0"},
            {"@ZBT1 / @ZBT2", "14 / 30"},
            {"bis @ZBD1 oder @ZBD2 netto", "bis 15.03.2024 oder 31.03.2024 netto"},
            {"@ZBD1+2[dd.mm.]", "17.03."},
            {"@ZBD2-1", "30.03.2024"},
            {"@ZBD1+-3 x", "15.03.2024 x"},
            {"@ZBT1[000]|@ZBT2[$$$$]|", "014|  30|"},
            {"@ZBB1[@.@@@,@@] EUR", "   24,69 EUR"},
            {"@zbb1[@.@@@,@@]", "   24,69"},
            {"@ZBB2[@@@@@,@@]", "   12.35"},
            {"@ZBT1 und @ZBT1", "14 und @ZBT1"},
            {"@ZBT1[] Tage", "14[] Tage"},
            {"@ZBT1[000 ohne Ende", "0000000000014"},
            {"kein Platzhalter @ZBX1 @", "kein Platzhalter @ZBX1 @"},
            {"", ""},
        });
}

TEST(Replace, DunningFillsItsSetThenThePaymentTerms)
{
    expectAll([](const QString& t) { return mahn(t); },
        {
            {"@TAGE1/@TAGE2/@TAGENETTO", "14/30/45"},
            {"@rgdatum fällig @FAELLDATUM[dd.mm.yy]", "01.03.2024 fällig 15.04.24"},
            {"@RGBETRAG[@.@@@,@@] - @ZAHLUNGEN[@@@,@@] = @RESTBETRAG[@.@@@,@@]",
                "1.234,50 - 200.00 = 1.034,50"},
            {"@SKONTO1 @SKONTO2", "2.0 1.0"},
            {"@RGNO[$$$$$$$$]|", "RG-1001 |"},
            {"Zahlung @ZAHLBED.", "Zahlung bis 15.03.2024 abzgl. 2.0 %."},
            // Without "@ZAHLBED" the payment-terms names stay.
            {"@ZBD1 @RGNO", "@ZBD1 RG-1001"},
            // With it, those of the letter itself are filled too.
            {"@ZBT1 Tage: @ZAHLBED", "14 Tage: bis 15.03.2024 abzgl. 2.0 %"},
            // A letter is running text: numbers stand without the blanks of a wider mask.
            {"@TAGE1[$$$$] Tage, @RESTBETRAG[@@.@@@,@@] €.", "14 Tage, 1.034,50 €."},
            {"@ZAHLBED, @ZBT2[$$$$] Tage", "bis 15.03.2024 abzgl. 2.0 %, 30 Tage"},
        });
    TMahnValues v = mahnValues();
    v.rgNo.clear();
    // An empty invoice number leaves blanks in a letter, whereas an empty text in the day list
    // leaves nothing.
    EXPECT_EQ(mahn(QStringLiteral("Nr. @RGNO|"), v), QStringLiteral("Nr.      |"));
    // Dunning names inside the payment terms are not filled.
    v.zahlBed = QStringLiteral("@RGNO @TAGE1 @ZBT2");
    EXPECT_EQ(mahn(QStringLiteral("@ZAHLBED"), v), QStringLiteral("@RGNO @TAGE1 30"));
}

TEST(Replace, ValuesAreNeverScannedAgain)
{
    // A value holding a name of the set or an "@" stays as it was written.
    TMahnValues v = mahnValues();
    v.rgNo = QStringLiteral("@ZAHLBED@ZBT1");
    EXPECT_EQ(mahn(QStringLiteral("@RGNO / @ZAHLBED"), v),
        QStringLiteral("@ZAHLBED@ZBT1 / bis 15.03.2024 abzgl. 2.0 %"));
    // The terms name themselves here. That name must stay as text instead of being filled again,
    // while the date name beside it is still filled.
    v.zahlBed = QStringLiteral("@ZAHLBED @ZBD1");
    EXPECT_EQ(mahn(QStringLiteral("@ZAHLBED"), v), QStringLiteral("@ZAHLBED 15.03.2024"));

    TTaglistValues t = taglistValues();
    t.oName1 = QStringLiteral("@ONAME1");
    t.oName2 = QStringLiteral("Büro @ONR, info@firma.de");
    // In the line itself a lone "@" would end the filling. As part of a value it must not, so the
    // @ONR after it still becomes 4711.
    t.kName1 = QStringLiteral("@");
    EXPECT_EQ(taglist(QStringLiteral("@ONAME1|@ONAME2|@KNAME1|@ONR"), t),
        QStringLiteral("@ONAME1|Büro @ONR, info@firma.de|@|4711"));
}

TEST(Replace, DayListFillsEveryPlaceholderOfTheLine)
{
    // Names are filled from left to right, and a date's offset carries over to the weekday after
    // it: @TWOCHTAG gives Freitag before @TDATUM-1 and Donnerstag behind it. Unlike the payment
    // terms, a repeated name is filled at all its places. In "@ONR @XYZ @ONR" the unknown name
    // disappears and the last one stays unfilled.
    expectAll([](const QString& t) { return taglist(t); },
        {
            {"Tour @TNR am @TDATUM (@TWOCHTAG)", "Tour 7 am 15.03.2024 (Freitag)"},
            {"@TDATUM+1[dd.mm.] @TWOCHTAG", "16.03. Samstag"},
            {"@TWOCHTAG vor @TDATUM-1 @TWOCHTAG", "Freitag vor 14.03.2024 Donnerstag"},
            {"@DATUM @WOCHTAG / @DATUM+6 @WOCHTAG", "12.03.2024 Dienstag / 18.03.2024 Montag"},
            {"@ONR @ONR", "4711 4711"},
            {"@OMATCH @ONAME1, @OSTRASSE, @OPLZ @OORT, Tel. @OTELNO",
                "SCHULE Grundschule Nord, Hauptstr. 1, 12345 Musterstadt, Tel. 0123 456"},
            {"@KNR[00000] @KMATCH @KNAME1 @KORT", "00815 STADT Stadt Musterstadt Musterstadt"},
            {"@TBEZEICH/@TPERSNAME @TVONUHR[hh:nn]-@TBISUHR", "Tour Nord/Meier 08:30-12:00:00"},
            // Empty texts leave nothing; a small letter ends a name.
            {"[@ONAME2]x@OFAXy", "[]xy"},
            {"@ONR[] Nr.", "4711[] Nr."},
            // A lone "@" or an unknown name is dropped and ends the filling.
            {"Objekt @ @ONR", "Objekt  @ONR"},
            {"@ONR @XYZ @ONR", "4711  @ONR"},
            {"mail@ONR", "mail4711"},
        });
}

namespace
{

QTextCharFormat weight(int w)
{
    QTextCharFormat f;
    f.setFontWeight(w);
    return f;
}

QTextCharFormat italic()
{
    QTextCharFormat f;
    f.setFontItalic(true);
    return f;
}

// Runs of text with their formats; a "\n" starts a paragraph.
void write(QTextDocument& doc, std::initializer_list<std::pair<const char*, QTextCharFormat>> runs)
{
    QTextCursor c(&doc);
    for (const auto& [text, format] : runs) {
        // Split here so that paragraphs are made by insertBlock(). A run ending in "\n" gives an
        // empty last piece, and the next run then continues in the new paragraph.
        const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                c.insertBlock();
            c.insertText(lines.at(i), format);
        }
    }
}

// The format of the character at pos.
QTextCharFormat formatAt(QTextDocument& doc, int pos)
{
    QTextCursor c(&doc);
    // A cursor reports the format of the character before it, so it has to stand one place behind
    // the one asked for.
    c.setPosition(pos + 1);
    return c.charFormat();
}

} // namespace

TEST(Replace, DocumentsKeepTheFormatOfThePlaceholdersFirstCharacter)
{
    QTextDocument doc;
    // The placeholder is spread over four runs, with even its mask divided. The whole date must
    // come out bold like the "@" it begins with, whatever the other runs look like.
    write(doc,
        {{"Bitte bis ", weight(QFont::Normal)}, {"@ZB", weight(QFont::Bold)}, {"D1", italic()},
            {"[dd.mm.", weight(QFont::Normal)}, {"yyyy] zahlen.", italic()}});
    ExpandZahlBedDocument(doc, 14, 30, day(2024, 3, 1), 1234.5, 2, 1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Bitte bis 15.03.2024 zahlen."));
    // "Bitte bis " takes up positions 0 to 9, so the ten characters of the date stand at 10 to 19.
    // The neighbours on both sides must keep their own formats.
    for (int p = 10; p < 20; ++p) {
        EXPECT_EQ(formatAt(doc, p).fontWeight(), QFont::Bold) << p;
        EXPECT_FALSE(formatAt(doc, p).fontItalic()) << p;
    }
    EXPECT_EQ(formatAt(doc, 9).fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatAt(doc, 21).fontItalic());
}

TEST(Replace, DocumentsFillTheDayListLineByLine)
{
    QTextDocument doc;
    write(doc,
        {{"Objekt @O", italic()}, {"NR @", weight(QFont::Bold)}, {"XYZ @ONR\n", weight(QFont::Normal)},
            {"@TDATUM+1 @TWOCHTAG\n@TWOCHTAG @ONAME1", weight(QFont::Normal)}});
    ExpandTaglistDocument(doc, taglistValues());
    // The unknown name ends the filling in its own paragraph; the next one is filled again. The
    // day offset ends with the paragraph too: Samstag in the second line, Freitag in the third.
    EXPECT_EQ(
        doc.toPlainText(), QStringLiteral("Objekt 4711  @ONR\n16.03.2024 Samstag\nFreitag Grundschule Nord"));
    // 4711 stands at 7 to 10 and takes the italics of its "@". Position 12 is the blank that
    // followed the dropped name, still in its normal weight.
    EXPECT_TRUE(formatAt(doc, 7).fontItalic());
    EXPECT_TRUE(formatAt(doc, 10).fontItalic());
    EXPECT_EQ(formatAt(doc, 12).fontWeight(), QFont::Normal);
}

TEST(Replace, DocumentsTakeLineBreaksOfValuesAsParagraphs)
{
    QTextDocument doc;
    write(doc, {{"Mahnung @RGNO\n@ZAHLBED\nEnde @ZBT2", weight(QFont::Normal)}});
    TMahnValues v = mahnValues();
    v.zahlBed = QStringLiteral("bis @ZBD1\r\nohne Abzug bis @ZBD2");
    ExpandMahnDocument(doc, v);
    EXPECT_EQ(doc.toPlainText(),
        QStringLiteral("Mahnung RG-1001\nbis 15.03.2024\nohne Abzug bis 31.03.2024\nEnde 30"));
    // Three paragraphs plus the one break inside the value. CR LF counts as a single break,
    // otherwise there would be five.
    EXPECT_EQ(doc.blockCount(), 4);
}

TEST(Replace, RtfGoesThroughTheRtfLayer)
{
    // Stands in for a real RTF reader: whatever lies between the opening "{\rtf" and the closing
    // brace is taken as plain text. Input with another beginning fails with an error text.
    RtfLayer().ReadRtf = [](const QByteArray& rtf, QTextDocument& doc, QString* error) {
        if (!rtf.startsWith("{\\rtf")) {
            if (error)
                *error = QStringLiteral("kein RTF");
            return false;
        }
        // Skips the 5 opening characters and leaves off the closing brace, 6 in all.
        doc.setPlainText(QString::fromUtf8(rtf.mid(5, rtf.size() - 6)));
        return true;
    };
    RtfLayer().WriteRtf
        = [](const QTextDocument& doc) { return "{\\rtf" + doc.toPlainText().toUtf8() + "}"; };
    // The amount can be 0 because the texts below use no amount placeholder.
    const auto fill
        = [](QTextDocument& doc) { ExpandZahlBedDocument(doc, 14, 30, day(2024, 3, 1), 0, 2, 1); };

    QByteArray rtf = "{\\rtfSkonto @ZBP1 % bis @ZBD1}";
    QString error;
    EXPECT_TRUE(ExpandRtf(rtf, fill, &error));
    EXPECT_EQ(rtf, QByteArray("{\\rtfSkonto 2.0 % bis 15.03.2024}"));

    QByteArray broken = "Skonto @ZBP1";
    // A failed read must leave the caller's bytes as they were and pass on the reader's message.
    EXPECT_FALSE(ExpandRtf(broken, fill, &error));
    EXPECT_EQ(broken, QByteArray("Skonto @ZBP1"));
    EXPECT_EQ(error, QStringLiteral("kein RTF"));
    RtfLayer().ReadRtf.reset();
    RtfLayer().WriteRtf.reset();
}
