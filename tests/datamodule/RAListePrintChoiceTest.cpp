/*
 * Covers what is settled before a document is printed: its head and foot texts, the layout variant
 * and its file name, which amounts are hidden and how many copies come out. The functions read
 * their settings from tables the tests fill or from Suppress.txt in the program folder. The
 * variant dialog is replaced through PrintChoiceUi(), a set of hooks that outlasts a single test,
 * so TearDown empties it. The form code links the parts: PrintFormFileName builds it into a name
 * and GetFormCode gets it out again.
 */
#include "BookingFixture.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DMFakturaTexts.h"
#include "core/startup/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace
{

class RAListePrintChoiceTest : public BookingFixture
{
protected:
    // The dialog hook captures locals of a test body by reference, so it has to be gone before
    // another test could call it.
    void TearDown() override
    {
        PrintChoiceUi() = PrintChoiceUiHooks{};
        BookingFixture::TearDown();
    }

    // Replaces the whole file. QFile closes and flushes when f goes out of scope, so the text is
    // on disk by the time the caller reads it.
    static void writeSuppress(const QByteArray& text)
    {
        QFile f(QDir(GetProgramFolder()).filePath(QStringLiteral("Suppress.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
};

TEST_F(RAListePrintChoiceTest, HeadAndFootTextsOfADefinition)
{
    addRow(QStringLiteral("ORgHDef.DB"),
        {{"RH_ID", 5}, {"RH_KopfText", "Sehr geehrte Damen und Herren,"},
            {"RH_FussText", "Mit freundlichen Grüßen"}});
    addRow(QStringLiteral("ORgHDef.DB"), {{"RH_ID", 6}, {"RH_KopfText", "Nur Kopf"}});
    const struct {
        int id;
        const char* kopf;
        const char* fuss;
    } cases[] = {
        {5, "Sehr geehrte Damen und Herren,", "Mit freundlichen Grüßen"}, {6, "Nur Kopf", ""},
        {7, "", ""}, // missing
        {0, "", ""}, // the default row "ohne Kopf/Fuß" is never read
    };
    for (const auto& c : cases) {
        // Preset with a text of their own to show that both results are overwritten, with empty
        // strings if the row or the field is missing.
        QString kopf = QStringLiteral("alt");
        QString fuss = QStringLiteral("alt");
        LoadKopfFussText(c.id, kopf, fuss);
        EXPECT_EQ(kopf, QString::fromUtf8(c.kopf)) << c.id;
        EXPECT_EQ(fuss, QString::fromUtf8(c.fuss)) << c.id;
    }
}

// The code is the five digits between ORM and the extension. Folders are ignored and upper or
// lower case makes no difference; a name that does not fit gives the row of question marks.
TEST_F(RAListePrintChoiceTest, FormCodeOfALayoutFile)
{
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"ORM10001.QFD", "10001"},
        {"ORM10001.qfd", "10001"},
        {"C:\\Verimo\\QRFD0001\\orm22100.Qfd", "22100"},
        {"A.QFD", "?????????"},
        {"ORM10001.TXT", "?????????"},
        {"", "?????????"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFormCode(QString::fromLatin1(c.name)), QString::fromLatin1(c.code)) << c.name;
}

TEST_F(RAListePrintChoiceTest, SuppressFileHidesAmountsPerForm)
{
    struct Flags {
        bool netto, brutto, mwst;
        bool operator==(const Flags&) const = default;
    };
    // The function changes its three flags in place; taking the preset by value lets each case
    // hand in its own start and compare the whole result.
    const auto read = [](const char* form, Flags preset) {
        ReadSuppressFlags(QString::fromLatin1(form), preset.netto, preset.brutto, preset.mwst);
        return preset;
    };
    // Without file nothing changes.
    EXPECT_EQ(read("ORM10001.QFD", {true, false, true}), (Flags{true, false, true}));

    writeSuppress("10001 NETTO\r\n10001 BRUTTO\r\n22100 netto mwst\r\n30000 Brutto-Betraege\r\n");
    // A line that names the form sets all three flags anew, true for the words it contains. Form
    // 10001 has two lines: NETTO gives {true, false, false}, then BRUTTO gives {false, true,
    // false}, which stays. For 30000 the word is found inside "Brutto-Betraege".
    const struct {
        const char* form;
        Flags preset, expected;
    } cases[] = {
        {"ORM10001.QFD", {true, true, true}, {false, true, false}}, // the later line wins
        {"ORM22100.QFD", {false, true, false}, {true, false, true}}, // upper-cased before the test
        {"ORM30000.QFD", {false, false, false}, {false, true, false}},
        {"ORM40000.QFD", {true, false, true}, {true, false, true}}, // not named: untouched
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.form, c.preset), c.expected) << c.form;
}

// SelectPrintFormNo passes the field's number to the dialog, returns the choice and touches the
// record only if the number differs. An answer of 0 means cancelled and gives back the current
// number. Automatic refresh is off while the dialog is open and on again afterwards.
TEST_F(RAListePrintChoiceTest, PrintFormChoiceWritesOnlyANewVariant)
{
    addRow(QStringLiteral("Rechkopf.DB"), {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_PrintFormNo", 10001}});
    Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    header.open();
    Field* field = header.fieldByName(QStringLiteral("R_PrintFormNo"));

    // The start values are ones the checks would reject, so a dialog that was not called shows up
    // as a failure.
    struct Asked {
        int formType = 0, current = -1, left = 0, top = 0;
        bool refreshDuringDialog = true;
    } asked;
    int answer = 0;
    // answer is captured by reference: assigning it before a call decides what the dialog returns.
    PrintChoiceUi().ExecuteSelFormDialog = [&](int formType, int current, int left, int top) {
        asked = {formType, current, left, top, GetAutoRefresh()};
        return answer;
    };
    ASSERT_TRUE(GetAutoRefresh());

    // The rows build on each other and must keep their order. The third stores 10002, which the
    // fourth finds as its current number; that one leaves 10003 in the open record, so the table
    // still holds 10002.
    const struct {
        const char* name;
        int answer;
        bool post;
        int result;
        int stored;
        TDataSetState state;
    } cases[] = {
        {"cancelled", 0, true, 10001, 10001, dsBrowse},
        {"same variant", 10001, true, 10001, 10001, dsBrowse},
        {"new variant, posted", 10002, true, 10002, 10002, dsBrowse},
        {"new variant, left for the caller", 10003, false, 10003, 10002, dsEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        // Taken before the call, which may change the field.
        const int before = field->asInteger();
        EXPECT_EQ(SelectPrintFormNo(nullptr, field, 10000, c.post), c.result);
        EXPECT_EQ(asked.formType, 10000);
        EXPECT_EQ(asked.current, before);
        EXPECT_FALSE(asked.refreshDuringDialog);
        EXPECT_TRUE(GetAutoRefresh());
        EXPECT_EQ(header.state(), c.state);
        EXPECT_EQ(valueOf(QStringLiteral("Rechkopf.DB"), QStringLiteral("R_ID"), {1},
                      QStringLiteral("R_PrintFormNo"))
                      .toInt(),
            c.stored);
    }
    // The last case left the record in edit state; this drops the unposted 10003.
    header.cancel();

    // Without a field the choice is only answered.
    answer = 22101;
    EXPECT_EQ(SelectPrintFormNo(nullptr, nullptr, 22100, false), 22101);
    EXPECT_EQ(asked.current, 0);

    // Placed in the middle of the main window, or below a control and 420 to its left.
    QWidget main;
    main.setObjectName(QStringLiteral("F_TuloMain"));
    main.setGeometry(100, 50, 800, 600);
    main.show();
    SelectPrintFormNo(nullptr, nullptr, 10000, false);
    const QRect frame = main.frameGeometry();
    // 210 is half of the 420 used below, which centres the dialog across the window.
    EXPECT_EQ(asked.left, frame.left() + frame.width() / 2 - 210);
    EXPECT_EQ(asked.top, frame.top() + 150);
    QWidget control(&main);
    control.setGeometry(600, 40, 100, 24);
    control.show();
    SelectPrintFormNo(&control, nullptr, 10000, false);
    const QPoint at = control.mapToGlobal(QPoint(0, 0));
    // The dialog ends where the control begins, and its top lies under the control, 24 being the
    // control's height.
    EXPECT_EQ(asked.left, at.x() - 420);
    EXPECT_EQ(asked.top, at.y() + 24);
    // So near the left edge the sum turns negative, 100 + 10 - 420 = -310 with the window at 100,
    // and the position is held at 0.
    control.move(10, 40);
    SelectPrintFormNo(&control, nullptr, 10000, false);
    EXPECT_EQ(asked.left, 0);
}

TEST_F(RAListePrintChoiceTest, DefaultVariantAndLayoutFileName)
{
    // The shipped rows are protected: a type has a default only through a user variant.
    EXPECT_EQ(DefaultPrintForm(10000), 0);
    // The lower number does not win here: 10002 is passed over and 10003, the one row with the
    // flag stored as false, becomes the default.
    addRow(QStringLiteral("QrFrmDef.DB"), {{"QF_ID", 10002}, {"Q_FormType", 10000}});
    addRow(QStringLiteral("QrFrmDef.DB"), {{"QF_ID", 10003}, {"Q_FormType", 10000}, {"Q_Protect", false}});
    addRow(QStringLiteral("QrFrmDef.DB"), {{"QF_ID", 22101}, {"Q_FormType", 22100}, {"Q_Protect", true}});
    // 10002 has no protection flag at all, which counts as protected.
    EXPECT_EQ(DefaultPrintForm(10000), 10003);
    // A variant marked as protected gives no default, just like a type for which the test adds no
    // row.
    EXPECT_EQ(DefaultPrintForm(22100), 0);
    EXPECT_EQ(DefaultPrintForm(99900), 0);

    EXPECT_EQ(PrintFormFileName(10001), QStringLiteral("ORM10001.QFD"));
    // Shorter numbers are filled with zeros to five digits, the length GetFormCode reads back.
    EXPECT_EQ(PrintFormFileName(9500), QStringLiteral("ORM09500.QFD"));
    EXPECT_EQ(GetFormCode(PrintFormFileName(81000)), QStringLiteral("81000"));
}

// Without a template the object's O_KopienRG counts, found by O_Nr and not by O_ID. An empty field
// or an unknown object means 1, but a stored 0 stays 0. A template of the same object takes
// precedence through R_Drucke, even when that is empty: RV7_02 gives 0 and not the object's 2.
// Another object's template is ignored, so object 8 with RV7_01 falls back to its own 1.
TEST_F(RAListePrintChoiceTest, CopiesOfAPrintedInvoice)
{
    addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 1}, {"O_Nr", 7}, {"O_KopienRG", 2}});
    addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 2}, {"O_Nr", 8}});
    addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 3}, {"O_Nr", 9}, {"O_KopienRG", 0}});
    addRow(
        QStringLiteral("Rgvkopf.db"), {{"R_ID", 1}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}, {"R_Drucke", 3}});
    addRow(QStringLiteral("Rgvkopf.db"), {{"R_ID", 2}, {"R_Nr", "RV7_02"}, {"R_ObjektNr", 7}});
    const struct {
        int objekt;
        const char* vorlage;
        int copies;
    } cases[] = {
        {7, "", 2}, {8, "", 1}, // empty field
        {9, "", 0}, {99, "", 1}, // no object
        {7, "RV7_01", 3}, {7, "RV7_02", 0}, // template without copies
        {8, "RV7_01", 1}, // another object's template
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRechKopienCount(c.objekt, QString::fromLatin1(c.vorlage)), c.copies)
            << c.objekt << " " << c.vorlage;
    EXPECT_EQ(GetObjektKopienRg(7), 2);
    EXPECT_EQ(GetObjektKopienRg(99), 1);
}

} // namespace
