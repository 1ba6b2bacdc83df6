// The filled rich-text view over the data module's current object, tour and day-list rows.
#include "shell/texts/ViewRtf.h"

#include "core/base/FileError.h"
#include "core/base/PackedDate.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "support/ModalScript.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>

namespace
{

// Sets up one tour, one day-list row, two objects and one customer, plus a template on disk whose
// @ names are filled from the current rows. A test moves to an object with onObjekt, shows the
// template or a control's text through shown(), and compares the plain text.
class ViewRtfTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        InstallRtfCodec();
        DayListUi().EnableTaglistGrids = [] {};
        addRow("Kunden.DB",
            {{"K_ID", 1}, {"K_Nr", 70}, {"K_Match", "HAUSVERW"}, {"K_Name1", "Hausverwaltung Klein"},
                {"K_Ort", "Köln"}});
        addRow("Objekte.DB", {{"O_ID", 4}, {"O_Nr", 40}, {"O_Name1", "Wohnanlage Süd"}, {"O_Kunde", 70}});
        addRow("Objekte.DB", {{"O_ID", 5}, {"O_Nr", 41}, {"O_Name1", "Ohne Kunde"}});
        addRow("TglTour.DB",
            {{"A_TourID", 1}, {"A_Date", QDate(2024, 3, 1)}, {"A_TourNr", 3}, {"A_PersName", "Meier"}});
        // A_Kunde 0 names no customer, so the customer has to come from the object: object 40
        // leads to customer 70, object 41 has none.
        addRow("TglObj.DB",
            {{"A_TOID", 1}, {"A_TourID", 1}, {"A_ObjektNr", 40}, {"A_Kunde", 0}, {"A_VonUhr", QTime(7, 30)}});
        createModule();
        dm().TabTglTour->open();
        template_ = home.file("Tagesliste.rtf");
        QFile f(template_);
        f.open(QIODevice::WriteOnly);
        // @TDATUM stands in a bold group, so the filled value can be checked for keeping its
        // format.
        f.write(R"({\rtf1\ansi Tour @TNR am {\b @TDATUM} (@TWOCHTAG), @TPERSNAME ab @TVONUHR\par )"
                R"(Objekt @ONR @ONAME1\par Kunde @KNR {\i @KNAME1}, @KORT})");
    }

    void TearDown() override
    {
        DayListUi().EnableTaglistGrids.reset();
        DataModuleFixture::TearDown();
    }

    // An ASSERT in a helper ends the helper alone; a failed locate marks the test as failed but
    // the caller goes on.
    void onObjekt(int nr) { ASSERT_TRUE(dm().TabObjekt->locate("O_Nr", nr)); }

    // Shows the view and hands back its title and text; closes it with "Schließen".
    std::pair<QString, QString> shown(
        const QString& caption, const RichTextEdit* source, const QString& file, bool* boldDate = nullptr)
    {
        std::pair<QString, QString> seen;
        // The script is queued first because ShowFilledRtf with true blocks until the window is
        // closed.
        ModalScript script{[&](QWidget* modal) {
            seen.first = modal->windowTitle();
            auto* editor = modal->findChild<RichTextEdit*>("Editor");
            seen.second = editor->toPlainText();
            EXPECT_TRUE(editor->isReadOnly());
            if (boldDate) {
                QTextCursor c(editor->document());
                // charFormat describes the character before the cursor, hence the + 1: with the
                // date at index 10 the cursor goes to 11 and the first digit is tested.
                c.setPosition(int(seen.second.indexOf(QStringLiteral("01.03.2024"))) + 1);
                *boldDate = c.charFormat().fontWeight() == QFont::Bold;
            }
            auto* close = modal->findChild<QPushButton*>("Button1");
            EXPECT_EQ(close->text(), QStringLiteral("&Schließen"));
            close->click();
        }};
        ShowFilledRtf(caption, source, file, true);
        // Nothing left means the window came up and the checks above ran.
        EXPECT_EQ(script.remaining(), 0);
        return seen;
    }

    QString template_;
};

} // namespace

TEST_F(ViewRtfTest, FillsEveryLineFromTheCurrentRows)
{
    onObjekt(40);
    bool bold = false;
    const auto [title, text] = shown(QString(), nullptr, template_, &bold);
    // An empty caption falls back to this title.
    EXPECT_EQ(title, QStringLiteral("Listenansicht"));
    // The day-list row names no customer: the object's customer is taken.
    EXPECT_EQ(text,
        QStringLiteral("Tour 3 am 01.03.2024 (Freitag), Meier ab 07:30:00\n"
                       "Objekt 40 Wohnanlage Süd\nKunde 70 Hausverwaltung Klein, Köln"))
        << text.toStdString();
    EXPECT_TRUE(bold);
}

TEST_F(ViewRtfTest, ObjectWithoutCustomerGivesEmptyCustomerValues)
{
    onObjekt(41);
    auto* row = dm().TabTglObjekt;
    ASSERT_TRUE(row->locate("A_TOID", 1));
    const auto [title, text] = shown(QStringLiteral("Formular-Ansicht"), nullptr, template_);
    EXPECT_EQ(title, QStringLiteral("Formular-Ansicht"));
    // With no customer the number becomes 0 while name and place become empty, which leaves the
    // template's comma and blanks. The tour line is not compared.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Objekt 41 Ohne Kunde\nKunde 0 , "))) << text.toStdString();
}

TEST_F(ViewRtfTest, TextOfASourceControl)
{
    onObjekt(40);
    RichTextEdit source;
    source.setRtf(R"({\rtf1 Erinnerungsliste Tour @TNR\par @ONAME1})");
    const auto [title, text] = shown(QStringLiteral("Erinnerungsliste"), &source, QString());
    EXPECT_EQ(text, QStringLiteral("Erinnerungsliste Tour 3\nWohnanlage Süd"));
    // The control keeps its @ names, so filling the view leaves the source text unchanged.
    EXPECT_EQ(source.toPlainText(), QStringLiteral("Erinnerungsliste Tour @TNR\n@ONAME1"));
}

TEST_F(ViewRtfTest, MissingFileReachesTheCaller)
{
    EXPECT_THROW(ShowFilledRtf(QString(), nullptr, home.file("fehlt.rtf"), true), EFileError);
    // The exception must not leave a view window behind.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_ViewRtf"));
}

TEST_F(ViewRtfTest, NotModalPrintsWithoutShowingTheWindow)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed; the test would print on it";
    onObjekt(40);
    // With false the view goes straight to printing. Without a printer the user gets a message,
    // and no ModalScript is needed because the view does not open.
    ShowFilledRtf(QString(), nullptr, template_, false);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_ViewRtf"));
}
