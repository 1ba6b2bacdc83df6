// Controls are named as the window shows them: by their own label, the label beside them, or the
// label of their block and their line in it.
#include "platform/ui/controls/ControlLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

QLineEdit* AddEdit(QWidget& form, QGridLayout& grid, const char* name, int row, int column)
{
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QString::fromLatin1(name));
    grid.addWidget(edit, row, column);
    return edit;
}

void AddLabel(QWidget& form, QGridLayout& grid, const QString& text, QWidget* buddy, int row, int column)
{
    auto* label = new QLabel(text, &form);
    label->setBuddy(buddy);
    grid.addWidget(label, row, column);
}

} // namespace

TEST(ControlLabel, ControlsAreNamedByTheirOwnLabelOrTheirPlaceInALabelledBlock)
{
    // A header as the invoice's: numbers and parties left, an address that flows over two columns
    // from its one label, labelled fields right of it; Tab goes through the address first.
    QWidget form;
    auto* grid = new QGridLayout(&form);
    AddLabel(form, *grid, QStringLiteral("&Objekt"), AddEdit(form, *grid, "object", 0, 1), 0, 0);
    AddEdit(form, *grid, "objectMatch", 0, 3);
    AddLabel(form, *grid, QStringLiteral("Zahlbed.:"), nullptr, 0, 4);
    AddEdit(form, *grid, "terms", 0, 5);
    AddLabel(form, *grid, QStringLiteral("Anschrift"), AddEdit(form, *grid, "name1", 1, 3), 1, 2);
    AddLabel(form, *grid, QStringLiteral("Sachbearb."), AddEdit(form, *grid, "clerk", 1, 5), 1, 4);
    AddEdit(form, *grid, "name2", 2, 1);
    AddEdit(form, *grid, "name3", 2, 3);
    AddLabel(form, *grid, QStringLiteral("Be&schreibung"), AddEdit(form, *grid, "text", 2, 5), 2, 4);
    AddEdit(form, *grid, "street", 3, 1);
    AddEdit(form, *grid, "postcode", 3, 3);
    AddEdit(form, *grid, "account", 3, 5);
    AddEdit(form, *grid, "hidden", 4, 3)->hide();
    AddEdit(form, *grid, "town", 4, 1);
    QWidget* previous = nullptr;
    for (const char* name : {"object", "objectMatch", "name1", "name2", "name3", "street", "postcode",
             "hidden", "town", "terms", "clerk", "text", "account"}) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(name));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    const struct {
        const char* control;
        const char* label;
    } cases[] = {
        {"object", "Objekt"}, // its buddy, without the mnemonic
        {"terms", "Zahlbed."}, // the label in the cell before it
        {"objectMatch", "Objekt"}, // beside a labelled control
        {"name1", "Anschrift"}, {"name2", "Anschrift, Zeile 2"}, {"name3", "Anschrift, Zeile 3"},
        {"street", "Anschrift, Zeile 4"}, {"postcode", "Anschrift, Zeile 5"}, {"town", "Anschrift, Zeile 6"},
        {"text", "Beschreibung"}, {"account", "Beschreibung, Zeile 2"}, // under a labelled field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const auto* control = form.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        EXPECT_EQ(ControlLabel(control), QString::fromUtf8(c.label));
    }
    // A control outside any grid has only its buddy.
    QWidget loose;
    auto* edit = new QLineEdit(&loose);
    EXPECT_EQ(ControlLabel(edit), QString());
    auto* label = new QLabel(QStringLiteral("&Name 2"), &loose);
    label->setBuddy(edit);
    EXPECT_EQ(ControlLabel(edit), QStringLiteral("Name 2"));
}
