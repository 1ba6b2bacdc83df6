#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class Report;
class ReportComponent;

// The report classes of the print forms register a maker of their design under their class
// name ("TQR_Rechnung"), so that the layout editor can open every form that exists.
using ReportFormFactory = std::function<std::unique_ptr<Report>()>;
void RegisterReportForm(const QString& reportClass, ReportFormFactory factory);
// A report class and the maker of its design, for registering a family of forms at once.
struct ReportFormClass {
    const char* name;
    std::unique_ptr<Report> (*make)();
};
void RegisterReportForms(std::initializer_list<ReportFormClass> forms);
// The maker of a report class that needs no data.
template <typename R> std::unique_ptr<Report> MakeReport()
{
    return std::make_unique<R>();
}
// A new report of the form type's class; null when the type is unknown or its class has no maker.
std::unique_ptr<Report> CreateReportOfType(int formType);

// The report the layout editor works on; null when none.
extern Report* EditedReport;

// Page geometry of the edited report in editor pixels.
struct LayoutPageGeometry {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int printableWidth = 0;
};

// Creates EditedReport for the type, applies the layout file when it exists (notice
// "Neue Formulardefinition wird erzeugt!" otherwise), and lists its bands and elements in the
// report's order. False after an error box when the type has no report.
bool GetControlList(
    int formType, const QString& layoutFile, QList<ReportComponent*>& list, LayoutPageGeometry& geometry);
void ReleaseEditedReport();

// The company logo (F_Logo of the open company record); false when there is none.
bool AssignCompanyLogo(QImage& picture);
