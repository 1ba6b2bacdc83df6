#include "core/data/CommonDB.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/DocumentForm.h"

#include <algorithm>
#include <cmath>

// The VAT lines of the totals at print time: the line of each VAT key the document uses, one
// under the other, and the VAT of all lines only where it sums more than one of them.

namespace
{

// The elements of the line of a VAT key, in every form of the family.
QStringList VatLineElements(int key)
{
    QStringList names = {QStringLiteral("L_MwstSatz%1").arg(key), QStringLiteral("R_Netto%1").arg(key),
        QStringLiteral("R_Mwst%1").arg(key)};
    if (key == 1)
        names << QStringLiteral("L_Mwst16_2") << QStringLiteral("L_Mwst16Summe");
    if (key == 2)
        names << QStringLiteral("L_Mwst8_2") << QStringLiteral("L_Mwst8Summe");
    return names;
}

struct VatLine {
    QList<ReportElement*> shown;
    bool used = true;
    int top = 0;
    int bottom = 0;
};

} // namespace

QList<ReportElement*> DocumentForm::vatLine(int key) const
{
    QList<ReportElement*> line;
    for (const QString& name : VatLineElements(key))
        if (ReportElement* e = findElement(nameOf(name)))
            line << e;
    return line;
}

void DocumentForm::layoutVatLines()
{
    auto shownOf = [](const QList<ReportElement*>& elements) {
        QList<ReportElement*> shown;
        for (ReportElement* e : elements)
            if (e && e->enabled && e->band)
                shown << e;
        return shown;
    };
    auto amount = [this](const QString& field) {
        return std::fabs(FieldAsFloatDef(TabRgKopf.get(), field, 0)) >= 0.005;
    };
    // A key's line counts as shown by its tax; without it the layout shows no line of the key.
    QList<VatLine> lines;
    int keysUsed = 0;
    for (int key = 0; key < 3; ++key) {
        const ReportElement* tax = findElement(nameOf(QStringLiteral("R_Mwst%1").arg(key)));
        if (!tax || !tax->enabled)
            continue;
        VatLine line{shownOf(vatLine(key))};
        line.used
            = amount(QStringLiteral("R_Netto%1").arg(key)) || amount(QStringLiteral("R_Mwst%1").arg(key));
        keysUsed += line.used ? 1 : 0;
        lines << line;
    }
    if (lines.isEmpty())
        return;
    // The VAT of all lines would repeat the one line of a single rate; a document without VAT
    // shows it as its only VAT line.
    VatLine total{shownOf({findElement(nameOf(QStringLiteral("L_SummeMwst"))),
        findElement(nameOf(QStringLiteral("R_SummeMwst")))})};
    total.used = keysUsed != 1;
    if (!total.shown.isEmpty())
        lines << total;
    ReportBand* band = lines.first().shown.first()->band;
    for (VatLine& l : lines) {
        l.top = l.shown.first()->top;
        l.bottom = l.top;
        for (const ReportElement* e : std::as_const(l.shown)) {
            l.top = std::min(l.top, e->top);
            l.bottom = std::max(l.bottom, e->top + e->height);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const VatLine& a, const VatLine& b) { return a.top < b.top; });
    QList<int> places;
    int blockBottom = 0;
    for (const VatLine& l : std::as_const(lines)) {
        places << l.top;
        blockBottom = std::max(blockBottom, l.bottom);
    }
    // The lines in use take the places of the shown lines in their order.
    int next = 0;
    int newBottom = lines.first().top;
    QList<ReportElement*> moved;
    for (const VatLine& l : std::as_const(lines)) {
        if (!l.used) {
            for (ReportElement* e : l.shown)
                e->enabled = false;
            continue;
        }
        const int dy = places[next++] - l.top;
        for (ReportElement* e : l.shown)
            e->top += dy;
        moved << l.shown;
        newBottom = std::max(newBottom, l.bottom + dy);
    }
    const int freed = blockBottom - newBottom;
    if (freed <= 0)
        return;
    // What stands under the lines moves up by the room they left, as far as nothing is in the way.
    QList<ReportElement*> below;
    int othersBottom = 0;
    int belowTop = band->height;
    for (ReportElement* e : band->elements()) {
        if (!e->enabled)
            continue;
        if (e->top >= blockBottom && !moved.contains(e)) {
            below << e;
            belowTop = std::min(belowTop, e->top);
        } else {
            othersBottom = std::max(othersBottom, e->top + e->height);
        }
    }
    const int gap = belowTop - blockBottom;
    const int shift = std::min(freed, belowTop - gap - othersBottom);
    if (shift <= 0)
        return;
    for (ReportElement* e : std::as_const(below))
        e->top -= shift;
}
