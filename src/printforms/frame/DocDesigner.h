#pragma once

#include "platform/report/ReportDesign.h"

#include <QRect>
#include <QString>

#include <functional>

class FormDesigner;
class Table;

// Places the elements of the business documents under the names a form gives them: the invoice's
// name in, the form's name out, empty for an element the form leaves out (its styling then passes
// a null element through).
using DocNames = std::function<QString(const QString& invoiceName)>;

class DocDesigner
{
public:
    DocDesigner(FormDesigner& d, DocNames names);

    ReportElement* label(const QString& name, const QString& caption, const QRect& r);
    ReportElement* text(const QString& name, Table* table, const QString& field, const QRect& r);
    ReportElement* rich(const QString& name, Table* table, const QString& field, const QRect& r);
    ReportElement* companyText(const QString& name, const QString& field, const QRect& r);
    ReportElement* sysData(const QString& name, SysDataKind kind, const QRect& r);
    ReportElement* image(const QString& name, const QRect& r);
    // Reserve labels in rows from the first place, as FormDesigner lays them out.
    void reserves(int from, int to, const QRect& first);
    // The placed element of an invoice name; nullptr when the form leaves it out.
    ReportElement* el(const char* name) const;

private:
    FormDesigner& d_;
    DocNames names_;
};

// Page 1 of a business document on the current band: letterhead and logo, sender line and the
// address of the header table kopf, the document's title and data, the period, the head text
// and the customer's address (switched off).
void PlaceDocumentHead(DocDesigner& d, Table* kopf, const QString& docTitle);
