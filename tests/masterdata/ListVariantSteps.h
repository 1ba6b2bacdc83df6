#pragma once

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "support/ModalScript.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The print-form side of the list-print tests of the master-data windows.

// A variant of a list form in the registry, with the list's own design as its layout file.
inline void AddListFormVariant(int id, const std::function<std::unique_ptr<Report>()>& design,
    const QString& comment = QStringLiteral("Liste"))
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
    t.open();
    if (t.locate(QStringLiteral("QF_ID"), id))
        return;
    t.append();
    t.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(id);
    t.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(id / 100 * 100);
    t.fieldByName(QStringLiteral("Q_Filename"))
        ->setAsString(QStringLiteral("ORM%1.QFD").arg(id, 5, 10, QChar('0')));
    t.fieldByName(QStringLiteral("Q_Comment"))->setAsString(comment);
    t.post();
    SaveFormLayoutFile(PrintFormPath(id), LayoutDocumentOf(*design()));
}

// Picks the first variant the print-form choice offers.
inline ModalScript::Step ChooseFirstListVariant()
{
    return [](QWidget* modal) {
        auto* dlg = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->GridForm->setCurrentIndex(dlg->GridForm->model()->index(0, 1));
        dlg->OKBtn->click();
    };
}
