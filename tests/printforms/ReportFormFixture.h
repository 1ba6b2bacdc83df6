#pragma once

#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Globals.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPage.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "support/PdfText.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

// The amounts ("1.234,56", a currency sign after each allowed) that follow the caption on its line.
inline QList<double> AmountsAfterCaption(const QString& text, const QString& caption)
{
    QList<double> list;
    const QRegularExpression re(QRegularExpression::escape(caption)
        + QStringLiteral("((?:[ \\t]+-?[\\d.]+,\\d\\d(?:[ \\t]*(?:€|EUR|DM))?)+)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return list;
    static const QRegularExpression number(QStringLiteral("-?[\\d.]+,\\d\\d"));
    for (auto it = number.globalMatch(m.captured(1)); it.hasNext();)
        list << AmountToFloatDE(it.next().captured(0));
    return list;
}

// A client with every table, the data module open, and the report entries' output written to PDF
// files: the text of the last output's pages is in `pages`.
class ReportFormTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        createModule();
        ReportDatabaseName = QStringLiteral("TuloDB");
        ReportSourceKind = ReportSourceDocuments;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool preview) {
            ++outputs;
            lastPreview = preview;
            const QString file = home.file(QStringLiteral("ausgabe%1.pdf").arg(outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
            if (onOutput)
                onOutput(report);
        });
    }

    void TearDown() override
    {
        SetReportOutputHandler(previousOutput_);
        ReportDatabaseName = QStringLiteral("TuloDB");
        ReportSourceKind = ReportSourceDocuments;
        DataModuleFixture::TearDown();
    }

    // A layout file in the client's layout folder written from the report's design after the
    // change (ORM + the number in five digits + .QFD).
    QString writeLayout(Report& report, int variant, const std::function<void(Report&)>& change = {})
    {
        if (change)
            change(report);
        const QString file
            = MandantQrfdPath + QStringLiteral("ORM%1.QFD").arg(variant, 5, 10, QLatin1Char('0'));
        EXPECT_TRUE(SaveFormLayoutFile(file, LayoutDocumentOf(report)));
        return file;
    }

    // Shows (or hides) the named elements of the report.
    static void show(Report& report, const QStringList& names, bool on = true)
    {
        for (const QString& n : names)
            report.element(n)->enabled = on;
    }

    static void writeRows(const QString& database, const QString& table, const QList<QVariantMap>& rows)
    {
        Table t(database, table);
        t.open();
        for (const QVariantMap& values : rows) {
            t.append();
            for (auto it = values.begin(); it != values.end(); ++it)
                t.fieldByName(it.key())->setValue(it.value());
            t.post();
        }
    }

    static void setCompanyTexts(const QVariantMap& values)
    {
        Table& t = *DataModule1->TabFirmen;
        t.first();
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }

    QString allText() const { return pages.join(QString()); }

    // The text of each page when the report runs again, as a print made from its preview does.
    QStringList runAgain(Report& report)
    {
        const QString file = home.file(QStringLiteral("nochmal%1.pdf").arg(++reruns_));
        report.exportToPdf(file);
        return PdfPages(file);
    }

    // Whether the report's first page draws the text, and every time within its place.
    static bool drawnWhole(Report& report, const QString& text)
    {
        report.prepare(true);
        int whole = 0;
        int cut = 0;
        for (const ReportDrawItem& item : report.pages().front().items)
            if (item.text == text)
                ++(ReportMetrics::textWidth(item.text, item.font) <= item.rect.width() ? whole : cut);
        return whole > 0 && cut == 0;
    }

    QStringList pages;
    int outputs = 0;
    bool lastPreview = false;
    std::function<void(Report&)> onOutput;

private:
    ReportOutputHandler previousOutput_;
    int reruns_ = 0;
};
