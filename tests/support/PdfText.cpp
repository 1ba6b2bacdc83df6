/*
 * Reads PDF files by running command line tools and parsing what they print.
 */
#include "support/PdfText.h"

#include <QProcess>

namespace
{

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A tool that cannot start, takes over 30 seconds or exits non-zero gives empty text, which
    // the callers turn into no pages or 0 pictures.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList PdfPages(const QString& pdfFile)
{
    const QString text
        = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    // Each page ends with a form feed, so two pages split into three parts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int PdfImageCount(const QString& pdfFile)
{
    const QString text = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfFile});
    // Two heading lines, then one line per picture.
    return qMax(0, int(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2);
}
