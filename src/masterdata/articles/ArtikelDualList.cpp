/*
 * Lets the user pick entries from an offered list by moving them between two sorted lists in a
 * modal dialog. The left list starts with everything offered and the right one empty; the arrow
 * buttons and double clicks move items across, so an entry is in one list at a time.
 * RunArtikelDualList runs the dialog and, after OK, hands back the texts of the right list.
 */
#include "masterdata/articles/ArtikelDualList.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ArtikelDualList::ArtikelDualList(const QString& title, const QStringList& offered, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dld"));
    setWindowTitle(title);
    resize(620, 380);
    auto* grid = new QGridLayout(this);
    auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        // Sorting stays on, so a moved item lands at its place by text, not at the end: "10" comes
        // before "9".
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QFont mono = l->font();
        mono.setFamily(QStringLiteral("Monospace"));
        // The hint makes Qt fall back to a fixed-pitch font where the family is missing, so
        // character columns still line up.
        mono.setStyleHint(QFont::TypeWriter);
        l->setFont(mono);
        return l;
    };
    SrcList = list("SrcList");
    DstList = list("DstList");
    SrcList->addItems(offered);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default; without this, Enter could move entries instead of
        // confirming.
        b->setAutoDefault(false);
        return b;
    };
    IncBtn = button("IncBtn", QStringLiteral(">"));
    IncAllBtn = button("IncAllBtn", QStringLiteral(">>"));
    ExclBtn = button("ExclBtn", QStringLiteral("<"));
    ExclAllBtn = button("ExclAllBtn", QStringLiteral("<<"));
    auto* middle = new QVBoxLayout();
    middle->addStretch(1);
    for (QPushButton* b : {IncBtn, IncAllBtn, ExclBtn, ExclAllBtn})
        middle->addWidget(b);
    middle->addStretch(1);
    grid->addWidget(SrcList, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(DstList, 0, 2);
    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    grid->addWidget(buttons, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(IncBtn, &QPushButton::clicked, this, [this] { moveSelected(SrcList, DstList); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { moveAll(SrcList, DstList); });
    connect(ExclBtn, &QPushButton::clicked, this, [this] { moveSelected(DstList, SrcList); });
    connect(ExclAllBtn, &QPushButton::clicked, this, [this] { moveAll(DstList, SrcList); });
    // The clicked item is ignored: the whole current selection moves.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(SrcList, DstList); });
    connect(DstList, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(DstList, SrcList); });
}

QStringList ArtikelDualList::chosen() const
{
    QStringList entries;
    for (int i = 0; i < DstList->count(); ++i)
        entries << DstList->item(i)->text();
    return entries;
}

void ArtikelDualList::moveSelected(QListWidget* from, QListWidget* to)
{
    // takeItem shifts the rows and hands over ownership, so the loop runs over a copied list and
    // looks up each row afresh; addItem then takes the item over.
    const QList<QListWidgetItem*> items = from->selectedItems();
    for (QListWidgetItem* item : items)
        to->addItem(from->takeItem(from->row(item)));
}

void ArtikelDualList::moveAll(QListWidget* from, QListWidget* to)
{
    // Ends only because each pass shortens the source, so both arguments must be different lists.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
}

bool RunArtikelDualList(
    QWidget* parent, const QString& title, const QStringList& offered, QStringList& chosen)
{
    ArtikelDualList dialog(title, offered, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Replaces the caller's list, possibly with an empty one; on cancel it stays untouched.
    chosen = dialog.chosen();
    return true;
}
