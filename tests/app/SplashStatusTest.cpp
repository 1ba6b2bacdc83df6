// The start-up window's status line names each module window as it is made; the other windows
// leave the line as it was.
#include "ProgramWindowsFixture.h"
#include "core/data/DataModuleHooks.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/articles/Fremdleist.h"
#include "masterdata/articles/LiefArt.h"
#include "masterdata/articles/Lieferant.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Schluessel.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/staff/Personal.h"
#include "planning/daylist/Taglist.h"
#include "planning/reports/BerAblage.h"
#include "planning/reports/Bericht.h"
#include "planning/tours/Touren.h"
#include "shell/dialogs/DbSelect.h"
#include "shell/main/SplashForm.h"
#include "support/LoopIdle.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace
{

class SplashStatus : public ProgramWindows
{
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        // As with "Nosplash": the window exists and takes the texts without being shown.
        CreateSplashForm(false);
    }
    void TearDown() override
    {
        FreeSplashForm();
        ProgramWindows::TearDown();
    }
};

struct SplashCase {
    const char* window;
    std::function<QWidget*()> make;
    const char* status; // nullptr: the window reports nothing
};

template <class Form> std::function<QWidget*()> Make()
{
    return [] { return new Form(); };
}

} // namespace

TEST_F(SplashStatus, EachModuleWindowReportsItsNameWhenMade)
{
    const SplashCase cases[] = {
        {"F_Kunden", Make<TF_Kunden>(), "Kunden"},
        {"F_Artikel", Make<TF_Artikel>(), "Artikel"},
        {"F_Personal", Make<TF_Personal>(), "Personal"},
        {"F_Taetig", Make<TF_Taetig>(), "Taetig"},
        {"F_Tour", Make<TF_Tour>(), "Tour"},
        // The supplier window reports its own name, not the customers'.
        {"F_Lieferant", Make<TF_Lieferant>(), "Lieferanten"},
        {"F_Liefart", [] { return new TF_Liefart(1, 1); }, "Liefer-Sortiment"},
        {"F_Notdienst", Make<TF_Notdienst>(), "Notdienst"},
        {"F_Schluessel", Make<TF_Schluessel>(), "Schlüssel"},
        {"F_Taglist", Make<TF_Taglist>(), "Taglist"},
        {"F_Bericht", Make<TF_Bericht>(), "Berichte"},
        {"F_BerAblage", Make<TF_BerAblage>(), "Berichte"},
        {"F_DbSelect", Make<TF_DbSelect>(), "DbSelect"},
        {"F_Objekt", Make<TF_Objekt>(), nullptr},
        {"F_Adress", Make<TF_Adress>(), nullptr},
        {"F_Fremdleist", Make<TF_Fremdleist>(), nullptr},
    };
    const QString before = QStringLiteral("Statusmeldungen:");
    for (const SplashCase& c : cases) {
        SplashForm->Label2->setText(before);
        const std::unique_ptr<QWidget> window(c.make());
        EXPECT_EQ(SplashForm->Label2->text(),
            c.status ? QStringLiteral("Initialisierung: ") + QString::fromUtf8(c.status) : before)
            << c.window;
    }
}

// The data module names each table it opens on the status line, also while a window opened by a
// key or a click is being made: the keys typed after that one wait for the finished window.
TEST_F(SplashStatus, ATableOpenedWhileAWindowIsMadeRunsNoTypedKey)
{
    for (const bool starting : {false, true}) {
        SCOPED_TRACE(starting ? "line shown during the start" : "splash behind the windows");
        SplashForm->setVisible(starting);
        QLineEdit field;
        field.setObjectName(QStringLiteral("Name1"));
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        QueueWindowText(field.windowHandle(), QStringLiteral("Xyz"));
        DataModuleUi().ShowSplashStatusLine(QStringLiteral("\u00d6ffnen: Angebot"));
        EXPECT_EQ(SplashForm->Label2->text(), QStringLiteral("\u00d6ffnen: Angebot"));
        EXPECT_EQ(field.text(), QString());
        // Once the window is made, the keys arrive in their order.
        QTRY_COMPARE_WITH_TIMEOUT(field.text(), QStringLiteral("Xyz"), kLoopHangMs);
    }
    SplashForm->hide();
}
