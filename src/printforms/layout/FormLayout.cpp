/*
 * Carries layout settings between a live report and a plain layout document, and between that
 * document and a file on disk. Loading takes a snapshot of the report, lets the file's text
 * override parts of it and writes the result back by component name, so a setting the file does
 * not mention keeps the design's value. Printer index and bins travel through three globals:
 * loading resets and then fills them, and the next snapshot picks them up again for writing.
 */
#include "printforms/layout/FormLayout.h"

#include "core/base/Common.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "platform/report/ReportDesign.h"

#include <QFile>
#include <QPrinterInfo>

int LayoutPrinterIndex = -1;
int LayoutFirstBin = 0;
int LayoutNextBin = 0;

namespace
{

// The properties a layout file keeps share their names between a component and its control: one
// list serves reading the design and applying the file. Place and frame: every component.
template <typename From, typename To> void CopyPlace(const From& from, To& to)
{
    to.enabled = from.enabled;
    to.left = from.left;
    to.top = from.top;
    to.width = from.width;
    to.height = from.height;
    to.frame = from.frame;
}

// The look of an element.
template <typename From, typename To> void CopyLook(const From& from, To& to)
{
    to.color = from.color;
    to.caption = from.caption;
    to.mask = from.mask;
    to.alignment = from.alignment;
    to.font = from.font;
    to.transparent = from.transparent;
    to.center = from.center;
    to.stretch = from.stretch;
}

LayoutControl layoutControlOf(const ReportComponent& c, const Report& report)
{
    LayoutControl l;
    l.name = c.name();
    l.cls = c.componentClass();
    CopyPlace(c, l);
    if (c.isBand()) {
        l.parent = report.name();
        return l;
    }
    // Valid only after the band test above: whatever is not a band is treated as a ReportElement.
    // Bands have already returned, so their look fields stay at the defaults of LayoutControl.
    const auto& e = static_cast<const ReportElement&>(c);
    l.parent = e.band ? e.band->name() : QString();
    CopyLook(e, l);
    return l;
}

void applyControl(Report& report, ReportComponent& c, const LayoutControl& l)
{
    CopyPlace(l, c);
    if (c.isBand())
        return;
    auto& e = static_cast<ReportElement&>(c);
    // An empty parent takes the element off its band. Otherwise the band is looked up by name in
    // this same report.
    e.band = l.parent.isEmpty() ? nullptr : report.findBand(l.parent);
    CopyLook(l, e);
}

// The installed printer at a file's index; empty for -1 or a printer no longer there.
QString PrinterOfIndex(int index)
{
    const QStringList printers = LayoutPrinterNames();
    return index >= 0 && index < printers.size() ? printers.at(index) : QString();
}

} // namespace

QStringList LayoutPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString LayoutPrinterName(const QString& fileName)
{
    // Starts without controls, since only the options matter here. If the file cannot be opened,
    // printerIndex stays -1 and the result is empty.
    FormLayoutDocument layout;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        ReadFormLayout(layout, file.readAll());
    return PrinterOfIndex(layout.options.printerIndex);
}

// With the components A, B, b on B, a on A and x without a band, the result is x, A, a, B, b. The
// list only borrows the report's pointers.
QList<ReportComponent*> LayoutOrder(const Report& report)
{
    QList<ReportComponent*> order;
    for (ReportComponent* c : report.components())
        if (!c->isBand() && !static_cast<ReportElement*>(c)->band)
            order << c;
    for (ReportComponent* c : report.components()) {
        if (!c->isBand())
            continue;
        order << c;
        for (ReportComponent* e : report.components())
            if (!e->isBand() && static_cast<ReportElement*>(e)->band == c)
                order << e;
    }
    return order;
}

FormLayoutDocument LayoutDocumentOf(const Report& report)
{
    FormLayoutDocument d;
    d.reportName = report.name();
    d.marginsMm = {report.leftMargin, report.topMargin, report.rightMargin, report.bottomMargin};
    // The options come from the globals and not from the report, so those must hold the wanted
    // values before the snapshot is taken.
    d.options = {LayoutPrinterIndex, LayoutFirstBin, LayoutNextBin};
    for (const ReportComponent* c : LayoutOrder(report))
        d.controls << layoutControlOf(*c, report);
    return d;
}

void ApplyLayoutDocument(Report& report, const FormLayoutDocument& layout)
{
    report.leftMargin = layout.marginsMm[MarginLeft];
    report.topMargin = layout.marginsMm[MarginTop];
    report.rightMargin = layout.marginsMm[MarginRight];
    report.bottomMargin = layout.marginsMm[MarginBottom];
    for (const LayoutControl& l : layout.controls) {
        ReportComponent* c = report.findComponent(l.name);
        // Memos and shapes keep their design: the file never changes them.
        if (c && c->componentClass() != ComponentClass::Memo && c->componentClass() != ComponentClass::Shape)
            applyControl(report, *c, l);
    }
}

void ApplyFormLayout(Report* report, const QString& fileName)
{
    // Reset ahead of the null check, so that a call without a report does not leave the previous
    // file's printer and bins in force.
    LayoutPrinterIndex = -1;
    LayoutFirstBin = 0;
    LayoutNextBin = 0;
    if (!report)
        return;
    QByteArray content;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    // A failed open and a read that breaks off both count. Partial content is dropped, so half a
    // layout is not applied.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        content.clear();
        ShowNoticeBox(QStringLiteral("Formularlayout konnte nicht aus\n") + fileName
            + QStringLiteral("\ngeladen werden!\nVoreinstellungen werden verwendet"));
    }
    FormLayoutDocument layout = LayoutDocumentOf(*report);
    // Empty content still resets the options to -1, 0 and 0 but overrides no control, so the next
    // step writes the design's own values back.
    ReadFormLayout(layout, content);
    ApplyLayoutDocument(*report, layout);
    LayoutPrinterIndex = layout.options.printerIndex;
    LayoutFirstBin = layout.options.firstBin;
    LayoutNextBin = layout.options.nextBin;
    // The index is resolved against the printers installed now. With three printers an index of 5
    // gives an empty name, yet LayoutPrinterIndex keeps the 5 and a later save writes it back.
    report->printerName = PrinterOfIndex(LayoutPrinterIndex);
    report->paperBin = LayoutFirstBin;
}

bool WriteFormLayoutFile(const QString& fileName, const FormLayoutDocument& layout, QString* errorText)
{
    // Replaced in one step: a failing write keeps the old file, a link out of the folder is refused.
    return WriteFileReplacing(fileName, WriteFormLayout(layout), errorText);
}

bool SaveFormLayoutFile(const QString& fileName, const FormLayoutDocument& layout)
{
    QString errorText;
    if (WriteFormLayoutFile(fileName, layout, &errorText))
        return true;
    // A link out of the folder is named as such; any other failure keeps the form's own words.
    ShowErrorBox(errorText == FileLinkedOutText(fileName)
            ? errorText
            : QStringLiteral("Kann Datei\n") + fileName + QStringLiteral("\nnicht erstellen!"));
    return false;
}
