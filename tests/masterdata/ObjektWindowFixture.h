#pragma once

#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/Objekt.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/FormLayout.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/ReportFormFrame.h"
#include "printforms/SimpleListReports.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QTest>

#include <functional>
#include <memory>

// A fresh client with the data module open, a user with every right of the object window and
// its neighbours, window placements in a folder of the test, list prints written to PDF.
class ObjektWindowTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        for (TRightFunction f : {2, 10, 11, 12, 13})
            CurrentUser.rights[f] = 63;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("objliste%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    void TearDown() override
    {
        FreeObjektForm();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    TF_Objekt& window()
    {
        CreateObjektForm();
        F_Objekt->show();
        F_Objekt->FormActivate();
        return *F_Objekt;
    }

    Table* objekte() { return dm().TabObjekt; }
    QString current(const char* field)
    {
        return objekte()->fieldByName(QString::fromLatin1(field))->asString();
    }

    static void addObjekt(int id, int nr, const QString& match, int kunde, bool aktiv = true)
    {
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", id}, {"O_Nr", nr}, {"O_Match", match}, {"O_Name1", match + QStringLiteral(" Haus")},
                {"O_Ort", QStringLiteral("Ort ") + match}, {"O_Kunde", kunde}, {"O_Aktiv", aktiv}});
    }

    // A variant of a list form type in the registry, with the design's layout file.
    static void addVariant(int id, const std::function<std::unique_ptr<Report>()>& design)
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
        t.open();
        if (t.locate(QStringLiteral("QF_ID"), id))
            return;
        t.append();
        t.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(id);
        t.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(id / 100 * 100);
        t.fieldByName(QStringLiteral("Q_Filename"))
            ->setAsString(QStringLiteral("ORM%1.QFD").arg(id, 5, 10, QChar('0')));
        t.fieldByName(QStringLiteral("Q_Comment"))->setAsString(QStringLiteral("Variante %1").arg(id));
        t.post();
        SaveFormLayoutFile(PrintFormPath(id), LayoutDocumentOf(*design()));
    }

    TempDir windir;
    QStringList pages;
    int outputs = 0;

private:
    ReportOutputHandler previousOutput_;
};
