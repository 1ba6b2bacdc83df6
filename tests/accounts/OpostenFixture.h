/*
 * Prepares the tables, the module and the menu for tests of the open items window, and undoes the
 * shared settings afterwards. window() and clickNewPayment() drive the real controls over the data
 * module's TabOposten, while stored() and the helpers built on it open a Table of their own, so a
 * check reads the table and not the window's edit buffer. The environment variable, the RTF hooks,
 * the menu actions and CurrentUser outlive a single test, which is why TearDown resets them.
 */
#pragma once

#include "accounts/AccountsMenu.h"
#include "accounts/Oposten.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/dialogs/DateRange.h"
#include "shell/main/MenuRegistry.h"
#include "shell/texts/RtfLayer.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

// A fresh client with customers 12 and 13, their objects 7, 8 and 9 and three open items put in
// through the engine's tables: RG-1 (119.00, customer 12, object 7), RG-2 (238.00, customer 12,
// object 8), RG-3 (100.00, customer 13, object 9); the user holds every right of the open items.
class OpostenFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        InstallRtfCodec();
        RtfLayer().ReadRtf = [](const QByteArray& rtf, QTextDocument& document, QString* error) {
            return ReadRtf(rtf, document, error);
        };
        RtfLayer().WriteRtf = [](const QTextDocument& document) { return WriteRtf(document); };
        addRow(QStringLiteral("Kunden"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "SUED"}, {"K_BriefAnrede", "Sehr geehrte Frau Süd"}});
        addRow(QStringLiteral("Kunden"), {{"K_ID", 2}, {"K_Nr", 13}, {"K_Match", "NORD"}});
        // Only object 7 gets a row here; 8 and 9 exist just as R_ObjektNr of their items.
        addRow(
            QStringLiteral("Objekte.DB"), {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Fax", "089-77"}});
        addItem(1, "RG-1", 12, 7, 119.0, QDate(2026, 1, 10));
        addItem(2, "RG-2", 12, 8, 238.0, QDate(2026, 2, 10));
        addItem(3, "RG-3", 13, 9, 100.0, QDate(2026, 3, 10));
        createModule();
        ClearMenuActions();
        RegisterAccountsMenuActions();
        // 63 sets the six lowest bits; a test takes one right away with a mask such as 63 &
        // ~RightDelete.
        CurrentUser.rights[26] = 63;
    }

    void TearDown() override
    {
        // The window goes first, while the tables and the module it works on are still there.
        window_.reset();
        RtfLayer().ReadRtf.reset();
        RtfLayer().WriteRtf.reset();
        CurrentUser = TUserRecord();
        ClearMenuActions();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static void addItem(int id, const char* nr, int kunde, int objekt, double brutto, const QDate& date)
    {
        // An unpaid item: the whole gross amount is open. For RG-1, 119.00 gross gives 100.00 net
        // at 19 percent, and the print date of 10 January 2026 gives 24 January as due date.
        addRow(QStringLiteral("OpKopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", kunde}, {"R_ObjektNr", objekt}, {"R_Brutto", brutto},
                {"R_Netto", brutto / 1.19}, {"R_DatumDruck", date}, {"O_ZahlSumme", 0.0},
                {"O_OffenSumme", brutto}, {"O_Erledigt", false}, {"O_Mahnungen", 0},
                {"R_FaelligDatum", date.addDays(14)}});
    }

    // A step of a ModalScript: the archive move's cut-off dialog, answered with the date.
    static ModalScript::Step CutoffStep(const char* date)
    {
        // The step keeps the pointer, not a copy of the text, so date must outlive it, as a string
        // literal does.
        return [date](QWidget* modal) {
            auto* dialog = qobject_cast<TF_DateRange*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->EditBisDatum->setText(QString::fromLatin1(date));
            dialog->OKBtn->click();
        };
    }

    // The window, shown without its modal loop, on the item.
    TF_Oposten& window(const char* nr = "RG-1")
    {
        Table* t = dm().TabOposten;
        if (!t->isActive())
            t->open();
        // The new window is built before the old one is destroyed; call window_.reset() first
        // where two must not exist at once.
        window_ = std::make_unique<TF_Oposten>();
        window_->TabZahlung()->open();
        window_->ApplyFilter(0);
        window_->show();
        // Located after the filter is set, so that the list ends up on the wanted item.
        EXPECT_TRUE(t->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        return *window_;
    }

    // "+" of the payments clicked, the keyboard in the list of items: a new payment is begun.
    void clickNewPayment(TF_Oposten& w)
    {
        QApplication::setActiveWindow(&w);
        w.GridOposten->setFocus();
        auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
        ASSERT_NE(nav, nullptr);
        QTest::mouseClick(nav->button(DbNavigator::Insert), Qt::LeftButton);
        // A failure here ends only this helper, so callers check HasFatalFailure() before they go
        // on.
        ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
    }

    static QVariant stored(const QString& table, const char* keyField, const QVariant& key, const char* field)
    {
        Table t(MandantDataPath, table);
        t.open();
        // An invalid QVariant marks a missing row. Converted, it reads as 0.0 or false, so a test
        // for deletion asks isValid().
        if (!t.locate(QString::fromLatin1(keyField), key))
            return {};
        return t.fieldByName(QString::fromLatin1(field))->value();
    }
    static double rechOffen(int kunde)
    {
        return stored(QStringLiteral("Kunden"), "K_Nr", kunde, "K_Rechoffen").toDouble();
    }
    static QVariant item(const char* nr, const char* field)
    {
        return stored(QStringLiteral("OpKopf.DB"), "R_Nr", QString::fromLatin1(nr), field);
    }
    static int paymentCount(const char* nr)
    {
        Table t(MandantDataPath, QStringLiteral("OPZahl.db"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("OZ_RgNo"))->asString() == QLatin1String(nr);
        return n;
    }

    std::unique_ptr<TF_Oposten> window_;
    TempDir windir;
};
