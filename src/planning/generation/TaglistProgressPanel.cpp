#include "planning/generation/TaglistProgressPanel.h"

#include "platform/ui/NewNamed.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_TaglistProgress::TF_TaglistProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TF_TaglistProgress"));
    setWindowTitle(QStringLiteral("Tageslisten-Erstellung:"));
    auto* layout = new QVBoxLayout(this);
    lbCaption = NewNamed<QLabel>("lbCaption", QStringLiteral("Tageslisten-Erstellung:"), this);
    lbCounter = NewNamed<QLabel>("lbCounter", this);
    lbCounter->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnAbbruch = NewNamed<QPushButton>("btnAbbruch", QStringLiteral("Abbruch"), this);
    layout->addWidget(lbCaption);
    layout->addWidget(lbCounter);
    layout->addWidget(btnAbbruch);
    connect(btnAbbruch, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    // Room for the caption in the title bar beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
    showCounts(0, 0);
}

int TF_TaglistProgress::roomBesideTourGrid()
{
    const TF_TaglistProgress probe;
    // The gap to the grid, the panel and the window manager's border around it.
    return kBesideTourGrid + qMax(probe.sizeHint().width(), probe.minimumWidth()) + 8;
}

void TF_TaglistProgress::start()
{
    cancelled_ = false;
    btnAbbruch->setEnabled(true);
    showCounts(0, 0);
}

void TF_TaglistProgress::finish()
{
    btnAbbruch->setEnabled(false);
}

void TF_TaglistProgress::showCounts(int tourDays, int activities)
{
    lbCounter->setText(QStringLiteral("%1%2")
                           .arg(tourDays, 5, 10, QLatin1Char(' '))
                           .arg(activities, 5, 10, QLatin1Char(' ')));
}
