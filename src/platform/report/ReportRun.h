#pragma once

#include "platform/report/ReportPage.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

class QTextDocument;
class Report;
class ReportBand;
class ReportElement;

// One pass of a report over its data: raises the events and lays the bands out on pages.
//
// Order on a page: page header (page 1 only with firstPageHeader), on page 1 the title, the
// column header, then the flow of group headers, detail bands with their child and sub-detail
// bands, group footers and at the end the summary; the page footer sits at the bottom of the
// page (the last page's only with lastPageFooter). A band that does not fit, or a band after
// Report::newPage(), starts a new page. The report reaches its end after the page break that
// the summary needs, so the summary and the last page footer see it, earlier footers do not.
class ReportRun
{
public:
    ReportRun(Report& report, bool forPreview);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    std::vector<ReportPage> execute();

    int pageNumber() const { return pageNumber_; }
    int detailNumber() const { return detailNumber_; }
    bool forPreview() const { return forPreview_; }
    bool reachedEnd() const { return reachedEnd_; }
    void requestNewPage() { newPageRequested_ = true; }

private:
    enum class Place { Flow, Header, Footer };
    struct Content; // what an element prints this time

    void collectBands();
    void rewindDataSets();
    void runData();
    void printDetailRow();
    void printSubDetails();
    void printSummary();
    void startPage();
    void endPage(bool last);
    void breakPage();
    bool printBand(ReportBand* band, Place place, bool endBeforeRender = false);
    double measureBand(ReportBand* band);
    double renderBand(ReportBand* band, double top);
    Content evaluate(ReportElement* e);
    double contentHeight(ReportElement* e, const Content& c) const;
    std::shared_ptr<QTextDocument> richDocument(ReportElement* e, const QString& stored);
    void emitElement(ReportElement* e, const Content& c, const QRectF& rect);
    void emitFrame(const struct ReportFrame& frame, const QRectF& rect);
    double flowBottom() const;
    QVariant groupValue(ReportBand* group) const;
    const QList<ReportElement*>& elementsOf(ReportBand* band);

    Report& report_;
    bool forPreview_;
    std::vector<ReportPage> pages_;
    ReportPage* page_ = nullptr;
    int pageNumber_ = 0;
    int detailNumber_ = 0;
    bool reachedEnd_ = false;
    bool newPageRequested_ = false;
    bool titlePrinted_ = false;
    double y_ = 0;
    double flowTop_ = 0;
    double footerReserve_ = 0;

    ReportBand* pageHeader_ = nullptr;
    ReportBand* title_ = nullptr;
    ReportBand* columnHeader_ = nullptr;
    ReportBand* detail_ = nullptr;
    ReportBand* summary_ = nullptr;
    ReportBand* pageFooter_ = nullptr;
    QList<ReportBand*> groups_;
    QList<ReportBand*> subDetails_;
    QHash<ReportBand*, QVariant> groupValues_;
    QHash<ReportBand*, QList<ReportElement*>> elements_; // per band, for this pass

    // Rich texts read for measuring, reused when the print event leaves the text unchanged.
    QHash<ReportElement*, QPair<QString, std::shared_ptr<QTextDocument>>> measured_;
};
