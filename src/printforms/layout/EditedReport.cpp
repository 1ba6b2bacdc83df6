/*
 * Keeps the makers of the report designs by class name and holds the one report the layout editor
 * works on. A maker must be registered before CreateReportOfType() can find it through the form
 * type's definition. GetControlList() builds a report that way, makes it the edited one and
 * applies the layout file; the report lives until the next successful call or
 * ReleaseEditedReport().
 */
#include "printforms/layout/EditedReport.h"

#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormTypes.h"

#include <QFile>
#include <QHash>

#include <cmath>

Report* EditedReport = nullptr;

namespace
{

// A static inside the function is built on first use, so forms may register during static
// initialisation in any file order.
QHash<QString, ReportFormFactory>& factories()
{
    static QHash<QString, ReportFormFactory> registered;
    return registered;
}

std::unique_ptr<Report>& editedOwner()
{
    static std::unique_ptr<Report> owner;
    return owner;
}

} // namespace

void RegisterReportForm(const QString& reportClass, ReportFormFactory factory)
{
    factories().insert(reportClass, std::move(factory));
}

void RegisterReportForms(std::initializer_list<ReportFormClass> forms)
{
    for (const ReportFormClass& f : forms)
        RegisterReportForm(QString::fromLatin1(f.name), f.make);
}

std::unique_ptr<Report> CreateReportOfType(int formType)
{
    const PrintFormTypeDef* def = FindPrintFormType(formType);
    if (!def)
        return nullptr;
    // An unknown class gives an empty function, hence the test before the call.
    const ReportFormFactory factory = factories().value(QString::fromLatin1(def->reportClass));
    return factory ? factory() : nullptr;
}

bool GetControlList(
    int formType, const QString& layoutFile, QList<ReportComponent*>& list, LayoutPageGeometry& geometry)
{
    std::unique_ptr<Report> report = CreateReportOfType(formType);
    if (!report) {
        ShowErrorBox(QStringLiteral("Basis-Report nicht zugewiesen (GetControlList(%1)").arg(formType));
        return false;
    }
    // Done only once the new report exists, so an unknown type leaves the edited one as it was.
    ReleaseEditedReport();
    editedOwner() = std::move(report);
    EditedReport = editedOwner().get();
    if (QFile::exists(layoutFile))
        ApplyFormLayout(EditedReport, layoutFile);
    else
        ShowNoticeBox(QStringLiteral("Neue Formulardefinition wird erzeugt!"));
    geometry.left = MmToLayoutPixels(EditedReport->leftMargin);
    geometry.right = MmToLayoutPixels(EditedReport->rightMargin);
    geometry.top = MmToLayoutPixels(EditedReport->topMargin);
    geometry.bottom = MmToLayoutPixels(EditedReport->bottomMargin);
    geometry.printableWidth
        = int(std::nearbyint(EditedReport->pageSizePixels().width())) - geometry.left - geometry.right;
    list = LayoutOrder(*EditedReport);
    return true;
}

void ReleaseEditedReport()
{
    // Cleared before the reset, so that it does not point to a destroyed report.
    EditedReport = nullptr;
    editedOwner().reset();
}

bool AssignCompanyLogo(QImage& picture)
{
    // Emptied first, so bytes that are not a readable image also end in false.
    picture = QImage();
    if (DataModule1 && DataModule1->TabFirmen && DataModule1->TabFirmen->isActive()) {
        if (Field* logo = DataModule1->TabFirmen->findField(QStringLiteral("F_Logo")))
            picture.loadFromData(logo->asBytes());
    }
    return !picture.isNull();
}
