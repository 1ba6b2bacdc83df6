/*
 * Checks the splash form held in the global SplashForm, from its creation through the status texts
 * to its later use as a backdrop covering the screen. The free functions work on that global
 * pointer and can be called while it is null. The fixture frees the splash and the main window
 * after each test, because both are global and would outlive the test body.
 */
#include "shell/main/SplashForm.h"

#include "shell/main/Tulomain.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace
{

// Looks through the application's top-level widgets, so a window that still exists after the
// global pointer was cleared is found.
bool anyWindowNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return true;
    return false;
}

class SplashTest : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT too. Freeing a splash that is already gone does nothing.
    void TearDown() override
    {
        FreeSplashForm();
        FreeMainWindow();
    }
};

} // namespace

TEST_F(SplashTest, ShowsProgressThenBecomesBackground)
{
    CreateSplashForm(true);
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_TRUE(SplashForm->isVisible());
    EXPECT_FALSE(SplashForm->isEnabled()) << "the splash takes no input";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(SplashForm->geometry(), screen) << "the backdrop covers the whole screen";
    EXPECT_EQ(SplashForm->Label3->text(), QStringLiteral("Verimo  2.40"));
    EXPECT_EQ(SplashForm->Label2->text(), QStringLiteral("Statusmeldungen:"));
    EXPECT_EQ(SplashForm->Label1->text(), QStringLiteral("Programm wird geladen ..."));
    // isHidden asks whether the widget itself was hidden, whatever the state of its parent;
    // isVisible would also depend on the form.
    EXPECT_TRUE(SplashForm->Image2->isHidden());
    EXPECT_TRUE(SplashForm->PanelMandant->isHidden());

    SetSplashStatus(QStringLiteral("Kunden"));
    EXPECT_EQ(SplashForm->Label2->text(), QStringLiteral("Initialisierung: Kunden"));

    HideSplashLoadingElements();
    for (QWidget* w : {static_cast<QWidget*>(SplashForm->Label3), static_cast<QWidget*>(SplashForm->Label1),
             static_cast<QWidget*>(SplashForm->Bevel1), static_cast<QWidget*>(SplashForm->Image1),
             static_cast<QWidget*>(SplashForm->Label2)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    ShowSplashImage2();
    EXPECT_FALSE(SplashForm->Image2->isHidden());

    FreeSplashForm();
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_FALSE(anyWindowNamed(QStringLiteral("SplashForm")));
}

TEST_F(SplashTest, SuppressedSplashStillTakesStatusTexts)
{
    CreateSplashForm(false);
    ASSERT_NE(SplashForm, nullptr);
    // The form exists although it is not shown, so its label can be read.
    SetSplashStatus(QStringLiteral("Artikel"));
    EXPECT_EQ(SplashForm->Label2->text(), QStringLiteral("Initialisierung: Artikel"));
    EXPECT_FALSE(SplashForm->isVisible());
}

TEST_F(SplashTest, WithoutSplashCallsDoNothing)
{
    SetSplashStatus(QStringLiteral("Kunden"));
    SetSplashVisible(true);
    HideSplashLoadingElements();
    ShowSplashImage2();
    FreeSplashForm();
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_FALSE(anyWindowNamed(QStringLiteral("SplashForm")));
}

TEST_F(SplashTest, CoversTheScreenWhateverTheMainWindowsWidth)
{
    TempDir dir;
    CreateSplashForm(true);
    ASSERT_TRUE(CreateMainWindow(false, nullptr));
    // Creating the main window reports its own name as splash status.
    EXPECT_EQ(SplashForm->Label2->text(), QStringLiteral("Initialisierung: TuloMain"));
    F_TuloMain->show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    F_TuloMain->resize(1100, F_TuloMain->height());
    EXPECT_EQ(SplashForm->geometry(), screen);

    SetSplashVisible(false);
    EXPECT_FALSE(SplashForm->isVisible());
    // Resized while the splash is hidden, so showing it again must not pick up the new width.
    F_TuloMain->resize(1000, F_TuloMain->height());
    SetSplashVisible(true);
    EXPECT_TRUE(SplashForm->isVisible());
    EXPECT_EQ(SplashForm->geometry(), screen);
}
