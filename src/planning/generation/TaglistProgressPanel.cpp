/*
 * Shows the counts of a generation run and takes the user's wish to stop it. The button merely
 * sets a flag, which the run polls through cancelled() after handling pending events, so a click
 * takes effect between tour days. start() clears the flag, which lets one panel serve several
 * runs.
 */
#include "planning/generation/TaglistProgressPanel.h"

#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    showCounts(0, 0);
    widest_ = qMax(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + 120);
    resize(widest_, sizeHint().height());
}

int TF_TaglistProgress::roomBesideTourGrid()
{
    // A panel that is not shown measures the full width with the fonts in use.
    const TF_TaglistProgress probe;
    return kBesideTourGrid + probe.widest_ + kFrame;
}

void TF_TaglistProgress::placeBeside(QPoint besideGrid, int room)
{
    // Width is served before distance. With widest_ 300 and a least width of 150, a room of 400
    // gives a frame of 308 at distance 60, a room of 330 the same frame at distance 22, and a room
    // of 200 a frame of 200 at distance 0. Below 150 the frame stays at 150 and the distance at 0.
    const int least = minimumSizeHint().width() + kFrame;
    const int width = std::clamp(room, least, widest_ + kFrame);
    const int distance = std::clamp(room - width, 0, int(kBesideTourGrid));
    resize(width - kFrame, height());
    WindowFrame::placeFrame(*this, besideGrid + QPoint(distance, 0));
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
    // Padding to five places keeps the two columns still in the fixed font while the numbers grow.
    lbCounter->setText(QStringLiteral("%1%2")
                           .arg(tourDays, 5, 10, QLatin1Char(' '))
                           .arg(activities, 5, 10, QLatin1Char(' ')));
}
