// A recurring-invoice run the drive refuses midway, started from its window: the invoices made
// before the refusal stay, and the one box tells the cause, how many were made and that making
// them again adds the rest. A second run with room makes only the others.
#include "RecurringRunFixture.h"
#include "core/base/InterruptionPoint.h"
#include "sales/run/CreateRg.h"
#include "support/FaultyDisk.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <optional>

namespace
{

constexpr int kTemplates = 40;

class RecurringRunRefusal : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        InstallFaultyDisk();
        RecurringRunFixture::SetUp();
        for (int i = 1; i <= kTemplates; ++i) {
            addObjekt(i);
            addTemplate(i, i, QStringLiteral("V%1").arg(i), 2);
        }
        createModule();
    }

    void TearDown() override
    {
        SetInterruptionHook({});
        full_.reset();
        RecurringRunFixture::TearDown();
    }

    // The drive is full from the commit of the invoice after the first `made` on.
    void fullAfter(int made)
    {
        SetInterruptionHook([this, made, passes = 0](const char* point) mutable {
            if (QByteArray(point) == "RecurringRunCommit" && ++passes == made + 1)
                full_.emplace(DiskFault::Full);
        });
    }

    // "Rechnungen erstellen" of the invoice list: the proposed period taken, no backup.
    void runFromWindow()
    {
        boxes->enqueue(MessageAnswer::No);
        QObject scope;
        ModalScript period({[&scope](QWidget*) {
            auto* timer = new QTimer(&scope);
            QObject::connect(timer, &QTimer::timeout, &scope, [timer] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* ok = modal ? modal->findChild<QPushButton*>(QStringLiteral("OKBtn")) : nullptr) {
                    timer->stop();
                    ok->click();
                }
            });
            timer->start(5);
        }});
        RunDauerrechnungen(false);
        full_.reset();
    }

    std::optional<ScopedDiskFault> full_;
};

} // namespace

TEST_F(RecurringRunRefusal, ARunRefusedMidwayTellsWhatItMadeAndASecondRunMakesTheRest)
{
    fullAfter(29);
    runFromWindow();
    ASSERT_EQ(invoices().size(), 29u);
    // The backup question, then the one box of the refusal.
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(u'|').toStdString();
    const QString told = boxes->texts().last();
    EXPECT_TRUE(
        told.endsWith(QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei.\r\r29 Rechnungen wurden "
                                     "erzeugt. Ein erneutes Erzeugen ergänzt die übrigen.")))
        << told.toStdString();

    SetInterruptionHook({});
    boxes->clear();
    runFromWindow();
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("11 Rechnungen erstellt."));
    QSet<QString> billed;
    for (const auto& row : invoices())
        billed.insert(row.templateNr);
    EXPECT_EQ(invoices().size(), size_t(kTemplates));
    EXPECT_EQ(billed.size(), kTemplates);
}
