/*
 * Checks the text form of a report layout in memory, without touching the disk. Most tests start
 * from design(), a document of ten named controls, over which ReadFormLayout lays the bytes of a
 * file; the result is judged by single fields or by writing it again with WriteFormLayout and
 * comparing bytes. sampleFile() is the reference for the exact output. A block finds its control
 * by name, and an element's holder is the last band met before it in the file, so the order of
 * controls and blocks matters.
 */
#include "printforms/layout/FormLayoutFile.h"

#include <gtest/gtest.h>

namespace
{

// Sets name and class alone; whatever a test does not assign or read from a file stays at the
// defaults of LayoutControl.
LayoutControl control(const char* name, ComponentClass cls)
{
    LayoutControl c;
    c.name = QString::fromLatin1(name);
    c.cls = cls;
    return c;
}

// A report as the loader sees it: one plain band, a child band, elements of every kind, a memo.
FormLayoutDocument design()
{
    FormLayoutDocument d;
    d.reportName = QStringLiteral("QR_Rechnung");
    // Left, top, right, bottom, as in the sample file. The sample's bottom value of 0 differs from
    // the 12 mm here, so a bottom margin that was not read would show up in the rewritten bytes.
    d.marginsMm = {10.0, 15.0, 10.0, 12.0};
    // Tests address these by index (0 is the page header, 1 the label, 2 the DBText, 6 the image,
    // 9 the memo), and the writer's blocks are expected in this same order. A new control belongs
    // at the end, with its block added to sampleFile().
    d.controls = {control("PageHeaderBand1", ComponentClass::Band),
        control("QRLabel1", ComponentClass::Label), control("R_Auiftragsnummer", ComponentClass::DBText),
        control("ChildBand1", ComponentClass::ChildBand),
        control("QRDBRichText1", ComponentClass::DBRichText),
        control("QRRichText1", ComponentClass::RichText), control("QRImage1", ComponentClass::Image),
        control("QRSeiter_Nr", ComponentClass::SysData), control("QRExpr1", ComponentClass::Expr),
        control("QRMemo1", ComponentClass::Memo)};
    return d;
}

// A file as the writer makes it, with every value kind in use and text in code page 1252.
QByteArray sampleFile()
{
    // The bytes are code page 1252: \xfc is ü, \xdf is ß and, in the label's caption further down,
    // \x80 is the euro sign, which Latin-1 does not have at that place.
    QByteArray s = "OPTIONS:PRINDEX=1;OBINFIRST=4;OBINNEXT=7;\r\n"
                   "FormBorderleft=38\r\nFormBordertop=57\r\nFormBorderright=40\r\nFormBorderbottom=0\r\n"
                   "FRMTITLE:Rechnung f\xfcr Gro\xdf"
                   "kunden\r\n";
    // The head of the file ends with 50 equal signs, while blocks end with 40 dashes. The byte
    // comparison makes both lengths part of the format, although the reader also takes a shorter
    // dash line.
    s += QByteArray(50, '=') + "\r\n";
    s += "PageHeaderBand1\r\nParent=QR_Rechnung\r\nEnabled=true\r\nHeight=120\r\nWidth=718\r\nLeft=0\r\n"
         "Top=0\r\nFrameColor=-16777201\r\nDrawBottom=true\r\nDrawLeft=false\r\nDrawRight=false\r\n"
         "DrawTop=false\r\nFrameStyle=psDashDot\r\nFrameLineWidth=2\r\n";
    s += QByteArray(40, '-') + "\r\n";
    // The caption holds an equal sign itself and Top is negative, so both must survive the round
    // trip.
    s += "QRLabel1\r\nParent=PageHeaderBand1\r\nEnabled=false\r\nHeight=17\r\nWidth=200\r\nLeft=12\r\nTop=-"
         "3\r\n"
         "Color=16777215\r\nCaption=Summe = netto \x80\r\nAlignment=taRightJustify\r\nFontName=Times New "
         "Roman\r\n"
         "FontSize=12\r\nFontStyle=[Bold,Underline]\r\nFontColor=255\r\nFrameColor=0\r\nDrawBottom=false\r\n"
         "DrawLeft=true\r\nDrawRight=true\r\nDrawTop=true\r\nFrameStyle=psSolid\r\nFrameLineWidth=1\r\n"
         "Transparent=true\r\n";
    s += QByteArray(40, '-') + "\r\n";
    // A DBText block has a MASK line where the label has its Caption.
    s += "R_Auiftragsnummer\r\nParent=PageHeaderBand1\r\nEnabled=true\r\nHeight=17\r\nWidth=80\r\nLeft="
         "300\r\n"
         "Top=20\r\nColor=-16777211\r\nMASK=*****\r\nAlignment=taCenter\r\nFontName=Arial\r\nFontSize=8\r\n"
         "FontStyle=[]\r\nFontColor=0\r\nFrameColor=0\r\nDrawBottom=false\r\nDrawLeft=false\r\n"
         "DrawRight=false\r\nDrawTop=false\r\nFrameStyle=psClear\r\nFrameLineWidth=1\r\nTransparent="
         "false\r\n";
    s += QByteArray(40, '-') + "\r\n";
    s += "ChildBand1\r\nParent=QR_Rechnung\r\nEnabled=true\r\nHeight=40\r\nWidth=718\r\nLeft=0\r\nTop=120\r\n"
         "FrameColor=0\r\nDrawBottom=false\r\nDrawLeft=false\r\nDrawRight=false\r\nDrawTop=false\r\n"
         "FrameStyle=psSolid\r\nFrameLineWidth=1\r\n";
    s += QByteArray(40, '-') + "\r\n";
    // Both rich text classes write the same lines: a font, but no Alignment and no Transparent.
    for (const char* rich : {"QRDBRichText1", "QRRichText1"}) {
        s += QByteArray(rich)
            + "\r\nParent=ChildBand1\r\nEnabled=true\r\nHeight=30\r\nWidth=300\r\nLeft=0\r\n"
              "Top=0\r\nColor=16777215\r\nFontName=Courier "
              "New\r\nFontSize=9\r\nFontStyle=[Italic,StrikeOut]\r\n"
              "FontColor=8421504\r\nFrameColor=0\r\nDrawBottom=false\r\nDrawLeft=false\r\nDrawRight=false\r\n"
              "DrawTop=false\r\nFrameStyle=psDot\r\nFrameLineWidth=1\r\n";
        s += QByteArray(40, '-') + "\r\n";
    }
    s += "QRImage1\r\nParent=ChildBand1\r\nEnabled=true\r\nHeight=60\r\nWidth=90\r\nLeft=600\r\nTop=2\r\n"
         "FrameColor=0\r\nDrawBottom=true\r\nDrawLeft=true\r\nDrawRight=true\r\nDrawTop=true\r\n"
         "FrameStyle=psInsideFrame\r\nFrameLineWidth=3\r\nCenter=true\r\nStretch=false\r\n";
    s += QByteArray(40, '-') + "\r\n";
    // The two blocks differ in the name line alone. Their FontStyle lists all four styles, which
    // fixes the order in which the writer names them.
    for (const char* sys : {"QRSeiter_Nr", "QRExpr1"}) {
        s += QByteArray(sys)
            + "\r\nParent=ChildBand1\r\nEnabled=true\r\nHeight=17\r\nWidth=50\r\nLeft=650\r\n"
              "Top=20\r\nColor=16777215\r\nAlignment=taLeftJustify\r\nFontName=Arial\r\nFontSize=7\r\n"
              "FontStyle=[Bold,Italic,Underline,StrikeOut]\r\nFontColor=0\r\nFrameColor=0\r\n"
              "DrawBottom=false\r\nDrawLeft=false\r\nDrawRight=false\r\nDrawTop=false\r\nFrameStyle="
              "psDash\r\n"
              "FrameLineWidth=1\r\nTransparent=true\r\n";
        s += QByteArray(40, '-') + "\r\n";
    }
    // A memo block stops after Top, with no colour, font or frame lines.
    s += "QRMemo1\r\nParent=ChildBand1\r\nEnabled=true\r\nHeight=10\r\nWidth=10\r\nLeft=0\r\nTop=0\r\n";
    s += QByteArray(40, '-') + "\r\n";
    return s;
}

} // namespace

TEST(FormLayoutFile, FileReadAndWrittenAgainIsTheSameByteForByte)
{
    FormLayoutDocument d = design();
    // ReadFormLayout does not take the title from the file, so it has to be set here for the
    // FRMTITLE line to come out equal.
    d.title = QStringLiteral("Rechnung für Großkunden");
    // The memo is never read back: it writes what the design says.
    LayoutControl* memo = d.findControl(QStringLiteral("qrmemo1"));
    ASSERT_NE(memo, nullptr);
    memo->parent = QStringLiteral("ChildBand1");
    memo->height = memo->width = 10;
    ReadFormLayout(d, sampleFile());
    EXPECT_EQ(WriteFormLayout(d).toStdString(), sampleFile().toStdString());

    EXPECT_EQ(d.options, (LayoutOptions{1, 4, 7}));
    // 38 pixels at 3.8 pixels per millimetre.
    EXPECT_DOUBLE_EQ(d.marginsMm[MarginLeft], 10.0);
    const LayoutControl& label = *d.findControl(QStringLiteral("QRLabel1"));
    EXPECT_EQ(label.caption, QStringLiteral("Summe = netto €"));
    EXPECT_EQ(label.font.style, fsBold | fsUnderline);
    EXPECT_EQ(label.alignment, ReportAlignment::taRightJustify);
    EXPECT_FALSE(label.enabled);
    EXPECT_EQ(label.top, -3);
    // Colours are signed 32-bit numbers in the file: -16777201 is -16777216 + 15, which has the
    // bit pattern 0xFF00000F.
    EXPECT_EQ(d.findControl(QStringLiteral("PageHeaderBand1"))->frame.color, qint32(0xFF00000F));
    EXPECT_EQ(FormLayoutTitle(sampleFile()), d.title);
}

// Goes the other way round: the document comes first, and the bytes written from it must be
// reproduced by a fresh design that has read them.
TEST(FormLayoutFile, WrittenDesignReadsBackUnchanged)
{
    FormLayoutDocument written = design();
    written.title = QStringLiteral("Titel");
    written.options = {2, 13, 0};
    for (LayoutControl& c : written.controls) {
        if (c.cls == ComponentClass::Memo)
            continue; // never read back
        // These are the holders the reader derives from block order: bands belong to the report,
        // the two elements ahead of ChildBand1 to the page header, the rest to ChildBand1. Other
        // parents would not come back equal.
        c.parent = IsBandClass(c.cls)
            ? written.reportName
            : (c.name == QLatin1String("QRLabel1") || c.name == QLatin1String("R_Auiftragsnummer")
                    ? QStringLiteral("PageHeaderBand1")
                    : QStringLiteral("ChildBand1"));
        // Set on classes without such a line too, a band's font for instance. That does no harm,
        // since the comparison is between written bytes and not between fields.
        c.left = 7;
        c.font.style = fsItalic;
        c.frame.style = FrameStyle(9); // no such style: written as psSolid
        c.alignment = ReportAlignment::taCenter;
    }
    const QByteArray bytes = WriteFormLayout(written);
    EXPECT_TRUE(bytes.contains("FrameStyle=psSolid\r\n"));
    // The raw enum number must not leak into the file.
    EXPECT_FALSE(bytes.contains("FrameStyle=9"));

    FormLayoutDocument read = design();
    read.title = written.title; // the registry's, not the file's
    ReadFormLayout(read, bytes);
    EXPECT_EQ(WriteFormLayout(read).toStdString(), bytes.toStdString());
    EXPECT_EQ(read.options, written.options);
}

TEST(FormLayoutFile, MarginsAreEditorPixelsRoundedHalfToEven)
{
    // The factor is 3.8: 10.1 mm gives 38.38 and so 38, 10.5 mm gives 39.9 and so 40.
    const struct {
        double mm;
        int pixels;
    } cases[] = {{10.0, 38}, {10.1, 38}, {10.5, 40}, {0.0, 0}, {25.0, 95}};
    for (const auto& c : cases)
        EXPECT_EQ(MmToLayoutPixels(c.mm), c.pixels) << c.mm;
    // 2.5 pixels worth of millimetres rounds to 2, 3.5 to 4.
    EXPECT_EQ(MmToLayoutPixels(2.5 / 3.8), 2);
    // The pair of ties is needed: rounding half up would turn 2.5 into 3, and cutting off would
    // turn 3.5 into 3.
    EXPECT_EQ(MmToLayoutPixels(3.5 / 3.8), 4);
    EXPECT_DOUBLE_EQ(LayoutPixelsToMm(38), 10.0);
}

// Each case loads a small file over the design and looks at one control.
TEST(FormLayoutFile, LoaderReadsValuesTheWayOldFilesNeed)
{
    // The checks get the document after the read. Indices into controls follow the list in
    // design(), not the order of blocks in the case's file.
    const struct {
        const char* name;
        QByteArray file;
        std::function<void(const FormLayoutDocument&)> check;
    } cases[] = {
        {"lower-case keys, LF and CR line ends",
            "PageHeaderBand1\nheight=77\r---\rQRLabel1\nleft=  12 \nCAPTION=a=b\n---",
            [](const FormLayoutDocument& d) {
                EXPECT_EQ(d.controls[0].height, 77);
                // Blanks around a number are dropped before it is converted.
                EXPECT_EQ(d.controls[1].left, 12);
                // The line is split at its first equal sign, so later ones belong to the value.
                EXPECT_EQ(d.controls[1].caption, QStringLiteral("a=b"));
                // There is no Parent line here; the holder comes from the preceding band block.
                EXPECT_EQ(d.controls[1].parent, QStringLiteral("PageHeaderBand1"));
            }},
        {"bad numbers read as 0, styles and alignments fall back",
            "PageHeaderBand1\nFrameStyle=dotted\n---\nQRLabel1\nWidth=12px\nAlignment=right\nFontStyle=[bold]"
            "\n"
            "Enabled=TRUE \nTransparent=yes\nCaption=\n",
            [](const FormLayoutDocument& d) {
                EXPECT_EQ(d.controls[0].frame.style, FrameStyle::psSolid);
                // A number with trailing text counts as bad as a whole: 12px gives 0, not 12.
                EXPECT_EQ(d.controls[1].width, 0);
                // An unknown alignment becomes centred, not left-justified.
                EXPECT_EQ(d.controls[1].alignment, ReportAlignment::taCenter);
                EXPECT_EQ(d.controls[1].font.style, fsBold);
                EXPECT_TRUE(d.controls[1].enabled);
                // Any other word than true, here yes, reads as false.
                EXPECT_FALSE(d.controls[1].transparent);
                EXPECT_EQ(d.controls[1].caption, QString());
            }},
        {"an element before the first band has no holder",
            "R_Auiftragsnummer\nLeft=5\n---\nPageHeaderBand1\n---\nQRLabel1\n---\n",
            [](const FormLayoutDocument& d) {
                EXPECT_EQ(d.controls[2].parent, QString());
                // Lacking a band does not stop the block's own values from being applied.
                EXPECT_EQ(d.controls[2].left, 5);
                EXPECT_EQ(d.controls[1].parent, QStringLiteral("PageHeaderBand1"));
            }},
        {"a block without separator swallows the next name line",
            "PageHeaderBand1\n---\nQRLabel1\nLeft=9\nPARENT=x\nR_Auiftragsnummer\nLeft=44\n",
            [](const FormLayoutDocument& d) {
                // Still 9: the name line R_Auiftragsnummer is no key, so it ends the label's block
                // and is used up. Left=44 then reaches neither control.
                EXPECT_EQ(d.controls[1].left, 9);
                EXPECT_EQ(d.controls[2].left, 0);
            }},
        {"the later of two lines wins; keys of other classes end the block",
            "QRImage1\nCenter=true\nCenter=false\nStretch=true\nCaption=x\nTop=8\n",
            [](const FormLayoutDocument& d) {
                const LayoutControl& image = d.controls[6];
                EXPECT_FALSE(image.center);
                EXPECT_TRUE(image.stretch);
                // Caption is no key of an image, so the block ends there and Top=8 is lost.
                EXPECT_EQ(image.top, 0);
            }},
        {"memo blocks are passed over; unknown names too", "QRMemo1\nLeft=50\nNoSuchThing\nLeft=3\n",
            [](const FormLayoutDocument& d) {
                // Neither the 50 from its own block nor the 3 after the unknown name arrives.
                EXPECT_EQ(d.controls[9].left, 0);
                EXPECT_EQ(d.controls[9].parent, QString());
            }},
        {"options line without final ; and other margin keys",
            "OPTIONS:PRINDEX=5;OBINFIRST;OBINNEXT=x;foo=3\nFormBorderXY=100\nFormBorderTop=19\n",
            [](const FormLayoutDocument& d) {
                // A missing value and a non-number both give 0, and the unknown foo is ignored.
                EXPECT_EQ(d.options, (LayoutOptions{5, 0, 0}));
                // 19 / 3.8 = 5. The unknown FormBorderXY leaves the other margins alone.
                EXPECT_DOUBLE_EQ(d.marginsMm[MarginTop], 5.0);
                EXPECT_DOUBLE_EQ(d.marginsMm[MarginLeft], 10.0);
            }},
        {"an empty file changes nothing but the options", "",
            [](const FormLayoutDocument& d) {
                // The loop put {3, 3, 3} there, so the read must have reset the options.
                EXPECT_EQ(d.options, LayoutOptions{});
                EXPECT_EQ(WriteFormLayout(d).toStdString(), WriteFormLayout(design()).toStdString());
            }},
        {"a cut-off file ends in the middle of a block", "PageHeaderBand1\nHeight=30\n---\nQRLabel1",
            [](const FormLayoutDocument& d) {
                EXPECT_EQ(d.controls[0].height, 30);
                // The name line alone is enough to place the label on its band, even with no
                // values following.
                EXPECT_EQ(d.controls[1].parent, QStringLiteral("PageHeaderBand1"));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh design for each case, so that nothing read by one case is seen by the next.
        FormLayoutDocument d = design();
        d.options = {3, 3, 3};
        ReadFormLayout(d, c.file);
        c.check(d);
    }
}

TEST(FormLayoutFile, TitleLineInAnyCaseKeepsItsOwnCase)
{
    // The first title line wins over the second, and the blanks around its text are kept.
    EXPECT_EQ(FormLayoutTitle("OPTIONS:PRINDEX=-1;\r\nfrmtitle: Mein Formular \r\nFRMTITLE:zwei\r\n"),
        QStringLiteral(" Mein Formular "));
    EXPECT_EQ(FormLayoutTitle("OPTIONS:PRINDEX=-1;\r\n"), QString());
}
