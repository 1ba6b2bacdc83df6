#include "MasterDataWindowFixture.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/reference/RefTableWindow.h"
#include "masterdata/staff/Personal.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace
{

// A fresh client with a customer, an object, an article and an employee, and a user with the
// rights of their windows and of the settings tables.
class ReferenceDropDownsTest : public MasterDataWindowFixture
{
protected:
    ReferenceDropDownsTest()
        : MasterDataWindowFixture({1, 2, 6, 7, 10, 11, 12, 13, 33}, QStringLiteral("liste"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "ALTMANN"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 1}, {"O_Nr", 1}, {"O_Match", "RATHAUS"}, {"O_Kunde", 1}, {"O_Aktiv", true}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "000001"}, {"A_Bezeich1", "KLEBER"}});
        addRow(QStringLiteral("Personal.DB"), {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "BRAUN"}});
        // The data module's customer table was open before the row came.
        dm().TabKunden->refresh();
        ClearMenuActions();
        RegisterMasterDataMenuActions();
    }

    void TearDown() override
    {
        ClearMenuActions();
        FreeKundenForm();
        FreeObjektForm();
        FreeArtikelForm();
        FreePersonalForm();
        MasterDataWindowFixture::TearDown();
    }
};

// The page that holds the widget is brought to the front, as the user does by its tab.
// In the settings window: "+" on its navigator, the texts typed into the new row's cells from the
// first column on (Return and the right arrow between them), posted with its navigator and the window closed.
ModalScript::Step TypeNewRow(std::vector<const char*> typed)
{
    return [typed](QWidget* modal) {
        auto* w = qobject_cast<TF_RefTable*>(modal);
        ASSERT_NE(w, nullptr) << modal->metaObject()->className();
        QApplication::setActiveWindow(w);
        w->Grid->setFocus();
        w->Grid->setSelectedIndex(0);
        QTest::mouseClick(w->DBNavigator->button(DbNavigator::Insert), Qt::LeftButton);
        ASSERT_NE(Focused(), nullptr);
        for (size_t i = 0; i < typed.size(); ++i) {
            if (i > 0) {
                // Return writes the cell, the arrow goes on to the next column.
                PressFocused(Qt::Key_Return);
                PressFocused(Qt::Key_Right);
            }
            TypeFocused(QString::fromUtf8(typed[i]));
        }
        QTest::mouseClick(w->DBNavigator->button(DbNavigator::Post), Qt::LeftButton);
        EXPECT_EQ(w->table()->state(), dsBrowse);
        QTest::mouseClick(w->sbtnClose, Qt::LeftButton);
    };
}

QVariant StoredValue(const char* table, const char* keyField, const QVariant& key, const char* field)
{
    Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
    t.open();
    if (!t.locate(QString::fromLatin1(keyField), key))
        return {};
    return t.fieldByName(QString::fromLatin1(field))->value();
}

} // namespace

// A row typed into a settings table is offered at once by the drop-downs of the windows that
// were open meanwhile; chosen there with the mouse, its key is stored.
TEST_F(ReferenceDropDownsTest, NewRowOfASettingsTableIsOfferedByTheOpenWindowsDropDowns)
{
    struct Case {
        const char* name;
        const char* menuItem; // handler of the settings window
        std::vector<const char*> typed; // into the new row's cells
        std::function<QWidget*()> open; // the window with the drop-down, open before
        const char* comboName;
        const char* shown; // the new row's text in the drop-down
        const char* table; // of the window's row
        const char* keyField;
        const char* field; // that stores the chosen row's key
        const char* refTable;
        const char* refShownField;
        const char* refKey;
    };
    const auto kunden = [] {
        CreateKundenForm();
        F_Kunden->show();
        F_Kunden->FormActivate();
        return static_cast<QWidget*>(F_Kunden);
    };
    const auto objekte = [] {
        CreateObjektForm();
        F_Objekt->show();
        F_Objekt->FormActivate();
        return static_cast<QWidget*>(F_Objekt);
    };
    const auto artikel = [] {
        ShowArtikelForm(0, 0);
        F_Artikel->FormActivate();
        return static_cast<QWidget*>(F_Artikel);
    };
    const auto personal = [] {
        CreatePersonalForm();
        F_Personal->show();
        F_Personal->FormActivate();
        return static_cast<QWidget*>(F_Personal);
    };
    const Case cases[] = {
        {"payment term, customers", "Zahlungsbedingungen1Click", {"14 Tage", "Zahlbar in 14 Tagen netto"},
            kunden, "DBLuCbRechBed", "Zahlbar in 14 Tagen netto", "Kunden.DB", "K_ID", "K_RechBed",
            "Zahlbed.DB", "Z_Text", "Z_ID"},
        {"payment term, objects", "Zahlungsbedingungen1Click", {"30 Tage", "Zahlbar in 30 Tagen"}, objekte,
            "DBLuCbRgZahlbed1", "Zahlbar in 30 Tagen", "Objekte.DB", "O_ID", "O_RgZahlbed1", "Zahlbed.DB",
            "Z_Text", "Z_ID"},
        {"report interval, objects", "Zahlungsintervalle1Click", {"Alle zwei Wochen"}, objekte,
            "DBLuCbBerichtIntervall", "Alle zwei Wochen", "Objekte.DB", "O_ID", "O_BerichtIntervall",
            "ZahlIV.DB", "ZI_Text", "ZI_ID"},
        {"unit, articles", "Mengeneinheiten1Click", {"qm", "Quadratmeter"}, artikel, "DBLuCbVE",
            "Quadratmeter", "Artikel.DB", "A_ID", "A_VerpackEinheit", "MgEinh.db", "VE_Lang", "VE_ID"},
        {"bank, staff", "Banken1Click", {"Sparkasse Nienburg", "25650106"}, personal, "DBLuCbPBankname",
            "Sparkasse Nienburg", "Personal.DB", "P_ID", "P_Bankname", "Banken.DB", "BankName", "BankName"},
        {"payment kind, staff", "Zahlungsarten1Click", {"Barauszahlung"}, personal, "DBLuCbPBankZahlart",
            "Barauszahlung", "Personal.DB", "P_ID", "P_BankZahlart", "Zahlart.DB", "ZA_Text", "ZA_ID"},
        {"health insurance, staff", "Krankenkassen1Click", {"TKK", "Techniker Krankenkasse"}, personal,
            "DBLuCbPKrankenkasse", "Techniker Krankenkasse", "Personal.DB", "P_ID", "P_Krankenkasse",
            "Krkassen.db", "KK_Langbezeich", "KK_Match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open();
        QApplication::setActiveWindow(window);
        auto* box = window->findChild<DbLookupComboBox*>(QString::fromLatin1(c.comboName));
        ASSERT_NE(box, nullptr);
        BringPageForward(box);
        ASSERT_EQ(box->findText(QString::fromUtf8(c.shown)), -1);

        ModalScript script({TypeNewRow(c.typed)});
        MenuAction(QString::fromLatin1(c.menuItem))();
        ASSERT_EQ(script.remaining(), 0);
        const QVariant key = StoredValue(c.refTable, c.refShownField, QString::fromUtf8(c.shown), c.refKey);
        ASSERT_TRUE(key.isValid()) << "the settings window stored the row";

        // The window manager hands the window the keyboard again once the settings window is gone.
        QApplication::setActiveWindow(window);
        ChooseInDropDown(box, QString::fromUtf8(c.shown));
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown));
        box->setFocus();
        PressFocused(Qt::Key_F10);
        EXPECT_EQ(StoredValue(c.table, c.keyField, 1, c.field).toString(), key.toString());
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
        window->hide();
    }
}
