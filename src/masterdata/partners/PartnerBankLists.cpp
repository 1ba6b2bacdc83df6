/*
 * Keeps the two halves of a partner row's bank in agreement with the bank table and gives both
 * boxes one pop-up menu. Closing a list or leaving a box starts the fill, which reads the half
 * just chosen from the partner row, looks it up and writes the other half.
 */
#include "masterdata/partners/PartnerBankLists.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "masterdata/reference/ReferenceMenu.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/source/DbAction.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

void FillPartnerBankHalf(Table* partner, bool byName, const PartnerBankFields& fields)
{
    Table* banks = DataModule1->TabBanken;
    if (!partner->isActive() || !banks->isActive() || partner->isReadOnly())
        return;
    const QString chosen = RowValue::Str(partner, byName ? fields.name : fields.code);
    if (chosen.isEmpty())
        return;
    RunDbAction([&] {
        // A value the bank table does not hold leaves the other half as it was.
        if (!banks->locate(byName ? QStringLiteral("BankName") : QStringLiteral("BankBLZ"), chosen))
            return;
        const QString other = RowValue::Str(banks, byName ? "BankBLZ" : "BankName");
        const char* otherField = byName ? fields.code : fields.name;
        // Leaving a box without a change ends here, so merely passing through does not put the
        // partner row into edit state.
        if (RowValue::Str(partner, otherField) == other)
            return;
        EnsureEditState(partner);
        RowValue::SetStr(*partner, otherField, other);
    });
}

QMenu* WirePartnerBankLists(QWidget* owner, std::function<Table*()> partner, DbLookupComboBox* byName,
    DbLookupComboBox* byCode, const bool& menuOff, PartnerBankFields fields)
{
    for (const bool name : {true, false}) {
        DbLookupComboBox* box = name ? byName : byCode;
        const auto fill = [partner, name, fields] { FillPartnerBankHalf(partner(), name, fields); };
        QObject::connect(box, &DbLookupComboBox::closeUp, owner, fill);
        QObject::connect(box, &DbLookupComboBox::exited, owner, fill);
    }

    auto* menu = CreateNamedMenu(owner, "PopupBanken");
    QAction* newBank = AddNamedAction(menu, "NeuerEintrag1", QStringLiteral("&Neuer Eintrag"));
    newBank->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QObject::connect(newBank, &QAction::triggered, owner, NewBankEntry);
    AddNamedAction(menu, "Abbrechen1", QStringLiteral("A&bbrechen"));
    for (DbLookupComboBox* box : {byName, byCode}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // menuOff is held by reference and read at each right-click, so the caller can switch the
        // menu later; its bool must live as long as these connections.
        QObject::connect(
            box, &QWidget::customContextMenuRequested, owner, [menu, box, &menuOff](const QPoint& at) {
                if (!menuOff)
                    menu->popup(box->mapToGlobal(at));
            });
    }
    return menu;
}
