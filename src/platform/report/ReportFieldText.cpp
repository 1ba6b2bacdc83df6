/*
 * Turns field values and small expressions into the text that a report prints.
 * EvaluateReportExpression() splits an expression at its plus signs, resolves each term on its own
 * and joins the results without a separator. Terms that name a field go through FieldPrintText()
 * without a mask, so they look the same as a data text that has none. The page and row numbers
 * come from the report's running pass.
 */
#include "platform/report/ReportFieldText.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"

#include <QDateTime>
#include <QStringList>
#include <QTextDocument>

namespace
{

bool IsNumber(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

bool IsDateTime(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

QDateTime FieldDateTime(const Field& field)
{
    switch (field.dataType()) {
    case ftDate:
        return QDateTime(field.asDate(), QTime(0, 0));
    case ftTime:
        // A time needs some date to become a QDateTime; a mask with time parts alone shows nothing
        // of it.
        return QDateTime(QDate(1899, 12, 30), field.asTime());
    default:
        return field.asDateTime();
    }
}

// A plus sign inside quotes does not split: 'A+B' + PAGENUMBER gives the terms 'A+B' and
// PAGENUMBER. The quotes stay on the term, because TermText() recognises fixed text by them. An
// empty expression yields one empty term.
QStringList SplitTerms(const QString& expression)
{
    QStringList terms;
    QString cur;
    QChar quote;
    for (const QChar c : expression) {
        if (!quote.isNull()) {
            cur += c;
            // Only the kind of quote that opened the text closes it, so "it's" is one text.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char('+')) {
            terms << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    terms << cur.trimmed();
    return terms;
}

// The order decides between equal names. Quoted text comes first, so 'DATE' prints the word;
// keywords come before fields, so a field called DATE is reached only with a prefix, as in
// Table.DATE.
QString TermText(const QString& term, const Report& report)
{
    if (term.size() >= 2 && (term.front() == QLatin1Char('\'') || term.front() == QLatin1Char('"'))
        && term.back() == term.front())
        return term.mid(1, term.size() - 2);
    const QString upper = term.toUpper();
    if (upper == QLatin1String("PAGENUMBER"))
        return QString::number(report.pageNumber());
    if (upper == QLatin1String("DATE"))
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), QDateTime::currentDateTime());
    if (upper == QLatin1String("TIME"))
        return FormatDateTime(QStringLiteral("hh:nn"), QDateTime::currentDateTime());
    if (upper == QLatin1String("DETAILNO"))
        return QString::number(report.detailNumber());
    if (Table* t = report.dataSet; t && t->isActive()) {
        // Only the part after the last dot is looked up, always in the report's own table; the
        // prefix is not compared with anything.
        const QString fieldName = term.section(QLatin1Char('.'), -1);
        if (const Field* f = t->findField(fieldName))
            return (t->isEmpty() ? QString() : FieldPrintText(*f, QString()));
    }
    return term;
}

} // namespace

QString FieldPrintText(const Field& field, const QString& mask)
{
    if (field.isNull())
        return {};
    const TFieldType type = field.dataType();
    // A mask counts only for numbers, dates and times; for other types it is ignored and the rules
    // below apply.
    if (!mask.isEmpty()) {
        if (IsNumber(type))
            return FormatFloat(mask, field.asFloat());
        if (IsDateTime(type))
            return FormatDateTime(mask, FieldDateTime(field));
    }
    // The program's money format steps in only when the field has neither a display format nor a
    // text handler of its own.
    if (type == ftCurrency && field.displayFormat().isEmpty() && !field.onGetText && GetMoneyFormatter())
        return GetMoneyFormatter()(field.asFloat());
    if (type == ftFmtMemo) {
        QTextDocument doc;
        if (GetRichTextLoader())
            GetRichTextLoader()(field.asString(), doc);
        else
            doc.setPlainText(field.asString());
        return doc.toPlainText();
    }
    if (type == ftMemo)
        return field.asString();
    return field.displayText();
}

QString EvaluateReportExpression(const QString& expression, const Report& report)
{
    QString text;
    for (const QString& term : SplitTerms(expression))
        text += TermText(term, report);
    return text;
}
