/*
 * Shows the start-up window and later keeps it as a backdrop covering the screen. The free
 * functions work on the one global SplashForm and do nothing while it is null, so callers need not
 * know whether a splash exists. During start-up the window is created, its status line is updated,
 * then the loading elements are hidden and the background picture is shown. The children of Panel1
 * have no layout; placeElements positions them again at every change of size.
 */
#include "shell/main/SplashForm.h"

#include "platform/ui/desktop/NewNamed.h"
#include "shell/main/Version.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TSplashForm* SplashForm = nullptr;

namespace
{

// The panel colour of the window (a light blue).
const QColor panelColor(0x88, 0x88, 0xFF);

QPixmap startPicture()
{
    QPixmap pm(360, 140);
    // A new pixmap has undefined content; the corners outside the rounded frame must stay clear.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(panelColor.darker(125));
    // The inset of 2 leaves room for the pen: 3 wide, it reaches 1.5 beyond the rectangle and
    // would be cut at the edge.
    p.drawRoundedRect(QRectF(2, 2, 356, 136), 18, 18);
    QFont f = p.font();
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 360, 140), Qt::AlignCenter, QStringLiteral("Verimo"));
    return pm;
}

QPixmap backgroundPicture()
{
    QPixmap pm(256, 256);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, panelColor.lighter(115));
    g.setColorAt(1, panelColor.darker(140));
    p.fillRect(pm.rect(), g);
    return pm;
}

// A picture that keeps its colours in the disabled window (a label would grey it out).
class SplashPicture : public QWidget
{
public:
    SplashPicture(const QPixmap& picture, bool stretch, QWidget* parent)
        : QWidget(parent)
        , picture_(picture)
        , stretch_(stretch)
    {
    }
    QSize sizeHint() const override { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Stretched, the picture fills whatever size the widget has; otherwise it keeps its own
        // size, which sizeHint reports for centring.
        if (stretch_)
            p.drawPixmap(rect(), picture_);
        else
            p.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    bool stretch_;
};

// The window system keeps a desktop window below every other window, whatever is clicked, and
// leaves it out of the window list and Alt+Tab. The type is read as the native window is made.
void StandAsBackdrop(QWidget& window)
{
    const int desktopType = 0x2;
    // Asking for the id forces the native window into being, as windowHandle is null before.
    // Destroying it afterwards makes the next show create a new one, which then finds the
    // property.
    window.winId();
    window.windowHandle()->setProperty("_q_xcb_wm_window_type", desktopType);
    window.windowHandle()->destroy();
}

// The whole screen.
void CoverScreen(QWidget& window)
{
    // Without a screen the geometry stays as it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnBottomHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    StandAsBackdrop(*this);
    setCursor(Qt::WaitCursor);
    // Colours come from a style sheet so that they survive the disabled state.
    setStyleSheet(QStringLiteral("#Panel1 { background-color: %1; } QLabel { color: white; }"
                                 " #PanelMandant { background-color: %1; border: 5px solid %1; }"
                                 " #PanelMandant QLabel { color: blue; }")
                      .arg(panelColor.name()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = NewNamed<QFrame>("Panel1", this);
    layout->addWidget(Panel1);

    Image2 = NewNamed<SplashPicture>("Image2", backgroundPicture(), true, Panel1);
    Image2->hide();

    Image1 = NewNamed<SplashPicture>("Image1", startPicture(), false, Panel1);

    Label2 = NewNamed<QLabel>("Label2", Panel1);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);

    Label3 = NewNamed<QLabel>("Label3", Panel1);
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    Label3->setFont(bold);

    Label1 = NewNamed<QLabel>("Label1", QStringLiteral("Programm wird geladen ..."), Panel1);
    Bevel1 = NewNamed<QFrame>("Bevel1", Panel1);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    PanelMandant = NewNamed<QFrame>("PanelMandant", Panel1);
    auto* pm = new QVBoxLayout(PanelMandant);
    QFont mandantFont = font();
    mandantFont.setBold(true);
    mandantFont.setPixelSize(15);
    // The labels created inside the panel take over this font.
    PanelMandant->setFont(mandantFont);
    Labelx = NewNamed<QLabel>(
        "Labelx", QStringLiteral("Mandant wird angelegt. Einen Moment bitte...   "), PanelMandant);
    Label4 = NewNamed<QLabel>("Label4", PanelMandant);
    pm->addWidget(Labelx);
    pm->addWidget(Label4);
    PanelMandant->setFixedSize(520, 90);
    PanelMandant->hide();

    // Has to stay last: placeElements uses the child widgets created above.
    FormCreate();
}

void TSplashForm::FormCreate()
{
    // A disabled window takes no clicks or keys, so the backdrop cannot be operated.
    setEnabled(false);
    CoverScreen(*this);
    Label3->setText(QStringLiteral("Verimo  ") + ProgramVersion());
    Label2->setText(QStringLiteral("Statusmeldungen:"));
    placeElements();
}

void TSplashForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeElements();
}

void TSplashForm::placeElements()
{
    // On an area of 1920 x 1080 the start picture of 360 x 140 lands at (780, 470) and the client
    // panel of 520 x 90 at (700, 495).
    const QSize area = Panel1->size();
    Image2->setGeometry(0, 0, area.width(), area.height());
    const QSize pic = Image1->sizeHint();
    Image1->setGeometry(
        (area.width() - pic.width()) / 2, (area.height() - pic.height()) / 2, pic.width(), pic.height());
    // At most 600 wide and centred, with room for three lines of text. In the example above the
    // label starts at x 660, and at y 617, as bottom() is 609, the last row of the picture.
    const int statusWidth = qMin(area.width(), 600);
    Label2->setGeometry((area.width() - statusWidth) / 2, Image1->geometry().bottom() + 8, statusWidth,
        3 * fontMetrics().height());
    // The label is fitted to its text first, since its width decides where it starts when the
    // right margin is to be 16.
    Label3->adjustSize();
    Label3->move(area.width() - Label3->width() - 16, area.height() - Label3->height() - 48);
    Label1->adjustSize();
    Label1->move(area.width() - Label1->width() - 16, area.height() - Label1->height() - 16);
    Bevel1->setGeometry(Label1->x(), Label1->y() - 4, Label1->width(), 2);
    // Placed even while hidden, so it stands in the middle as soon as it is shown.
    PanelMandant->move(
        (area.width() - PanelMandant->width()) / 2, (area.height() - PanelMandant->height()) / 2);
}

void CreateSplashForm(bool show)
{
    if (SplashForm)
        return;
    // The window also exists when it is not shown, so status texts are kept and it can be switched
    // on later.
    SplashForm = new TSplashForm;
    if (show) {
        SplashForm->show();
        SplashForm->repaint();
        // Lets the window system's events through, so that the window appears before the caller
        // goes on loading.
        QApplication::processEvents();
    }
}

void ShowSplashStatusLine(const QString& text)
{
    if (!SplashForm)
        return;
    SplashForm->Label2->setText(text);
    // Painted only where it shows: after the start a window reporting its making was opened by a
    // key or a click, and nothing pending may run while it is half made. Input never runs here: it
    // stays queued, in its order, for the window it was made for.
    if (SplashForm->Label2->isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetSplashStatus(const QString& text)
{
    ShowSplashStatusLine(QStringLiteral("Initialisierung: ") + text);
}

void SetSplashVisible(bool visible)
{
    if (!SplashForm)
        return;
    // The geometry is taken anew each time, as the screen may have changed since the last call.
    CoverScreen(*SplashForm);
    SplashForm->setVisible(visible);
    // Showing a window may raise it, so it is lowered afterwards.
    SplashForm->lower();
}

void HideSplashLoadingElements()
{
    if (!SplashForm)
        return;
    SplashForm->Label3->hide();
    SplashForm->Label1->hide();
    SplashForm->Bevel1->hide();
    SplashForm->Image1->hide();
    // With the label hidden, later status calls only set its text and no longer process events.
    SplashForm->Label2->hide();
}

void ShowSplashImage2()
{
    if (!SplashForm)
        return;
    SplashForm->Image2->show();
    // Goes beneath its siblings in Panel1; otherwise it could cover the client panel.
    SplashForm->Image2->lower();
}

void FreeSplashForm()
{
    if (!SplashForm)
        return;
    TSplashForm* form = SplashForm;
    // Cleared before the window goes, so that code called while it is hidden or destroyed finds no
    // splash instead of a dying one.
    SplashForm = nullptr;
    form->hide();
    delete form;
}
