#include "core/data/CommonDB.h"
#include "platform/db/Table.h"
#include "printforms/DocumentForm.h"
#include "printforms/ReportFormDesign.h"

#include <algorithm>
#include <cmath>

// The VAT lines of the totals: one line per VAT key (rate, net amount, tax) in the program's own
// variant, and at print time only the keys the document uses, one under the other.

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

// Order of the lines: full rate, reduced rate, tax free.
constexpr int kVatKeyOrder[] = {1, 2, 0};

void MoveBy(ReportElement* e, int dy)
{
    e->top += dy;
}

} // namespace

QList<ReportElement*> DocumentForm::vatLine(int key) const
{
    QList<ReportElement*> line;
    for (const QString& name : VatLineElements(key))
        if (ReportElement* e = findElement(nameOf(name)))
            line << e;
    return line;
}

void DocumentForm::applyDefaultVariant()
{
    ReportElement* net = findElement(nameOf(QStringLiteral("R_SummeNetto")));
    ReportElement* vatSum = findElement(nameOf(QStringLiteral("R_SummeMwst")));
    ReportElement* vatCaption = findElement(nameOf(QStringLiteral("L_SummeMwst")));
    if (!net || !vatSum || !vatCaption || !net->band)
        return;
    struct KeyLine {
        ReportElement* label;
        ReportElement* net;
        ReportElement* vat;
    };
    KeyLine keyLines[3];
    for (int key = 0; key < 3; ++key) {
        keyLines[key] = {findElement(nameOf(QStringLiteral("L_MwstSatz%1").arg(key))),
            findElement(nameOf(QStringLiteral("R_Netto%1").arg(key))),
            findElement(nameOf(QStringLiteral("R_Mwst%1").arg(key)))};
        if (!keyLines[key].label || !keyLines[key].net || !keyLines[key].vat)
            return;
    }
    // Everything under the total's VAT line moves down by two lines; the three key lines take
    // the room from the VAT line on.
    const int lineTop = vatSum->top;
    const int pitch = Mm(0, 5, 0, 0).top();
    for (ReportElement* e : net->band->elements())
        if (e->top > lineTop)
            MoveBy(e, 2 * pitch);
    net->band->height += 2 * pitch;
    vatSum->enabled = false;
    vatCaption->enabled = false;
    const QRect caption = Mm(80, 0, 40, 0);
    const QRect amount = Mm(120, 0, 25, 0);
    for (int row = 0; row < 3; ++row) {
        const int key = kVatKeyOrder[row];
        const int top = lineTop + row * pitch;
        for (ReportElement* e : vatLine(key))
            e->enabled = false;
        ReportElement* label = keyLines[key].label;
        ReportElement* keyNet = keyLines[key].net;
        ReportElement* keyVat = keyLines[key].vat;
        label->setGeometry(QRect(caption.left(), top, caption.width(), vatCaption->height));
        keyNet->setGeometry(QRect(amount.left(), top, amount.width(), vatSum->height));
        keyVat->setGeometry(QRect(vatSum->left, top, vatSum->width, vatSum->height));
        for (ReportElement* e : {label, keyNet, keyVat}) {
            e->band = net->band;
            e->font = vatSum->font;
            e->enabled = true;
        }
        label->alignment = ReportAlignment::taLeftJustify;
        keyNet->alignment = ReportAlignment::taRightJustify;
        keyVat->alignment = ReportAlignment::taRightJustify;
    }
}

void DocumentForm::layoutVatLines()
{
    struct Line {
        int key;
        QList<ReportElement*> shown;
        int top = 0;
        int bottom = 0;
    };
    QList<Line> lines;
    ReportBand* band = nullptr;
    for (int key = 0; key < 3; ++key) {
        Line line{key, {}};
        for (ReportElement* e : vatLine(key))
            if (e->enabled && e->band)
                line.shown << e;
        if (line.shown.isEmpty())
            continue;
        band = line.shown.first()->band;
        line.top = line.shown.first()->top;
        line.bottom = line.shown.first()->top + line.shown.first()->height;
        for (const ReportElement* e : std::as_const(line.shown)) {
            line.top = std::min(line.top, e->top);
            line.bottom = std::max(line.bottom, e->top + e->height);
        }
        lines << line;
    }
    if (lines.isEmpty())
        return;
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    auto used = [this](int key) {
        const Table* k = TabRgKopf.get();
        return std::fabs(FieldAsFloatDef(k, QStringLiteral("R_Netto%1").arg(key), 0)) >= 0.005
            || std::fabs(FieldAsFloatDef(k, QStringLiteral("R_Mwst%1").arg(key), 0)) >= 0.005;
    };
    // The lines of the keys in use take the places of the shown lines in their order.
    QList<int> places;
    for (const Line& l : std::as_const(lines))
        places << l.top;
    const int blockBottom = std::max_element(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.bottom < b.bottom;
    })->bottom;
    int next = 0;
    int newBottom = lines.first().top;
    QList<ReportElement*> moved;
    for (const Line& l : std::as_const(lines)) {
        if (!used(l.key)) {
            for (ReportElement* e : l.shown)
                e->enabled = false;
            continue;
        }
        const int dy = places[next++] - l.top;
        for (ReportElement* e : l.shown)
            MoveBy(e, dy);
        moved << l.shown;
        newBottom = std::max(newBottom, l.bottom + dy);
    }
    const int freed = blockBottom - newBottom;
    if (freed <= 0 || !band)
        return;
    // What stood under the lines moves up by the room they left, as far as nothing else is in the way.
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
    if (below.isEmpty() || shift <= 0)
        return;
    for (ReportElement* e : std::as_const(below))
        MoveBy(e, -shift);
}
