/*
 * Gives layout editor tests a small, known report behind a registered form class. SetUp resets the
 * global layout settings and registers a factory, which builds a fresh report through makeReport()
 * at each call. TearDown removes the factory and releases the edited report before the base
 * fixture goes down.
 */
#pragma once

#include "PrintFormRegistryFixture.h"
#include "platform/report/ReportDesign.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"

#include <memory>

// A small report registered as the class of form type 75000, and the registry of the fixture.
class LayoutEditorFixture : public PrintFormRegistryFixture
{
protected:
    static constexpr int kType = 75000;

    void SetUp() override
    {
        PrintFormRegistryFixture::SetUp();
        // The loader state outlives every load; a new variant is written with what it holds.
        LayoutPrinterIndex = -1;
        // Together with the printer index these are globals that other tests change, so each test
        // starts from the same values.
        LayoutFirstBin = 0;
        LayoutNextBin = 0;
        RegisterReportForm(QStringLiteral("TQRKundList02"), [] { return makeReport(); });
    }

    void TearDown() override
    {
        // A null factory takes the class out of the registry again, so that later tests in the
        // process do not get this report.
        RegisterReportForm(QStringLiteral("TQRKundList02"), nullptr);
        ReleaseEditedReport();
        PrintFormRegistryFixture::TearDown();
    }

    // Static and without captures, so the registered factory does not depend on a living fixture;
    // the caller owns the report.
    static std::unique_ptr<Report> makeReport()
    {
        auto r = std::make_unique<Report>(QStringLiteral("QRKundList02"));
        // The bands carry one element of several component classes: label, data text, image,
        // system data and memo. The left margin has a fraction, unlike the others.
        r->leftMargin = 10.1;
        r->topMargin = 10;
        r->rightMargin = 10;
        r->bottomMargin = 15;
        ReportBand* head = r->addBand(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 80);
        // The data text is only 8 wide, far too narrow for its five-character mask.
        r->addLabel(head, QStringLiteral("QRLabel1"), QStringLiteral("Kundenliste"), QRect(10, 4, 200, 20));
        r->addElement(ComponentClass::DBText, head, QStringLiteral("K_Nr"), QRect(300, 30, 8, 17))->mask
            = QStringLiteral("*****");
        ReportBand* detail = r->addBand(QStringLiteral("DetailBand1"), BandType::Detail, 40);
        r->addElement(ComponentClass::Image, detail, QStringLiteral("QRImage1"), QRect(600, 0, 90, 30));
        r->addElement(ComponentClass::SysData, detail, QStringLiteral("QRSysData1"), QRect(0, 0, 60, 17));
        r->addElement(ComponentClass::Memo, detail, QStringLiteral("QRMemo1"), QRect(100, 0, 60, 17));
        return r;
    }
};
