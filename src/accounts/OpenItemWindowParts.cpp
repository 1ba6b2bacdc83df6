/*
 * Builds pieces of an open-item window into a layout the caller passes, and hands the widgets back
 * by return value or through references to the window's own pointers. Widgets get a Qt parent,
 * which deletes them, and object names by which they can be found. Shown fields, grid and
 * navigator are bound to a DataSource; the balance labels are plain, so the window sets their
 * text, formatted by OpenItemSaldoText. ApplyOpenItemRights comes after the building, because it
 * dereferences the buttons, the grid and the box.
 */
#include "accounts/OpenItemWindowParts.h"

#include "core/base/Money.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbText.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPushButton* OpenItemButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void AddOpenItemFilterBar(
    QWidget* owner, QBoxLayout* layout, const QStringList& choices, QComboBox*& filter, QLineEdit*& search)
{
    auto* filterLabel = new QLabel(QStringLiteral("&Filter"), owner);
    layout->addWidget(filterLabel);
    filter = NewNamed<QComboBox>("cbSelectRgState", owner);
    filter->addItems(choices);
    layout->addWidget(filter);
    filterLabel->setBuddy(filter);
    auto* searchLabel = new QLabel(QStringLiteral("&Suchen"), owner);
    layout->addWidget(searchLabel);
    search = NewNamed<QLineEdit>("EditSearch", owner);
    searchLabel->setBuddy(search);
    layout->addWidget(search);
}

QLabel* AddOpenItemShownField(QWidget* owner, QGridLayout* layout, const QString& caption, const char* name,
    DataSource* source, const char* field, int row, int column)
{
    auto* label = new QLabel(caption, owner);
    // A field takes two layout columns, caption and value: column 0 fills 0 and 1, column 1 fills
    // 2 and 3, so fields can stand side by side in one row.
    layout->addWidget(label, row, column * 2);
    auto* text = new DbText(owner);
    text->setObjectName(QLatin1String(name));
    text->bind(source, QLatin1String(field));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(text, row, column * 2 + 1);
    return text;
}

QString OpenItemSaldoText(double amount)
{
    // Pads with spaces on the left and does not cut: a text of 8 characters gets 9 spaces in
    // front, one longer than 17 stays whole.
    return MoneyToStr(0, amount).rightJustified(17);
}

QLabel* AddOpenItemSaldo(QWidget* owner, QBoxLayout* layout, const QString& caption, const char* name)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, owner));
    auto* value = new QLabel(owner);
    value->setObjectName(QLatin1String(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    layout->addLayout(row);
    return value;
}

void AddOpenItemPrintGroups(QWidget* owner, QBoxLayout* layout, const OpenItemPrintButtons& b)
{
    // The button parameters are references to pointers, so a call writes straight into the window
    // members that b refers to. That b is const does not prevent this, as only the references
    // themselves are fixed.
    const auto group
        = [owner, layout](const QString& title, const char* name, QPushButton*& print, QPushButton*& preview,
              const char* printName, const char* previewName, const QString& previewText) {
              auto* box = new QGroupBox(title, owner);
              box->setObjectName(QLatin1String(name));
              auto* l = new QHBoxLayout(box);
              print = OpenItemButton(QStringLiteral("Druck"), printName, box);
              preview = OpenItemButton(previewText, previewName, box);
              l->addWidget(print);
              l->addWidget(preview);
              layout->addWidget(box);
              return box;
          };
    group(QStringLiteral("OP-Liste"), "GroupOPListe", b.opListPrint, b.opListPreview, "sbtnOPListPrint",
        "sbtnOPListPreview", QStringLiteral("Vorsc&hau"));
    group(QStringLiteral("Zahlung"), "GroupZahlung", b.zahlPrint, b.zahlPreview, "sbtnZahlPrint",
        "sbtnZahlPreview", QStringLiteral("Vorschau"));
    // The one box that is kept, so the window can show or hide the group together with its
    // buttons.
    b.ktoGroup = group(QStringLiteral("Kto-Ausz."), "GroupKtoAusz", b.ktoPrint, b.ktoPreview, "sbtnKtoPrint",
        "sbtnKtoPreview", QStringLiteral("Vorschau"));
    group(QStringLiteral("Rechnung"), "GroupRechnung", b.rechPrint, b.rechPreview, "sbtnRechPrint",
        "sbtnRechPreview", QStringLiteral("Vorschau"));
}

bool ApplyOpenItemRights(TRightFunction right, std::initializer_list<QPushButton*> prints, DbGrid* payments,
    QCheckBox* settled, QPushButton* recalc, QPushButton* moveOut)
{
    const bool print = CanPrint(right);
    // Hides just the buttons the caller lists. Oposten.cpp lists its four print buttons, so its
    // previews do not depend on the print right.
    for (QPushButton* b : prints)
        b->setVisible(print);
    const bool change = CanChange(right);
    payments->setReadOnly(!change);
    settled->setEnabled(change);
    recalc->setVisible(change);
    // Off whatever the rights are; in Oposten.cpp it is ApplyFilter that turns it on.
    moveOut->setEnabled(false);
    return change;
}

void AddOpenItemPayments(
    QWidget* owner, QBoxLayout* layout, DataSource* payments, DbGrid*& grid, DbNavigator*& navigator)
{
    grid = NewNamed<DbGrid>("GridZahlung", owner);
    grid->setDataSource(payments);
    // Widths of their own: the payments are opened after the grid is made, so their fields cannot
    // measure the columns.
    grid->addColumn(QStringLiteral("OZ_Datum"), QStringLiteral("Datum"), 80);
    grid->addColumn(QStringLiteral("OZ_Betrag"), QStringLiteral("Zahlbetrag"), 90);
    grid->addColumn(QStringLiteral("OZ_Comment"), QStringLiteral("Bemerkung"), 250);
    layout->addWidget(grid);
    // Its room is what the open items beside it leave: the remark gives way to the amount.
    FitColumnsToGridAlways(*grid);
    navigator = NewNamed<DbNavigator>("NavZahlung", owner);
    navigator->setDataSource(payments);
    navigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Post, DbNavigator::Cancel});
    layout->addWidget(navigator);
    // A new payment proposes what is open: the keyboard waits in its amount.
    QObject::connect(payments, &DataSource::stateChanged, grid, [grid](int state) {
        if (state != dsInsert)
            return;
        // Index 1 is OZ_Betrag, the second column added above, so the order of the addColumn calls
        // matters here.
        grid->setSelectedIndex(1);
        grid->setFocus();
    });
}
