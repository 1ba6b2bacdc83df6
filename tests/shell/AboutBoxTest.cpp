/*
 * Checks the texts of the about box and its life as a modal dialog. The box takes the network
 * folder and the user list from two functions set by SetAboutBoxSources before it is constructed.
 * These are global, so the fixture resets them after each test and the tests do not depend on
 * their order.
 */
#include "shell/main/AboutBox.h"

#include "support/ModalScript.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

class AboutBoxTest : public ::testing::Test
{
protected:
    void TearDown() override { SetAboutBoxSources({}); }
};

} // namespace

TEST_F(AboutBoxTest, ShowsVersionsMemoryNetdirAndUsers)
{
    SetAboutBoxSources({[] { return QStringLiteral("/srv/verimo/netdir/"); },
        [] {
            return QList<DatabaseUserEntry>{
                {QStringLiteral("Admin"), 1}, {QStringLiteral("Sachbearbeiterin Buchhaltung"), 12345}};
        }});
    TAboutBox box;
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Über Verimo"));
    EXPECT_EQ(box.lbVersion->text(), QStringLiteral("Programm-Version 2.40"));
    EXPECT_EQ(box.lbDbVersion->text(), QStringLiteral("Datenbank-Version 2.40"));
    // A number in groups of three without a leading zero, such as "16.384 KB". The amount depends
    // on the machine, so just its form is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})* KB$"))
                    .match(box.PhysMem->text())
                    .hasMatch())
        << box.PhysMem->text().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3} %$")).match(box.FreeRes->text()).hasMatch())
        << box.FreeRes->text().toStdString();
    EXPECT_EQ(box.Label5->text(), QStringLiteral("Netfiledir: /srv/verimo/netdir/"));
    ASSERT_EQ(box.ListBox1->count(), 2);
    // A row is a blank, the name in 22 columns and the number right-aligned in 7. "Admin" has 5
    // letters and gets 17 blanks; the longer name below is cut after "Buchh", its 22nd character.
    EXPECT_EQ(box.ListBox1->item(0)->text(),
        QStringLiteral(" Admin") + QString(17, QLatin1Char(' ')) + QStringLiteral("      1"));
    EXPECT_EQ(box.ListBox1->item(1)->text(), QStringLiteral(" Sachbearbeiterin Buchh  12345"));
}

TEST_F(AboutBoxTest, WithoutSourcesTheListStaysEmpty)
{
    TAboutBox box;
    EXPECT_EQ(box.ListBox1->count(), 0);
    EXPECT_EQ(box.Label5->text(), QStringLiteral("Netfiledir: "));
}

TEST_F(AboutBoxTest, ShowAboutBoxIsModalAndFreedAfterwards)
{
    bool wasOpen = false;
    ModalScript script{[&](QWidget* modal) {
        // The result is kept in a flag because the box is gone once ShowAboutBox returns.
        wasOpen = AboutBox != nullptr && modal == AboutBox && AboutBox->isVisible();
        modal->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    }};
    ShowAboutBox();
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(AboutBox, nullptr);
}
