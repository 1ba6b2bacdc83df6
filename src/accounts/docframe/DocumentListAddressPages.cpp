/*
 * Builds three pages for the extra addresses of the current document and keeps the shown one
 * filled. The pages share one address table, whose master field is switched between R_AnrID0,
 * R_AnrID1 and R_AnrID2, so the address fields on each page hold whatever slot was loaded last.
 * That is why showExtraAddress runs on a change of page, of header row or of the shown slot's id,
 * and after a pick or a clear. Picking and clearing change the id in the header row, not the
 * address itself, and need the change right.
 */
#include "accounts/docframe/DocumentListWindow.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolHeader.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace
{

// Slots count from 0, so the three fields are R_AnrID0 to R_AnrID2.
QString AnrIdField(int slot)
{
    return QStringLiteral("R_AnrID%1").arg(slot);
}

// Double click on the number field picks an entry.
class AdrNrDoubleClick : public QObject
{
public:
    // The parent passed in is the number field itself, so the filter is deleted together with the
    // control it watches.
    AdrNrDoubleClick(DocumentListWindow* window, int slot, QObject* parent)
        : QObject(parent)
        , window_(window)
        , slot_(slot)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            window_->pickExtraAddress(slot_);
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    DocumentListWindow* window_;
    int slot_;
};

} // namespace

// Table and data source must exist before the pages, because buildAddressPage binds its edits to
// addressSource_. The table stays closed here; showExtraAddress opens it on first use.
void DocumentListWindow::buildAddressPages()
{
    Table* headerTable = headers();
    addressTable_ = NewNamed<Table>("TabAdrRef0", this);
    if (headerTable)
        addressTable_->setDatabaseName(headerTable->databaseName());
    addressTable_->setTableName(QStringLiteral("Adress.DB"));
    addressTable_->setIndexFieldNames(QStringLiteral("A_ID"));
    addressTable_->setReadOnly(true);
    addressTable_->setMasterSource(headerTable);
    // Slot 0 is just the start value; showExtraAddress sets the link again for the page it fills.
    addressTable_->setMasterFields(AnrIdField(0));
    addressSource_ = new DataSource(addressTable_, this);
    for (int slot = 0; slot < 3; ++slot)
        buildAddressPage(slot);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (const int slot = shownAddressSlot(); slot >= 0)
            showExtraAddress(slot);
    });
    if (spec_.headerSource) {
        // A null field stands for a change not tied to one field and reloads the address. With
        // page 1 shown, an edit of R_AnrID1 reloads too, while one of R_AnrID2 is ignored.
        connect(spec_.headerSource, &DataSource::recordChanged, this, [this](Field* field) {
            const int slot = shownAddressSlot();
            if (slot >= 0
                && (!field || field->fieldName().compare(AnrIdField(slot), Qt::CaseInsensitive) == 0))
                showExtraAddress(slot);
        });
    }
}

void DocumentListWindow::buildAddressPage(int slot)
{
    // Object names of the pages count from 1 (slot 0 is TabZusatzadr1), whereas the edits and
    // database fields count from 0.
    QWidget* page
        = addPage(QStringLiteral("TabZusatzadr%1").arg(slot + 1), spec_.extraAddressTitles.value(slot));
    PageZusatzadr[slot] = page;
    // Address and ways to reach it side by side: one column of fifteen rows would take the list's
    // room on a low screen.
    auto* sides = new QHBoxLayout(page);
    sides->setContentsMargins(4, 4, 4, 4);
    auto* form = new QFormLayout;
    auto* reach = new QFormLayout;
    sides->addLayout(form, 1);
    sides->addLayout(reach, 1);
    // Not data-bound: the text is composed by GetAdressNrText, so showExtraAddress has to set it.
    EditAdrNr[slot] = new QLineEdit(page);
    EditAdrNr[slot]->setObjectName(QStringLiteral("EditAdrNr%1").arg(slot));
    EditAdrNr[slot]->setReadOnly(true);
    EditAdrNr[slot]->setToolTip(QStringLiteral("Adresse auswählen: Doppelclick"));
    EditAdrNr[slot]->installEventFilter(new AdrNrDoubleClick(this, slot, EditAdrNr[slot]));
    EditAdrNr[slot]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditAdrNr[slot], &QWidget::customContextMenuRequested, this, [this, slot](const QPoint& pos) {
        if (!CanChange(spec_.function))
            return;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupAdresse"));
        menu.addAction(
            QStringLiteral("Adresseintrag löschen"), this, [this, slot] { clearExtraAddress(slot); });
        menu.exec(EditAdrNr[slot]->mapToGlobal(pos));
    });
    form->addRow(QStringLiteral("AdressNr"), EditAdrNr[slot]);
    // The postcode's label is the list's own.
    const struct {
        const char* label;
        const char* field;
    } fields[] = {{"Suchbegriff", "A_Match"}, {"Name 1", "A_Name1"}, {"Name 2", "A_Name2"},
        {"Name 3", "A_Name3"}, {"Straße", "A_Strasse"}, {"", "A_Plz"}, {"Ort", "A_Ort"},
        {"Telefon", "A_Telefon"}, {"Handy", "A_Handy"}, {"Fax", "A_Fax"}, {"Email", "A_Email"},
        {"Website", "A_Website"}, {"Sachbearb.", "A_Sachbearbeiter"}};
    // Holds back the postcode edit until the town comes up, so both share a row with widths 1 to
    // 3. A_Plz must therefore stand before A_Ort in the table above, or the held edit never gets
    // into a layout.
    DbEdit* postcode = nullptr;
    for (const auto& f : fields) {
        auto* edit = new DbEdit(page);
        edit->setObjectName(QStringLiteral("Edit%1_%2").arg(QString::fromLatin1(f.field)).arg(slot));
        edit->bind(addressSource_, QString::fromLatin1(f.field));
        edit->setDataReadOnly(true);
        const bool isPostcode = QLatin1String(f.field) == QLatin1String("A_Plz");
        if (isPostcode && spec_.postcodeTownInOneRow) {
            postcode = edit;
            continue;
        }
        if (postcode && QLatin1String(f.field) == QLatin1String("A_Ort")) {
            auto* both = new QHBoxLayout;
            both->addWidget(postcode, 1);
            both->addWidget(edit, 3);
            form->addRow(QStringLiteral("Plz/Ort"), both);
            continue;
        }
        // From the telephone on, rows go to the right column, including the use field added after
        // the loop. That leaves eight rows on the left, or seven with postcode and town in one,
        // and seven on the right.
        if (QLatin1String(f.field) == QLatin1String("A_Telefon"))
            form = reach;
        form->addRow(isPostcode ? spec_.postcodeLabel : QString::fromUtf8(f.label), edit);
    }
    auto* use = new DbEdit(page);
    use->setObjectName(QStringLiteral("EditAdrZweck%1").arg(slot));
    // The use belongs to the document, so it is bound to the header source and not to the shared
    // address table.
    use->bind(spec_.headerSource, QStringLiteral("R_AdrZweck%1").arg(slot));
    use->setDataReadOnly(!CanChange(spec_.function));
    form->addRow(QStringLiteral("Verwendung der Adresse"), use);
}

int DocumentListWindow::shownAddressSlot() const
{
    for (int slot = 0; slot < 3; ++slot) {
        if (PageZusatzadr[slot] && PageControl1->currentWidget() == PageZusatzadr[slot])
            return slot;
    }
    return -1;
}

// Without an open header table just the number is cleared; with an open but empty one,
// GetAdressNrText gets a null field.
void DocumentListWindow::showExtraAddress(int slot)
{
    if (!addressTable_ || slot < 0 || slot > 2)
        return;
    Table* h = headers();
    if (!h || !h->isActive()) {
        EditAdrNr[slot]->clear();
        return;
    }
    RunDbAction([&] {
        // The link must point to this slot before the table is opened or refreshed, otherwise the
        // previous slot's address would be read.
        addressTable_->setMasterFields(AnrIdField(slot));
        if (!addressTable_->isActive())
            addressTable_->open();
        else
            addressTable_->refresh();
        QString text;
        GetAdressNrText(h->isEmpty() ? nullptr : h->fieldByName(AnrIdField(slot)), text, true);
        EditAdrNr[slot]->setText(text);
    });
}

// Called by the double click filter, which checks nothing itself, so row and right are checked
// here.
void DocumentListWindow::pickExtraAddress(int slot)
{
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty() || !CanChange(spec_.function))
        return;
    RunDbAction([&] { PickAdresseToField(*h->fieldByName(AnrIdField(slot)), true, addressSortField); });
    showExtraAddress(slot);
}

void DocumentListWindow::clearExtraAddress(int slot)
{
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty() || !CanChange(spec_.function))
        return;
    RunDbAction([&] {
        h->edit();
        RowValue::Clear(*h, AnrIdField(slot));
        h->post();
    });
    showExtraAddress(slot);
}
