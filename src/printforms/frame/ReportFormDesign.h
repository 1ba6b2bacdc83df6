#pragma once

#include "platform/report/ReportDesign.h"

#include <QRect>
#include <QString>

#include <span>

class Table;

// Building blocks of the print-form designs: geometry in millimetres, elements with the forms'
// default fonts (Arial, 8 point; address lines and company texts 10 point; document titles 14
// point bold) and the bindings to the company record of the data module.

// Millimetres of the printable area to report pixels.
QRect Mm(double left, double top, double width, double height);

// Where a form prints "Seite" and the page number.
struct PageNumberPlace {
    const char* number; // the page number element
    double left = 150; // of "Seite" (L_Seite, 12 mm wide)
    double top = 2;
    double width = 18; // of the number
    double gap = 12; // from "Seite" to the number
    bool expression = false; // the number as a PAGENUMBER expression
};

struct PageNumberElements {
    ReportElement* label;
    ReportElement* number;
};

// Places elements on one band of one report.
class FormDesigner
{
public:
    explicit FormDesigner(Report& report);

    Report& report() { return report_; }
    // Adds a band and makes it the current one; the height in millimetres.
    ReportBand* band(const QString& name, BandType type, double heightMm);
    ReportBand* childBand(const QString& name, ReportBand* parent, double heightMm);
    ReportBand* current() const { return band_; }
    void setCurrent(ReportBand* band) { band_ = band; }

    ReportElement* label(const QString& name, const QString& caption, const QRect& r);
    ReportElement* text(const QString& name, Table* table, const QString& field, const QRect& r);
    // A data rich text that stretches its band.
    ReportElement* rich(const QString& name, Table* table, const QString& field, const QRect& r);
    ReportElement* sysData(const QString& name, SysDataKind kind, const QRect& r);
    ReportElement* image(const QString& name, const QRect& r);
    ReportElement* expression(const QString& name, const QString& expression, const QRect& r);
    // The company record of the data module (TabFirmen), which letterheads and footers bind to.
    static Table* companyTable();
    // The company's letterhead, list heading or footer: a centred 10-point rich text.
    ReportElement* companyText(const QString& name, const QString& field, const QRect& r);
    // "Seite" and the page number on the current band.
    PageNumberElements pageNumber(const PageNumberPlace& place);
    // Hidden labels "Reserve <n>" named L_Reserve<n>, bold unless plain, laid out in rows from r.
    void reserves(int from, int to, const QRect& first, bool bold = true,
        const QString& captionPrefix = QStringLiteral("Reserve "));

private:
    ReportElement* add(ComponentClass cls, const QString& name, const QRect& r);
    Report& report_;
    ReportBand* band_ = nullptr;
};

// The end of a list: the summary band (10 mm) with "Ende der Liste" (L_Listend) and L_Reserve18
// and 19 beside it.
void PlaceListEnd(FormDesigner& d);
// The page footer of a list (8 mm): "Seite", the page number and L_Reserve20 and 21.
PageNumberElements PlaceListPageFooter(FormDesigner& d, const PageNumberPlace& place);

// The page footer of letters (20 mm): the company's letter footer (F_REBrieffussRg), shown when
// asked, and its list footer (F_REBrieffussKA) switched off below it.
void PlaceLetterFooter(FormDesigner& d, const char* letterFooter, bool letterShown, const char* listFooter);

// Style changes that read as a design: Off(Bold(label)). A null element (one a form leaves out)
// passes through.
ReportElement* Off(ReportElement* e);
ReportElement* Bold(ReportElement* e);
ReportElement* Right(ReportElement* e);
ReportElement* Centre(ReportElement* e);
ReportElement* Size(ReportElement* e, int points);
ReportElement* Masked(ReportElement* e, const QString& mask);
// A one-line text longer than its place (a sender or address line) prints smaller, down to 6 points, rather
// than cut off; the element's own size is back after each print, so every run starts from it.
ReportElement* ShrinkToFit(ReportElement* e);
// A line under the band.
ReportBand* LineBelow(ReportBand* band);
// A field of a number (a document's, a customer's, an article's: "R_Nr", "K_KundenNr", "A_ArtNo"),
// which a data text prints whole (keepWhole).
bool IsNumberField(const QString& field);

// One element of a design given as data: a label, a data text of the band's table, the company's
// text or the page number, placed in millimetres, with its style.
struct FormItem {
    const char* name;
    const char* text; // caption of a label (nullptr: none), field of a data or company text
    double left;
    double top;
    double width;
    double height;
    unsigned flags = 0;
};

enum FormItemFlags : unsigned {
    fiData = 1, // a data text
    fiCompany = 2, // the company's text (companyText)
    fiPageNumber = 4,
    fiBold = 8,
    fiTitle = 16, // bold, 12 point
    fiRight = 32,
    fiDate = 64, // "dd.mm.yyyy"
    fiOff = 128,
    fiLineBelow = 256, // a line under the element
    fiTime = 512, // "hh:nn"
    fiWrap = 1024, // word-wrapped, stretching its band
    fiRich = 2048, // a data rich text
};

// A band given as data, with its elements in order.
struct FormBand {
    const char* name;
    BandType type;
    double height; // millimetres
    bool lineBelow;
    std::span<const FormItem> items;
};

// Adds the items to the current band; data texts read table.
void PlaceFormItems(FormDesigner& d, Table* table, std::span<const FormItem> items);
// Adds the bands in order, each with its items.
void PlaceFormBands(FormDesigner& d, Table* table, std::span<const FormBand> bands);
