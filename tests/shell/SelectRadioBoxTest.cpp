/*
 * Checks a modal group of radio buttons built from one string in which a bar ends each option.
 * SelectRadioOption returns the zero-based index on OK, and -1 on cancel or when nothing is
 * selected. The scripts copy what the dialog shows into locals, which are compared after it has
 * closed.
 */
#include "shell/dialogs/SelectRadioBox.h"

#include "support/ModalScript.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(SelectRadioOption, OffersTheOptionsEndedByABar)
{
    const QString items
        = QStringLiteral("Ausgangsrechnungen|Gutschriften|Eingangsrechnungen|Alle Satzarten|");
    QStringList offered;
    QString title;
    QPoint pos;
    // -2 is neither an index nor the -1 for no selection, so it would show that the script did not
    // run.
    int preselected = -2;
    ModalScript script{[&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Optionen..."));
        auto* dlg = static_cast<TF_SelRB*>(modal);
        for (QRadioButton* b : dlg->Items())
            offered << b->text();
        title = dlg->rg1->title();
        pos = dlg->pos();
        preselected = dlg->ItemIndex();
        dlg->Items().at(2)->click();
        dlg->btnOK->click();
    }};
    EXPECT_EQ(SelectRadioOption(70, 90, 1, items, QStringLiteral("Druckumfang wählen")), 2);
    EXPECT_EQ(
        offered, (QStringList{"Ausgangsrechnungen", "Gutschriften", "Eingangsrechnungen", "Alle Satzarten"}));
    EXPECT_EQ(title, QStringLiteral("Druckumfang wählen"));
    EXPECT_EQ(pos, QPoint(70, 90));
    EXPECT_EQ(preselected, 1);
}

TEST(SelectRadioOption, CancelNoSelectionAndAnUnendedLastPart)
{
    // The last two fields are the number of buttons offered and the value returned.
    struct Case {
        const char* name;
        QString items;
        int start;
        bool ok;
        int options;
        int expected;
    };
    // Text after the last bar is no option: A|B|C gives A and B, and A alone gives no button, so
    // OK returns -1.
    const Case cases[] = {
        {"cancel", "A|B|", 0, false, 2, -1},
        {"start out of range", "A|B|", 5, true, 2, -1},
        {"last part without bar", "A|B|C", 1, true, 2, 1},
        {"no bar at all", "A", 0, true, 0, -1},
    };
    for (const Case& c : cases) {
        int options = -1;
        ModalScript script{[&](QWidget* modal) {
            auto* dlg = static_cast<TF_SelRB*>(modal);
            options = int(dlg->Items().size());
            (c.ok ? dlg->btnOK : dlg->btnCancel)->click();
        }};
        EXPECT_EQ(SelectRadioOption(0, 0, c.start, c.items, "x"), c.expected) << c.name;
        EXPECT_EQ(options, c.options) << c.name;
    }
}
