/*
 * Builds the widgets that stand in for a report's bands and elements while its layout is edited.
 * Each mirror takes its name, look and frame from the report object in its constructor and keeps a
 * plain pointer to that object, so the report has to outlive the mirrors' use of it. Edits stay in
 * the mirror's own members and geometry until a caller carries them back, for frames through
 * MirrorFrame::applyTo. Painting runs in two steps, the widget's normal painting first and the
 * frame on top of it. A splitter resizes its band mirror during a drag and tells the outside by
 * signal.
 */
#include "printforms/editor/RepGenMirrors.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/layout/EditedReport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

namespace
{

constexpr TColor kBandColor = 14540253; // light grey
constexpr TColor kBandCaptionColor = 16719904;
constexpr TColor kSelectedColor = 255; // red

void setColors(QWidget* w, TColor background, TColor text)
{
    QPalette p = w->palette();
    // clNone leaves the Window colour untouched, which is how elements without a background of
    // their own get only a text colour.
    if (background != clNone)
        p.setColor(QPalette::Window, ColorToQColor(background));
    p.setColor(QPalette::WindowText, ColorToQColor(text));
    w->setPalette(p);
}

QString plainTextOf(const QString& stored)
{
    QTextDocument doc;
    // Without a loader the stored string is shown as it is, including any formatting codes in it.
    if (const RichTextLoader& load = GetRichTextLoader())
        load(stored, doc);
    else
        doc.setPlainText(stored);
    return doc.toPlainText();
}

TPrivateLabel::Kind kindOf(ComponentClass cls)
{
    // Both rich text classes map to one kind, so the label's constructor goes back to
    // componentClass() to choose the text to show.
    switch (cls) {
    case ComponentClass::DBText:
        return TPrivateLabel::DataText;
    case ComponentClass::DBRichText:
    case ComponentClass::RichText:
        return TPrivateLabel::RichText;
    case ComponentClass::SysData:
        return TPrivateLabel::SysData;
    case ComponentClass::Expr:
        return TPrivateLabel::Expr;
    default:
        return TPrivateLabel::Label;
    }
}

} // namespace

MirrorFrame MirrorFrame::of(const ReportFrame& f)
{
    // The values are positional and must follow the member order of MirrorFrame; two swapped sides
    // would still compile.
    return {f.drawLeft, f.drawRight, f.drawTop, f.drawBottom, f.lineWidth, f.color};
}

void MirrorFrame::applyTo(ReportFrame& f) const
{
    f.drawLeft = left;
    f.drawRight = right;
    f.drawTop = top;
    f.drawBottom = bottom;
    f.lineWidth = lineWidth;
    f.color = color;
}

void MirrorFrame::paint(QWidget* widget) const
{
    if (!(left || right || top || bottom))
        return;
    const QRect r = widget->rect();
    QPainterPath path;
    path.moveTo(r.topLeft());
    // A side that is not drawn still moves the path to its end corner, so the next side starts in
    // the right place. With only top and bottom set, the path draws to the top right, jumps to the
    // bottom right, draws to the bottom left and jumps back to the top left.
    const auto edge = [&path](bool draw, QPoint to) {
        if (draw)
            path.lineTo(to);
        else
            path.moveTo(to);
    };
    edge(top, r.topRight());
    edge(right, r.bottomRight());
    edge(bottom, r.bottomLeft());
    edge(left, r.topLeft());
    QPainter p(widget);
    // The pen is centred on the widget's edge, so its outer half is clipped: line width 2 gives a
    // pen of 6, of which about 3 pixels show.
    p.setPen(QPen(ColorToQColor(color), 3 * lineWidth));
    p.drawPath(path);
}

TPrivatePanel::TPrivatePanel(ReportBand* band, QWidget* parent)
    : QFrame(parent)
    , frame(MirrorFrame::of(band->frame))
    , band_(band)
{
    setObjectName(band->name());
    setAutoFillBackground(true);
    setColors(this, kBandColor, kBandCaptionColor);
    setFont(QFont(QStringLiteral("Arial"), 7));
    // Only the height comes from the band; the width is left to the parent.
    setFixedHeight(band->height);
    setEnabled(band->enabled);
}

void TPrivatePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    {
        // The inner block ends this painter before frame.paint opens its own, because a widget can
        // have only one active painter at a time.
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, objectName());
    }
    frame.paint(this);
}

TPrivateLabel::TPrivateLabel(ReportElement* e, QWidget* parent)
    : QLabel(parent)
    , ownFontColor(e->font.color)
    , frame(MirrorFrame::of(e->frame))
    , mask(e->mask)
    , element_(e)
    , kind_(kindOf(e->componentClass()))
{
    setObjectName(e->name());
    setGeometry(e->geometry());
    setVisible(e->enabled);
    if (e->color != clNone && !e->transparent) {
        setAutoFillBackground(true);
        setColors(this, e->color, ownFontColor);
    } else {
        setColors(this, clNone, ownFontColor);
    }
    setFont(e->font.toQFont());
    switch (e->componentClass()) {
    case ComponentClass::Label:
        setText(e->caption);
        break;
    case ComponentClass::RichText:
        setText(plainTextOf(e->caption));
        break;
    case ComponentClass::SysData:
        // Falls back to the name so that the mirror does not stand empty on the page.
        setText(e->sysDataText.isEmpty() ? e->name() : e->sysDataText);
        break;
    default:
        // There is no record to read from while editing, so data texts, data rich texts and
        // expressions show their names.
        setText(e->name());
        break;
    }
    // Rich text keeps QLabel's default, left and vertically centred.
    if (kind_ != RichText)
        applyAlignment(e->alignment);
    setWordWrap(kind_ == Label || kind_ == DataText);
}

void TPrivateLabel::showSelected(bool selected)
{
    QPalette p = palette();
    // ownFontColor itself is not changed, so deselecting restores it. After assigning a new
    // ownFontColor, call this again to make it visible.
    p.setColor(QPalette::WindowText, ColorToQColor(selected ? kSelectedColor : ownFontColor));
    setPalette(p);
}

void TPrivateLabel::applyAlignment(ReportAlignment alignment)
{
    // Alignments other than right and centre are shown as left.
    const Qt::Alignment h = alignment == ReportAlignment::taRightJustify ? Qt::AlignRight
        : alignment == ReportAlignment::taCenter                         ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void TPrivateLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    frame.paint(this);
}

TPrivateImage::TPrivateImage(ReportElement* e, QWidget* parent)
    : QFrame(parent)
    , frame(MirrorFrame::of(e->frame))
    , center(e->center)
    , stretch(e->stretch)
    , element_(e)
{
    setObjectName(e->name());
    Image = NewNamed<QLabel>("Image", this);
    // Lets presses fall through to the mirror; otherwise the inner label would take them and the
    // image could not be selected or dragged by its picture.
    Image->setAttribute(Qt::WA_TransparentForMouseEvents);
    AssignCompanyLogo(logo_);
    setGeometry(e->geometry());
    setVisible(e->enabled);
    // A widget that starts hidden gets its resize event only when first shown, so the picture is
    // set here as well.
    showPicture();
}

void TPrivateImage::showPicture()
{
    if (!Image)
        return;
    Image->setGeometry(rect());
    Image->setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (logo_.isNull()) {
        Image->clear();
        return;
    }
    // Scaling starts from the unscaled logo_ each time, so repeated resizing does not degrade the
    // picture. A stretched picture fills the mirror exactly, which leaves center without visible
    // effect.
    const QImage shown
        = stretch ? logo_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : logo_;
    Image->setPixmap(QPixmap::fromImage(shown));
}

void TPrivateImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    frame.paint(this);
}

void TPrivateImage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    showPicture();
}

BandSplitter::BandSplitter(TPrivatePanel* panel, QWidget* parent)
    : QWidget(parent)
    , panel_(panel)
{
    setObjectName(panel->objectName() + QStringLiteral("_Splitter"));
    setFixedHeight(3);
    setCursor(Qt::SizeVerCursor);
}

void BandSplitter::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates, because the strip moves along with the band's edge during the drag and
    // local ones would shift under the mouse.
    pressY_ = int(event->globalPosition().y());
    startHeight_ = panel_->height();
}

void BandSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Measured from the start of the drag, not from the last move, so rounding does not add up.
    // Start height 40 and a press at 500 give 10 at 470; at 450 the result would be -10 and is
    // held at 1.
    const int h = std::max(1, startHeight_ + int(event->globalPosition().y()) - pressY_);
    if (h == panel_->height())
        return;
    // The new height is set before the signal, so receivers can read it from the panel.
    panel_->setFixedHeight(h);
    emit heightChanged(panel_);
}
