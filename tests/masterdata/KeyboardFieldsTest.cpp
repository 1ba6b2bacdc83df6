// Master data entered at the keyboard: a service whose function is chosen from the grid's
// drop-down, and an article whose cost type comes from the picker on Alt+W while its VAT rate
// stays a choice after the picker.
#include "MasterDataWindowFixture.h"
#include "core/data/Datamod1.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/objects/Taetig.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace
{

class KeyboardFieldsTest : public MasterDataWindowFixture
{
protected:
    KeyboardFieldsTest()
        : MasterDataWindowFixture({1, 8}, QStringLiteral("keys"))
    {
    }

    void TearDown() override
    {
        FreeTaetigForm();
        FreeArtikelForm();
        MasterDataWindowFixture::TearDown();
    }

    static QVariant stored(
        const QString& table, const QString& keyField, const QVariant& key, const char* field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyField, key) ? t.fieldByName(QLatin1String(field))->value() : QVariant();
    }
};

} // namespace

TEST_F(KeyboardFieldsTest, AServiceGetsTheFunctionFormulardruckFromTheGridsDropDown)
{
    addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 10}, {"T_Match", "GLAS"}, {"T_Func", 0}});
    dm().TabTaetig->refresh();
    CreateTaetigForm();
    F_Taetig->show();
    QApplication::setActiveWindow(F_Taetig);
    F_Taetig->FormActivate();
    DbGrid* grid = F_Taetig->Grid;
    ASSERT_EQ(Focused(), grid);

    // A new service after the last one: its search key, then the function by its first letters.
    PressFocused(Qt::Key_Down);
    ASSERT_EQ(dm().TabTaetig->state(), dsInsert);
    const int nr = dm().TabTaetig->fieldByName("T_Nr")->asInteger();
    grid->setSelectedIndex(grid->columnIndexOfField("T_Match"));
    TypeFocused("DRUCK");
    PressFocused(Qt::Key_Return);
    grid->setSelectedIndex(grid->columnIndexOfField("Funcname"));
    TypeFocused("F");
    auto* function = qobject_cast<QComboBox*>(Focused());
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->currentText(), "Formulardruck");
    // Up leaves the new row for the one before: posted.
    PressFocused(Qt::Key_Up);
    EXPECT_EQ(dm().TabTaetig->state(), dsBrowse);
    EXPECT_EQ(stored("Taetig.DB", "T_Nr", nr, "T_Func").toInt(), 1);
    EXPECT_EQ(stored("Taetig.DB", "T_Nr", nr, "T_Match").toString(), "DRUCK");
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(KeyboardFieldsTest, AnArticlesCostTypeIsPickedWithAltWAndItsVatRateStaysAChoice)
{
    addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 4711}, {"A_Text", "Reinigungsmittel"}, {"A_RubrikNr", 1}});
    addRow("Artikel.DB",
        {{"A_ID", 5}, {"A_ObjID", 0}, {"A_ArtNo", "A5"}, {"A_Bezeich1", "Reiniger"}, {"A_Mwst", 1}});
    ShowArtikelForm(0, 0);
    QApplication::setActiveWindow(F_Artikel);
    F_Artikel->FormActivate();
    TF_Artikel& w = *F_Artikel;

    // Alt+W in "Kostenart" opens the cost-type picker and types nothing; the pick is written.
    w.DBEditKostart->setFocus();
    QApplication::processEvents();
    ModalScript pick{[](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "F_DbSelect");
        auto* search = FindChildNamed<QLineEdit>(modal, "EditSearch");
        search->setFocus();
        QTest::keyClicks(search, "4711");
        QTest::keyClick(search, Qt::Key_Return);
    }};
    PressFocused(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(pick.remaining(), 0);
    QApplication::setActiveWindow(F_Artikel);
    QApplication::processEvents();
    EXPECT_EQ(dm().TabArtikel->state(), dsEdit) << "the edit goes on after the picker";
    EXPECT_EQ(w.DBEditKostart->text(), "4711");
    EXPECT_EQ(w.DBEditKostartText->text(), "Reinigungsmittel");

    // After the pop-up the VAT rate is still offered and chosen by its first letters.
    EXPECT_TRUE(w.DBLuCbMwst->isEnabled());
    EXPECT_GE(w.DBLuCbMwst->count(), 3);
    w.DBLuCbMwst->setFocus();
    EXPECT_EQ(w.DBLuCbMwst->currentText(), "Mwst 19 %");
    PressFocused(Qt::Key_Down);
    EXPECT_EQ(w.DBLuCbMwst->currentText(), "Mwst 7 %");
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(dm().TabArtikel->state(), dsBrowse);
    EXPECT_EQ(stored("Artikel.DB", "A_ID", 5, "A_Kostart").toInt(), 4711);
    EXPECT_EQ(stored("Artikel.DB", "A_ID", 5, "A_Mwst").toInt(), 2);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}
