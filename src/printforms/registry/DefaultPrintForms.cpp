#include "printforms/registry/DefaultPrintForms.h"

#include "core/documents/DMFakturaPrint.h"
#include "platform/report/ReportDesign.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormTypes.h"
#include "schema/TableCatalog.h"

#include <QDir>

namespace
{

// The type's title as its base row in the registry is created.
QString baseRowTitle(int formType)
{
    for (const DefaultRow& row : TableCatalog::get(QStringLiteral("QrFrmDef.DB")).defaultRows()) {
        if (row.count >= 6 && int(row.values[0].number) == formType)
            return row.values[5].toVariant().toString();
    }
    return {};
}

bool layoutFileExists(const QDir& folder, const QString& name)
{
    // Name filters compare without case, as the registration does.
    return !folder.entryList({name}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace

bool CreateDefaultPrintForms(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDir dir(folder);
    bool ok = true;
    for (const PrintFormTypeDef& def : PrintFormTypeDefs()) {
        const QString name = PrintFormFileName(DefaultVariantOf(def.type));
        if (layoutFileExists(dir, name))
            continue;
        const std::unique_ptr<Report> report = CreateReportOfType(def.type);
        if (!report)
            continue;
        FormLayoutDocument layout = LayoutDocumentOf(*report);
        // The application's current printer and the first bin, whatever the editor loaded last.
        layout.options = LayoutOptions{};
        layout.title = baseRowTitle(def.type);
        ok = WriteFormLayoutFile(dir.filePath(name), layout) && ok;
    }
    return ok;
}
