/*
 * Adds up a table's rows by month into twelve revenue and twelve cost totals and paints them as
 * pairs of bars. Painting reads only these totals, so changed rows appear after the next
 * refresh(), which showEvent also runs each time the page comes up.
 */
#include "masterdata/partners/UmsatzBarChart.h"

#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

UmsatzBarChart::UmsatzBarChart(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
{
    setMinimumSize(240, 120);
}

void UmsatzBarChart::setSource(
    Table* table, const QString& monthField, const QString& revenueField, const QString& costField)
{
    table_ = table;
    monthField_ = monthField;
    revenueField_ = revenueField;
    costField_ = costField;
}

void UmsatzBarChart::refresh()
{
    // Cleared first, so a closed or empty table leaves an empty chart instead of the previous
    // figures.
    revenue_.fill(0.0);
    costs_.fill(0.0);
    std::exception_ptr refusal;
    if (table_ && table_->isActive() && !table_->isEmpty()) {
        const TBookmark here = table_->getBookmark();
        // Bound controls must not follow the walk through the rows; the bookmark is restored
        // before they are enabled again.
        table_->disableControls();
        try {
            for (table_->first(); !table_->eof(); table_->next()) {
                const int month = table_->fieldByName(monthField_)->asInteger();
                // The month becomes an array index, so rows outside 1 to 12 are left out. Two rows
                // of month 3 with 100 and 50 make 150 in revenue_[2].
                if (month < 1 || month > 12)
                    continue;
                revenue_[month - 1] += table_->fieldByName(revenueField_)->asFloat();
                if (!costField_.isEmpty())
                    costs_[month - 1] += table_->fieldByName(costField_)->asFloat();
            }
        } catch (const EDatabaseError&) {
            // A refused read shows no part of the year as the whole; the box tells why.
            try {
                // A refusal thrown again here is only kept for now, so that cursor and controls
                // are restored before it leaves the method.
                PassOnRefusal();
            } catch (const EDatabaseError&) {
                refusal = std::current_exception();
                revenue_.fill(0.0);
                costs_.fill(0.0);
            }
            // Any other failure: the chart keeps what it could read.
        }
        table_->gotoBookmark(here);
        table_->enableControls();
    }
    update();
    if (refusal)
        std::rethrow_exception(refusal);
}

void UmsatzBarChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rows may have been booked while the page was hidden; read before the first paint.
    try {
        RefreshIfBrowsing(table_);
    } catch (const EDatabaseError&) {
        PassOnRefusal();
        // The chart shows what the table still holds.
    }
    refresh();
}

// Starts at zero, so the zero line stays in the scale even when all months are negative.
double UmsatzBarChart::top() const
{
    double top = 0.0;
    for (int m = 0; m < 12; ++m)
        top = std::max({top, revenue_[m], costs_[m]});
    return top;
}

QString UmsatzBarChart::topLabel() const
{
    return FormatFloat(QStringLiteral("#,##0"), top());
}

QRect UmsatzBarChart::barArea() const
{
    const QFontMetrics fm = fontMetrics();
    // The scale's figure stands whole left of the bars, however many digits it has.
    const int left = std::max(36, fm.horizontalAdvance(topLabel()) + 8);
    return QRect(left, fm.height() + 8, width() - left - 8, height() - 2 * fm.height() - 16);
}

void UmsatzBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter, title_);
    const QRect area = barArea();
    if (area.width() < 24 || area.height() < 10)
        return;
    const double top = this->top();
    double bottom = 0.0;
    for (int m = 0; m < 12; ++m)
        bottom = std::min({bottom, revenue_[m], costs_[m]});
    // With all totals zero the span would be 0 and yOf would divide by it; 1 puts everything on
    // the base line.
    const double span = top - bottom > 0.0 ? top - bottom : 1.0;
    // With top 300, bottom -100 and an area 80 high whose bottom() is 99, 0 lands on 79, 300 on 19
    // and -100 on 99.
    auto yOf
        = [&](double v) { return area.bottom() - int(std::lround((v - bottom) / span * area.height())); };
    p.setPen(Qt::gray);
    p.drawLine(area.left(), yOf(0.0), area.right(), yOf(0.0));
    p.drawText(
        QRect(0, area.top() - fm.height() / 2, area.left() - 4, fm.height()), Qt::AlignRight, topLabel());
    // An area 240 wide gives slots of 20 and bars of 6; March (m = 2) starts 43 right of the
    // area's edge, its cost bar at 49.
    const double slot = area.width() / 12.0;
    const int bar = std::max(2, int(slot / 3));
    for (int m = 0; m < 12; ++m) {
        const int x = area.left() + int(m * slot + slot / 6);
        auto drawBar = [&](int left, double value, const QColor& colour) {
            // Sorting the two ends lets negative values hang below the zero line; as QRect
            // includes both corner points, a zero still draws one pixel row.
            const int y0 = yOf(0.0), y1 = yOf(value);
            p.fillRect(
                QRect(QPoint(left, std::min(y0, y1)), QPoint(left + bar - 1, std::max(y0, y1))), colour);
        };
        drawBar(x, revenue_[m], QColor(0x00, 0xFF, 0x40)); // $0040FF00
        drawBar(x + bar, costs_[m], Qt::red);
        p.setPen(Qt::black);
        p.drawText(QRect(x - 2, area.bottom() + 2, 2 * bar + 4, fm.height()), Qt::AlignHCenter,
            QString::number(m + 1));
    }
}
