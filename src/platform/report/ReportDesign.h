#pragma once

#include "platform/report/ReportColor.h"
#include "platform/report/ReportPage.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFont;
class QTextDocument;
class QPrinter;
class QWidget;
class Table;
class Report;
class ReportBand;
class ReportRun;

// The design of a banded report: the page set-up, the bands and the printable elements on them,
// each addressed by its name (the print-form layouts name them), and the events through which a
// report form takes part in its output. Geometry is in report pixels, 3.8 to the millimetre,
// relative to the band (elements) or to the printable area (bands).

inline constexpr double kReportPixelsPerMm = 3.8;

// The class of a band or element, as the layouts tell them apart.
enum class ComponentClass {
    Band, // a plain band of one of the kinds below
    ChildBand, // prints right after its parent band
    GroupBand, // group header on a field of the report's data
    SubDetailBand, // one band per row of a table linked to the report's data
    Label,
    DBText, // a field's value
    DBRichText, // a formatted-memo field as rich text
    RichText, // a fixed rich text
    Image, // a picture, fixed or from a picture field
    SysData, // page number, date, time, ...
    Expr, // a small expression (PAGENUMBER, DATE, fields, 'text' joined by +)
    Memo, // fixed lines of text
    Shape, // rectangle, line or circle
};

enum class BandType {
    PageHeader,
    Title,
    ColumnHeader,
    Detail,
    SubDetail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter,
    Child,
};

enum ReportFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum class ReportAlignment { taLeftJustify, taRightJustify, taCenter };
enum class FrameStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class SysDataKind { PageNumber, Date, Time, DateTime, ReportTitle, DetailNo, DetailCount };
enum class ShapeKind { Rectangle, HorLine, VertLine, Circle, TopAndBottom, LeftAndRight };

struct ReportFont {
    QString name = QStringLiteral("Arial");
    int size = 10; // points
    int style = 0; // ReportFontStyle bits
    TColor color = clBlack;

    bool bold() const { return style & fsBold; }
    bool italic() const { return style & fsItalic; }
    void setStyle(int bit, bool on) { style = on ? (style | bit) : (style & ~bit); }
    // The font at its point size (for measuring on a device of 96.52 dpi, one point per report
    // pixel ratio; the output scales it).
    QFont toQFont() const;
};

struct ReportFrame {
    TColor color = clBlack;
    bool drawTop = false;
    bool drawBottom = false;
    bool drawLeft = false;
    bool drawRight = false;
    FrameStyle style = FrameStyle::psSolid;
    int lineWidth = 1;

    bool any() const { return drawTop || drawBottom || drawLeft || drawRight; }
};

// What bands and elements have in common.
class ReportComponent
{
public:
    virtual ~ReportComponent();
    ReportComponent(const ReportComponent&) = delete;
    ReportComponent& operator=(const ReportComponent&) = delete;

    QString name() const { return name_; }
    ComponentClass componentClass() const { return class_; }
    bool isBand() const;
    Report* report() const { return report_; }

    // A disabled band or element is not printed.
    bool enabled = true;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ReportFrame frame;

    QRect geometry() const { return QRect(left, top, width, height); }
    void setGeometry(const QRect& r);

protected:
    ReportComponent(Report* report, const QString& name, ComponentClass cls);

private:
    Report* report_;
    QString name_;
    ComponentClass class_;
};

class ReportElement;

class ReportBand : public ReportComponent
{
public:
    BandType bandType() const { return type_; }

    TColor color = clNone; // background; clNone leaves it unpainted
    // Before this band a new page starts (group header: before every group but the first).
    bool forceNewPage = false;
    // The band's height grows to hold its stretching elements (rich texts, memos).
    bool autoStretch = true;

    // Child band that prints right after this one when this one printed; set by addChildBand.
    ReportBand* childBand = nullptr;
    ReportBand* parentBand = nullptr; // of a child band

    // Group header: the field of the report's data whose change starts a group.
    QString groupField;
    ReportBand* groupFooter = nullptr;

    // Sub-detail: its rows (usually linked to the report's data through a master source),
    // printed after each detail band; its own header and footer bands; with printIfEmpty the
    // header, the band itself once (on no row) and the footer print also when it has no rows.
    Table* dataSet = nullptr;
    ReportBand* headerBand = nullptr;
    ReportBand* footerBand = nullptr;
    bool printIfEmpty = false;

    // Events. beforePrint may clear printBand to leave the band out this time; afterPrint tells
    // whether it printed.
    std::function<void(ReportBand& band, bool& printBand)> beforePrint;
    std::function<void(ReportBand& band, bool printed)> afterPrint;

    // The elements placed on this band, in the report's component order.
    QList<ReportElement*> elements() const;

private:
    friend class Report;
    ReportBand(Report* report, const QString& name, ComponentClass cls, BandType type);
    BandType type_;
};

class ReportElement : public ReportComponent
{
public:
    // The band that holds the element; an element without one is not printed.
    ReportBand* band = nullptr;

    ReportFont font;
    TColor color = clWhite; // background, painted unless transparent
    bool transparent = true;
    ReportAlignment alignment = ReportAlignment::taLeftJustify;
    bool wordWrap = false;
    // The element grows downwards to show all its text (and its band with it).
    bool autoStretch = false;
    // A one-line text longer than its place prints whole: smaller down to six points, then
    // narrower, instead of cut at its end. For numbers, which are no use in part.
    bool keepWhole = false;

    // Label: its text. Memo: its lines, separated by '\n'. Rich text: the stored text (RTF or
    // plain), read through the rich-text loader.
    QString caption;

    // Data texts, data rich texts and field pictures: the field of a table.
    Table* dataSet = nullptr;
    QString dataField;
    // Display mask of a data text: FormatFloat for numbers, FormatDateTime for dates and times.
    QString mask;

    QString expression; // Expr
    SysDataKind sysData = SysDataKind::PageNumber; // SysData
    QString sysDataText; // SysData: printed in front of the value

    // Image: the picture (or, with a dataSet, the picture field read at print time).
    QImage picture;
    bool center = false;
    bool stretch = false;

    ShapeKind shape = ShapeKind::Rectangle; // Shape
    TColor brushColor = clNone;

    // Print event: the text about to be printed, which the handler may change or blank; it may
    // also change the element's font, colour and background for this and later rows.
    std::function<void(ReportElement& element, QString& text)> onPrint;
    std::function<void(ReportElement& element)> afterPrint;
    // Rich texts: the document just read from the stored text, before it is measured and printed.
    std::function<void(ReportElement& element, QTextDocument& doc)> onRichText;

private:
    friend class Report;
    ReportElement(Report* report, const QString& name, ComponentClass cls);
};

// Turns the text of a formatted memo into a document; the program sets the RTF reader. Without
// one, the text is taken as plain text.
using RichTextLoader = std::function<void(const QString& stored, class QTextDocument& doc)>;
void SetRichTextLoader(RichTextLoader loader);
const RichTextLoader& GetRichTextLoader();

// Formats money (currency) fields of data texts that carry no mask; the program sets its money
// format. Without one: "#,##0.00".
using MoneyFormatter = std::function<QString(double amount)>;
void SetMoneyFormatter(MoneyFormatter formatter);
const MoneyFormatter& GetMoneyFormatter();

// A banded report: design, events, and the run that lays out its pages and outputs them.
class Report
{
public:
    explicit Report(const QString& name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name() const { return name_; }
    QString title; // the print job's title

    // Page set-up; margins in millimetres.
    QPageSize::PageSizeId paperSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 20;
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;
    // The printer by name; empty: the system's default printer.
    QString printerName;
    // Paper bin: 0 first bin, 1 upper, 2 lower, 3 middle, 4 manual, 5 envelope, 6 envelope
    // manual, 7 automatic, 8 tractor, 9 small, 10 large format, 11 large capacity, 12 cassette,
    // 13 last bin.
    int paperBin = 0;
    int copies = 1;
    // With no rows the bands other than the detail bands still print.
    bool printIfEmpty = true;
    bool firstPageHeader = true; // the page header prints on page 1 too
    bool lastPageFooter = true; // the page footer prints on the last page too
    ReportFont font;

    // The rows of the detail band; without one the detail band prints once.
    Table* dataSet = nullptr;

    // ---- Components, in the order the report owns them ----
    ReportBand* addBand(const QString& name, BandType type, int height);
    ReportBand* addChildBand(const QString& name, ReportBand* parent, int height);
    ReportBand* addGroupHeader(const QString& name, const QString& groupField, int height);
    ReportBand* addSubDetail(const QString& name, Table* rows, int height);
    ReportElement* addElement(
        ComponentClass cls, ReportBand* band, const QString& name, const QRect& geometry);
    ReportElement* addLabel(
        ReportBand* band, const QString& name, const QString& caption, const QRect& geometry);
    ReportElement* addDBText(
        ReportBand* band, const QString& name, Table* table, const QString& field, const QRect& geometry);

    const std::vector<ReportComponent*>& components() const { return order_; }
    QList<ReportBand*> bands() const;
    // By name, without regard to case; nullptr when missing.
    ReportComponent* findComponent(const QString& name) const;
    ReportBand* findBand(const QString& name) const;
    ReportElement* findElement(const QString& name) const;
    // As findElement, but a missing name is a design error (std::logic_error).
    ReportElement* element(const QString& name) const;
    ReportBand* band(const QString& name) const;

    // Printable area in report pixels.
    QSizeF pageSizePixels() const;
    QRectF printableRectPixels() const;

    // ---- Events ----
    // At the start of every pass over the data (preview and print each make one).
    std::function<void(Report&)> beforePrint;
    std::function<void(Report&)> afterPrint;
    std::function<void(Report&)> onStartPage;
    std::function<void(Report&)> onEndPage;

    // ---- State of the running pass, for the events ----
    bool isRunning() const { return run_ != nullptr; }
    int pageNumber() const; // 1-based; 0 outside a pass
    int detailNumber() const; // rows of the detail band printed so far
    // True while previewing, false while printing or writing a file.
    bool isPreviewing() const;
    // The data is done: set before the summary band, so it holds for the summary and the page
    // footer of the last page.
    bool reachedEnd() const;
    // Ends the current page: the next band starts a new page.
    void newPage();

    // ---- Output ----
    // Runs a pass and keeps its pages.
    int prepare(bool forPreview);
    const std::vector<ReportPage>& pages() const;
    // Modal preview window (zoom, pages, print, PDF); returns when it is closed.
    void preview(QWidget* parent = nullptr);
    // Prints on the report's printer without a dialog; errors throw ReportError.
    void print();
    // Prints on the printer as it is set up (printer, copies, bin); errors throw ReportError.
    void printTo(QPrinter& printer);
    // Writes a PDF file and returns its number of pages; errors throw ReportError.
    int exportToPdf(const QString& fileName);

private:
    friend class ReportRun;
    template <typename T> T* own(std::unique_ptr<T> c);

    QString name_;
    std::vector<std::unique_ptr<ReportComponent>> owned_;
    std::vector<ReportComponent*> order_;
    ReportRun* run_ = nullptr;
    std::vector<ReportPage> pages_;
};

// Why print() with this printer name (empty: the system's default) would reach no printer: "Es ist
// kein Drucker eingerichtet." when neither that printer nor a default printer is set up; empty when
// one is. Asked before a print that books or numbers its documents.
QString UnreachablePrinterText(const QString& printerName = {});
