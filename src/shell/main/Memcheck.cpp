/*
 * Shows a small window with memory figures in bytes. A click on it takes one reading from
 * ReadMemoryStatus, widens the range kept in MemAvailMin and MemAvailMax, and rewrites the labels.
 * Those two values are globals and outlast the window, which ShowMemoryCheck creates and
 * FreeMemoryCheck deletes.
 */
#include "shell/main/Memcheck.h"

#include "core/base/CommonWindow.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/main/MemoryStatus.h"
#include "shell/main/Tulomain.h"

#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

TF_Memcheck* F_Memcheck = nullptr;
// Starts at the largest qint64 so that the first reading becomes the minimum.
qint64 MemAvailMin = std::numeric_limits<qint64>::max();
qint64 MemAvailMax = 0;

namespace
{

// Pads the number on the left to 12 columns: 1048576 has 7 digits and gets 5 blanks. A longer
// number is not cut.
QString figure(const char* caption, qint64 value)
{
    return QString::fromLatin1(caption) + QString::number(value).rightJustified(12);
}

} // namespace

TF_Memcheck::TF_Memcheck(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Memcheck"));
    setWindowTitle(QStringLiteral("Memory-Check"));
    // The padding lines the figures up only if all characters are equally wide.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);
    auto make = [&](const char* name, const char* text) {
        auto* label = NewNamed<QLabel>(QString::fromLatin1(name), QString::fromLatin1(text), this);
        layout->addWidget(label);
        return label;
    };
    Lb1 = make("Lb1", "Min. Avail :");
    lb2 = make("lb2", "Max. Avail :");
    lb3 = make("lb3", "Akt. Avail :");
    lb4 = make("lb4", "Akt. Used  :");
    lb5 = make("lb5", "Akt. Occ.  :");
    layout->addStretch(1);
    resize(240, 160);
}

void TF_Memcheck::FormClick()
{
    if (!isVisible())
        return;
    const MemoryStatus status = ReadMemoryStatus();
    const qint64 avail = status.availableBytes;
    const qint64 used = status.residentBytes;
    MemAvailMax = qMax(MemAvailMax, avail);
    MemAvailMin = qMin(MemAvailMin, avail);
    Lb1->setText(figure("Min. Avail :", MemAvailMin));
    lb2->setText(figure("Max. Avail :", MemAvailMax));
    lb3->setText(figure("Akt. Avail :", avail));
    lb4->setText(figure("Akt. Used  :", used));
    lb5->setText(figure("Akt. Occ.  :", used + avail));
}

void TF_Memcheck::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    FormClick();
}

void ShowMemoryCheck()
{
    if (F_Memcheck)
        return;
    F_Memcheck = new TF_Memcheck;
    PlaceByMainForm(F_Memcheck, F_TuloMain, [](const QRect& main, QWidget& form) {
        form.resize(form.width(), F_TuloMain->height());
        return QPoint(main.x() + main.width(), main.y());
    });
    F_Memcheck->show();
    F_Memcheck->repaint();
}

void FreeMemoryCheck()
{
    delete F_Memcheck;
    // ShowMemoryCheck opens a window only while this is null, so without the reset it could not
    // open another.
    F_Memcheck = nullptr;
}
