/*
 * Shows the progress of long database work in one shared window held in F_Mess. OpenMessList
 * creates it, the calls that add lines, set the counter or resize it also pump the event loop so
 * that it repaints while the caller is busy, and CloseMessList deletes it. These functions test
 * ShowMessList first, so the flag must be on before opening and still on when closing; RunUpdate
 * therefore clears it only after CloseMessList.
 */
#include "schema/Listmess.h"

#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

bool ShowMessList = true;
TF_Mess* F_Mess = nullptr;

namespace
{

// Size of the window as constructed, noted by OpenMessList and put back by CloseMessList before
// the window is deleted.
int designHeight = 0;
int designWidth = 0;

} // namespace

TF_Mess::TF_Mess(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("F_Mess"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(10);
    setFont(f);
    setMinimumSize(294, 200);
    setMaximumSize(800, 800);
    // The minimum width set above wins over 286, so the window starts 294 wide and 216 high.
    resize(286, 216);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = NewNamed<QFrame>("Panel1", this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    outer->addWidget(Panel1);

    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    Liste = NewNamed<QListWidget>("Liste", Panel1);
    Liste->setUniformItemSizes(true);
    inner->addWidget(Liste, 1);

    Panel2 = NewNamed<QLabel>("Panel2", Panel1);
    Panel2->setFixedHeight(19);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    inner->addWidget(Panel2);
}

void TF_Mess::closeEvent(QCloseEvent* event)
{
    // Keeps the window when the user tries to close it, with Alt+F4 for instance. CloseMessList
    // hides and deletes it without passing through here.
    event->ignore();
}

void OpenMessList(const QString& caption, const QString& firstLine, int left, int top)
{
    // A call while a window is open changes nothing: its caption, first line and position stay.
    if (!ShowMessList || F_Mess)
        return;
    F_Mess = new TF_Mess;
    designHeight = F_Mess->height();
    designWidth = F_Mess->width();
    WindowFrame::placeFrame(*F_Mess, QPoint(left, top));
    F_Mess->setWindowTitle(caption);
    F_Mess->Liste->clear();
    F_Mess->Liste->addItem(firstLine);
    F_Mess->show();
}

void AddMessLine(const QString& line)
{
    if (!ShowMessList)
        return;
    if (F_Mess) {
        F_Mess->Liste->addItem(line);
        // Making the newest row current scrolls the list down to it.
        F_Mess->Liste->setCurrentRow(F_Mess->Liste->count() - 1);
    }
    // Pending input and timers are handled here too, so other code of the program can run in the
    // middle of the caller's work.
    QApplication::processEvents();
}

void SetMessCounter(const QString& text)
{
    if (!ShowMessList || !F_Mess)
        return;
    F_Mess->Panel2->setText(text);
    QApplication::processEvents();
}

void SetMessListHeight(int height)
{
    if (!ShowMessList)
        return;
    if (F_Mess)
        F_Mess->resize(F_Mess->width(), height);
    QApplication::processEvents();
}

void SetMessListWidth(int width)
{
    if (!ShowMessList)
        return;
    if (F_Mess)
        F_Mess->resize(width, F_Mess->height());
    QApplication::processEvents();
}

void CloseMessList()
{
    if (!ShowMessList || !F_Mess)
        return;
    TF_Mess* window = F_Mess;
    // Cleared before the teardown, so that F_Mess never points to a deleted window.
    F_Mess = nullptr;
    window->Liste->clear();
    window->resize(designWidth, designHeight);
    window->hide();
    delete window;
}
