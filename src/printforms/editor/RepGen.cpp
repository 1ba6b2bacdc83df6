/*
 * Lets the user adjust a print form's layout by hand: each band of the report becomes a panel, and
 * labels, data texts and images become child widgets that can be dragged, sized and formatted.
 * Prepare loads the components and must succeed before the window is shown; the first showEvent
 * then builds the grid and the mirror widgets. The lists controls_ and mirrors_ and the grid rows
 * share one index. Mouse and key input arrives through the event filter, changes a mirror and is
 * written straight into its report component. Margins and title stay in the window until
 * SaveLayoutFile adds them to the document. Closing the window releases the report without writing
 * the layout.
 */
#include "printforms/editor/RepGen.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Filecopy.h"
#include "core/base/Money.h"
#include "core/startup/Globals.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/editor/AlignDialog.h"
#include "printforms/editor/CaptionDialog.h"
#include "printforms/editor/FontColorDialog.h"
#include "printforms/editor/Framedialog.h"
#include "printforms/editor/OptionsDialog.h"
#include "printforms/editor/PictureDialog.h"
#include "printforms/editor/RepGenMirrors.h"
#include "printforms/layout/FormLayout.h"
#include "shell/main/Tulomain.h"

#include <QApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// Drag step in pixels. It is global, so the value outlives a single editor window: the spin box
// writes it and Prepare puts it back into the next window's spin box.
int RasterStep = 4;

namespace
{

// Side of the square white canvas in pixels; placeForm also derives the height of the band area
// from it.
constexpr int kPageSize = 1260;
// Limits for sizing with Shift and the arrow keys. They only stop a further step and do not
// correct a size already outside: a width of 5 cannot shrink, but it can still grow.
constexpr int kMinSize = 8;
constexpr int kMaxWidth = 1000;
constexpr int kMaxHeight = 500;
const QColor kGreyRow(0xA0, 0xA0, 0xA0);

// Bands whose "Aktiv" cannot be switched (a child band can).
bool isFixedBand(const ReportComponent* c)
{
    // A child band answers true to isBand() but is missing here on purpose, so ToggleActive may
    // switch it.
    const ComponentClass cls = c->componentClass();
    return cls == ComponentClass::Band || cls == ComponentClass::GroupBand
        || cls == ComponentClass::SubDetailBand;
}

QLineEdit* readOnlyField(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFixedWidth(width);
    // Without a focus policy, neither Tab nor a click moves the keyboard focus into these display
    // fields.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A margin field's text in millimetres: "," as ".", cut at the unit and at the first blank.
double marginMm(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype m = text.indexOf(QLatin1Char('m'));
    if (m >= 0)
        text.truncate(m);
    // Trimming has to come before the search for a blank: a leading blank would otherwise cut the
    // whole number away.
    text = TrimText(text);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text.truncate(blank);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

QString marginText(int pixels)
{
    // The result must stay readable for marginMm, since MarginOkClick parses these same fields
    // even when the user changed only one of them.
    return FloatToStrWidth(6, 2, LayoutPixelsToMm(pixels)) + QStringLiteral(" mm");
}

ReportFont reportFontOf(const QFont& f, TColor color)
{
    ReportFont r;
    r.name = f.family();
    // pointSize() is -1 for a font that was sized in pixels, so the font passed in has to carry a
    // point size.
    r.size = f.pointSize();
    r.setStyle(fsBold, f.bold());
    r.setStyle(fsItalic, f.italic());
    r.setStyle(fsUnderline, f.underline());
    r.setStyle(fsStrikeOut, f.strikeOut());
    r.color = color;
    return r;
}

} // namespace

TF_RepGen::TF_RepGen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RepGen"));
    setWindowTitle(QStringLiteral("Druckformulare anpassen"));
    setMinimumSize(560, 480);
    resize(838, 572);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    auto* strip = new QHBoxLayout;
    Grid = NewNamed<QTableWidget>("Grid", 0, 2, this);
    Grid->setFixedHeight(105);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Feldbezeichnung"), QStringLiteral("Aktiv")});
    QFont bold = Grid->horizontalHeader()->font();
    bold.setBold(true);
    Grid->horizontalHeader()->setFont(bold);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setColumnWidth(0, 180);
    Grid->setColumnWidth(1, 40);
    Grid->setFixedWidth(180 + 40 + 22);
    // The filter sees the keys before the table does; otherwise Ctrl or Shift with an arrow would
    // move the table's current cell instead of the selected element.
    Grid->installEventFilter(this);
    strip->addWidget(Grid);

    auto* position = new QGridLayout;
    edTop = readOnlyField(this, "edTop", 50);
    edLeft = readOnlyField(this, "edLeft", 50);
    edWidth = readOnlyField(this, "edWidth", 50);
    edHeight = readOnlyField(this, "edHeight", 50);
    const QString positionCaptions[]
        = {QStringLiteral("Oben"), QStringLiteral("Links"), QStringLiteral("Breite"), QStringLiteral("Höhe")};
    QLineEdit* positionFields[] = {edTop, edLeft, edWidth, edHeight};
    for (int i = 0; i < 4; ++i) {
        position->addWidget(new QLabel(positionCaptions[i], this), i, 0);
        position->addWidget(positionFields[i], i, 1);
    }
    strip->addLayout(position);

    GroupBoxMargins = NewNamed<QGroupBox>("GroupBoxMargins", QStringLiteral("Formularränder"), this);
    auto* margins = new QGridLayout(GroupBoxMargins);
    margins->setVerticalSpacing(2);
    const auto marginField = [this](const char* name) {
        auto* e = new QLineEdit(GroupBoxMargins);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(80);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    meTop = marginField("meTop");
    meLeft = marginField("meLeft");
    meBottom = marginField("meBottom");
    meRight = marginField("meRight");
    const auto marginLabel = [this](const QString& text, QLineEdit* buddy) {
        auto* l = new QLabel(text, GroupBoxMargins);
        l->setBuddy(buddy);
        return l;
    };
    margins->addWidget(marginLabel(QStringLiteral("Oben"), meTop), 0, 0);
    margins->addWidget(meTop, 0, 1);
    margins->addWidget(marginLabel(QStringLiteral("Links"), meLeft), 0, 2);
    margins->addWidget(meLeft, 0, 3);
    margins->addWidget(marginLabel(QStringLiteral("Unten"), meBottom), 1, 0);
    margins->addWidget(meBottom, 1, 1);
    margins->addWidget(marginLabel(QStringLiteral("Rechts"), meRight), 1, 2);
    margins->addWidget(meRight, 1, 3);
    btnMarginOK = NewNamed<QPushButton>("btnMarginOK", QStringLiteral("OK"), GroupBoxMargins);
    btnMarginCancel = NewNamed<QPushButton>("btnMarginCancel", QStringLiteral("Abbrechen"), GroupBoxMargins);
    // Both start disabled and follow the focus, see marginFocusChanged. Push buttons in a QDialog
    // are auto-default unless told otherwise, so Enter in a margin field could press one of them.
    for (QPushButton* b : {btnMarginOK, btnMarginCancel}) {
        b->setEnabled(false);
        b->setAutoDefault(false);
    }
    margins->addWidget(btnMarginOK, 2, 1);
    margins->addWidget(btnMarginCancel, 2, 3);
    strip->addWidget(GroupBoxMargins);
    strip->addStretch();

    auto* buttons = new QGridLayout;
    btnSave = NewNamed<QPushButton>("btnSave", QStringLiteral("Speichern"), this);
    btnSave->setEnabled(false);
    btnOptions = NewNamed<QPushButton>("btnOptions", QStringLiteral("Optionen"), this);
    for (QPushButton* b : {btnSave, btnOptions})
        b->setAutoDefault(false);
    edRaster = NewNamed<QSpinBox>("edRaster", this);
    // The lower bound of 1 matters: MirrorMouseMove divides by this value.
    edRaster->setRange(1, 16);
    auto* rasterLabel = new QLabel(QStringLiteral("Raster"), this);
    rasterLabel->setBuddy(edRaster);
    buttons->addWidget(btnSave, 0, 0, 1, 2);
    buttons->addWidget(btnOptions, 1, 0, 1, 2);
    buttons->addWidget(rasterLabel, 2, 0);
    buttons->addWidget(edRaster, 2, 1);
    strip->addLayout(buttons);
    layout->addLayout(strip);

    ScrollBox1 = NewNamed<QScrollArea>("ScrollBox1", this);
    // Created without a parent because setWidget below hands the ownership to the scroll area.
    Page = new QWidget;
    Page->setObjectName(QStringLiteral("Page"));
    Page->setFixedSize(kPageSize, kPageSize);
    Page->setAutoFillBackground(true);
    QPalette pagePalette = Page->palette();
    pagePalette.setColor(QPalette::Window, Qt::white);
    Page->setPalette(pagePalette);
    // Not part of any layout: placeForm positions it on the page by the margins. Its own vertical
    // layout stacks the bands and is fetched again in buildMirrors, which relies on its being a
    // QVBoxLayout.
    PanelForm = NewNamed<QWidget>("PanelForm", Page);
    auto* bandLayout = new QVBoxLayout(PanelForm);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    bandLayout->setSpacing(0);
    ScrollBox1->setWidget(Page);
    layout->addWidget(ScrollBox1, 1);
    StatusBar1 = NewNamed<QLabel>("StatusBar1", this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(StatusBar1);

    PopupLabel = NewNamed<QMenu>("PopupLabel", this);
    MenuFont = PopupLabel->addAction(QStringLiteral("Font"), this, &TF_RepGen::FontClick);
    MenuFrame = PopupLabel->addAction(QStringLiteral("Rahmen"), this, &TF_RepGen::FrameClick);
    MenuCaption = PopupLabel->addAction(QStringLiteral("Beschriftung"), this, &TF_RepGen::CaptionClick);
    MenuAlign = PopupLabel->addAction(QStringLiteral("Ausrichtung"), this, &TF_RepGen::AlignClick);
    PopupLabel->addSeparator();
    // Has no slot; choosing it merely closes the menu.
    PopupLabel->addAction(QStringLiteral("Abbrechen"));
    PopupImage = NewNamed<QMenu>("PopupImage", this);
    MenuFormat = PopupImage->addAction(QStringLiteral("Formatieren"), this, &TF_RepGen::PictureClick);
    MenuImageFrame = PopupImage->addAction(QStringLiteral("Rahmen"), this, &TF_RepGen::FrameClick);
    PopupImage->addSeparator();
    PopupImage->addAction(QStringLiteral("Abbrechen"));

    Framedialog = new TFramedialog(this);
    CaptionDialog = new TCaptionDialog(this);
    PictureDialog = new TPictureDialog(this);
    AlignDialog = new TAlignDialog(this);
    OptionsDialog = new TOptionsDialog(this);
    FontDialog = new TFontColorDialog(this);

    // Memos and shapes have a row but a null mirror, so clicking such a row leaves selected_ as it
    // was.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row) {
        if (row >= 0 && row < mirrors_.size() && mirrors_.at(row))
            selectMirror(mirrors_.at(row));
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { ToggleActive(row); });
    connect(btnMarginOK, &QPushButton::clicked, this, &TF_RepGen::MarginOkClick);
    connect(btnMarginCancel, &QPushButton::clicked, this, &TF_RepGen::MarginCancelClick);
    connect(btnOptions, &QPushButton::clicked, this, &TF_RepGen::OptionsClick);
    connect(btnSave, &QPushButton::clicked, this, &TF_RepGen::SaveLayoutFile);
    connect(edRaster, &QSpinBox::valueChanged, this, [](int value) { RasterStep = value; });
    // The sender is the application object, which outlives this window. The handle is kept so that
    // the destructor can cut the connection before the child widgets go.
    focusConnection_ = connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { marginFocusChanged(now); });

    // Below the main window, down to the screen's bottom.
    PlaceBelowMainForm(this, 0, 0);
    // Uses y(), so the window must already have been placed. With an available height of 1040 and
    // y at 100 the result is 1040 - 100 - 64 = 876, but never less than the minimum height.
    if (const QScreen* s = screen())
        resize(width(), std::max(minimumHeight(), s->availableGeometry().height() - y() - 64));

    placement_ = std::make_unique<FormPlacement>(QStringLiteral("VRPlan01.ini"), QStringLiteral("Repgen"));
    placement_->storeProperty(ScrollBox1, QStringLiteral("VertScrollPos"));
}

TF_RepGen::~TF_RepGen()
{
    // The controls go before this object: a focus change on the way must not reach them.
    disconnect(focusConnection_);
    // Covers an editor whose Prepare failed and which therefore never reached done(). After a
    // normal close this is the second call.
    releaseReport();
}

bool TF_RepGen::Prepare(int formType, const QString& title, const QString& layoutFile, int left, int top)
{
    // Call this before the window is shown, once per editor object: built_ and mirrors_ are not
    // reset here, so a second form would not get mirrors of its own.
    layoutFile_ = layoutFile;
    title_ = title;
    formType_ = formType;
    selected_ = nullptr;
    pressPos_ = {};
    WindowFrame::placeFrame(*this, QPoint(left, top));
    edRaster->setValue(RasterStep);
    controls_.clear();
    LayoutPageGeometry geometry;
    // Fills controls_ in the order that later fixes the grid rows. The geometry is taken over even
    // on failure, but saving is then disabled and the caller must not show the window.
    const bool ok = GetControlList(formType, layoutFile, controls_, geometry);
    left_ = geometry.left;
    right_ = geometry.right;
    top_ = geometry.top;
    bottom_ = geometry.bottom;
    printableWidth_ = geometry.printableWidth;
    btnSave->setEnabled(ok);
    StatusBar1->setText(title + QStringLiteral("  (") + layoutFile + QLatin1Char(')'));
    return ok;
}

void TF_RepGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it becomes visible; building again would add a second
    // set of panels to the layout.
    if (built_)
        return;
    built_ = true;
    // Margins plus printable width plus 100 pixels of room: 40 + 700 + 40 + 100 gives a width of
    // 880. The height chosen in the constructor stays.
    resize(left_ + printableWidth_ + right_ + 100, height());
    placeForm();
    showMargins();
    fillGrid();
    buildMirrors();
    // Comes after the form and its mirrors are in place, so that the stored scroll position is
    // applied to the finished content.
    placement_->restore();
    Grid->setFocus();
}

void TF_RepGen::placeForm()
{
    // Leaves 100 pixels free at the foot of the page: with a top margin of 40 the area is 1260 -
    // 40 - 100 = 1120 high.
    PanelForm->setGeometry(left_, top_, printableWidth_, kPageSize - top_ - 100);
}

void TF_RepGen::showMargins()
{
    meTop->setText(marginText(top_));
    meLeft->setText(marginText(left_));
    meBottom->setText(marginText(bottom_));
    meRight->setText(marginText(right_));
}

void TF_RepGen::fillGrid()
{
    Grid->setRowCount(int(controls_.size()));
    Grid->verticalHeader()->setDefaultSectionSize(15);
    for (int row = 0; row < controls_.size(); ++row) {
        const ReportComponent* c = controls_.at(row);
        Grid->setItem(row, 0, new QTableWidgetItem(c->name()));
        // The words "Ja" and "Nein" are more than display: paintGridRow and ToggleActive read the
        // state back from this cell, so changing the wording means changing it there too.
        Grid->setItem(
            row, 1, new QTableWidgetItem(c->enabled ? QStringLiteral("Ja") : QStringLiteral("Nein")));
        paintGridRow(row);
    }
}

void TF_RepGen::paintGridRow(int row)
{
    // Red for a fixed band wins over grey, so a disabled fixed band still shows red. Both cells of
    // the row must exist before this is called.
    const QColor color = isFixedBand(controls_.at(row))       ? QColor(Qt::red)
        : Grid->item(row, 1)->text() == QLatin1String("Nein") ? kGreyRow
                                                              : QColor(Qt::black);
    for (int col = 0; col < 2; ++col)
        Grid->item(row, col)->setForeground(color);
}

void TF_RepGen::buildMirrors()
{
    auto* bandLayout = static_cast<QVBoxLayout*>(PanelForm->layout());
    // Finds the panel for an element's band. A band therefore has to precede its elements in
    // controls_; an element whose band has no panel yet gets no mirror.
    QHash<const ReportBand*, TPrivatePanel*> panels;
    mirrors_.clear();
    for (ReportComponent* c : controls_) {
        QWidget* mirror = nullptr;
        if (c->isBand()) {
            auto* band = static_cast<ReportBand*>(c);
            auto* panel = new TPrivatePanel(band, PanelForm);
            auto* splitter = new BandSplitter(panel, PanelForm);
            bandLayout->addWidget(panel);
            bandLayout->addWidget(splitter);
            panel->setVisible(band->enabled);
            connect(
                splitter, &BandSplitter::heightChanged, this, [this](TPrivatePanel* p) { copyGeometry(p); });
            panels.insert(band, panel);
            mirror = panel;
        } else {
            auto* e = static_cast<ReportElement*>(c);
            TPrivatePanel* holder = panels.value(e->band);
            const ComponentClass cls = c->componentClass();
            // Images and the label-like classes get a widget inside their band's panel. Memos and
            // shapes are left without one and can only be switched in the grid.
            if (holder && cls == ComponentClass::Image)
                mirror = new TPrivateImage(e, holder);
            else if (holder && cls != ComponentClass::Memo && cls != ComponentClass::Shape)
                mirror = new TPrivateLabel(e, holder);
        }
        if (mirror)
            mirror->installEventFilter(this);
        // Appended even when null, which keeps the index equal to the row in the grid and in
        // controls_.
        mirrors_ << mirror;
    }
    // Takes up the spare height below the last band, so the layout does not spread it over the
    // panels.
    bandLayout->addStretch();
}

QWidget* TF_RepGen::mirror(const QString& name) const
{
    // Compares without regard to case, skips components that have no mirror and returns the first
    // match, or null when there is none.
    for (QWidget* m : mirrors_)
        if (m && m->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

bool TF_RepGen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl or Shift with an arrow is taken here. A plain arrow falls through to the
        // return false below and moves the table's current row as usual.
        if (ArrowKey(key->key(), key->modifiers()))
            return true;
        if (key->key() == Qt::Key_Space && !(key->modifiers() & Qt::ShiftModifier)) {
            ToggleActive(Grid->currentRow());
            return true;
        }
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // The mirrors are the only other widgets handled. Their press, move and release events are
    // consumed, so a press on a label does not also reach the band panel beneath it.
    if (!w || !mirrors_.contains(w))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        MirrorMouseDown(w, m->button(), m->position().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        MirrorMouseMove(w, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        MirrorMouseUp();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TF_RepGen::keyPressEvent(QKeyEvent* event)
{
    // Catches the same keys when the focus is on a widget other than the grid and that widget did
    // not use them.
    if (ArrowKey(event->key(), event->modifiers()))
        return;
    QDialog::keyPressEvent(event);
}

void TF_RepGen::unselectLabel()
{
    if (auto* label = qobject_cast<TPrivateLabel*>(selected_))
        label->showSelected(false);
}

void TF_RepGen::selectGridRow(int row)
{
    QSignalBlocker block(Grid);
    Grid->setCurrentCell(row, 0);
}

void TF_RepGen::selectMirror(QWidget* w)
{
    // A band panel is shown in the grid and the position fields but never becomes selected_. That
    // is why dragging, the arrow keys and the menu actions do not affect bands.
    if (auto* panel = qobject_cast<TPrivatePanel*>(w)) {
        unselectLabel();
        selected_ = nullptr;
        selectGridRow(int(mirrors_.indexOf(panel)));
        showPosition(panel);
        return;
    }
    unselectLabel();
    selected_ = w;
    selectGridRow(int(mirrors_.indexOf(w)));
    if (auto* label = qobject_cast<TPrivateLabel*>(w))
        label->showSelected(true);
    showPosition(w);
}

void TF_RepGen::showPosition(QWidget* w)
{
    // Coordinates are relative to the parent: an element's to its band panel, a panel's to
    // PanelForm.
    edLeft->setText(QString::number(w->x()));
    edTop->setText(QString::number(w->y()));
    edWidth->setText(QString::number(w->width()));
    edHeight->setText(QString::number(w->height()));
}

void TF_RepGen::MirrorMouseDown(QWidget* mirror, Qt::MouseButton button, QPoint pos)
{
    // Bands have no menu: the right button opens the frame dialog directly and leaves the current
    // selection alone.
    if (auto* panel = qobject_cast<TPrivatePanel*>(mirror)) {
        if (button == Qt::LeftButton)
            selectMirror(panel);
        else if (button == Qt::RightButton)
            BandFrameClick(panel);
        return;
    }
    // With the focus on the grid, the arrow keys that follow pass through eventFilter and act on
    // the mirror just clicked.
    Grid->setFocus();
    // Must precede the menus below, because their slots work on selected_ and not on the widget
    // that was clicked.
    selectMirror(mirror);
    if (button == Qt::MiddleButton)
        return;
    if (button == Qt::LeftButton) {
        dragging_ = true;
        // Kept in the mirror's own coordinates, which MirrorMouseMove relies on.
        pressPos_ = pos;
        return;
    }
    if (button != Qt::RightButton)
        return;
    const QPoint at = mirror->mapToGlobal(pos) + QPoint(32, -32);
    if (auto* label = qobject_cast<TPrivateLabel*>(mirror)) {
        const bool dataText = label->kind() == TPrivateLabel::DataText;
        // One menu entry serves two purposes: the mask of a data text or the caption of a plain
        // label. Other kinds get it disabled, and CaptionClick checks the kind again.
        MenuCaption->setText(dataText ? QStringLiteral("Formatierung") : QStringLiteral("Beschriftung"));
        MenuCaption->setEnabled(dataText || label->kind() == TPrivateLabel::Label);
        MenuAlign->setEnabled(label->kind() != TPrivateLabel::RichText);
        PopupLabel->exec(at);
    } else {
        PopupImage->exec(at);
    }
}

void TF_RepGen::MirrorMouseMove(QWidget* mirror, QPoint pos)
{
    if (!dragging_ || mirror != selected_ || RasterStep < 1)
        return;
    const QWidget* holder = mirror->parentWidget();
    // The position is relative to the mirror, which moves along with the drag, so this is the
    // distance still to go and not the total since the press.
    const int dx = pos.x() - pressPos_.x();
    const int dy = pos.y() - pressPos_.y();
    QPoint to = mirror->pos();
    // With a raster of 4, x at 10 and dx at 7, 17 / 4 * 4 gives 16; a dx of 3 does nothing yet.
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires, so an
    // element wider than its band ends at 0. The bound itself need not lie on the raster.
    if (std::abs(dx) >= RasterStep)
        to.setX(std::clamp(
            (to.x() + dx) / RasterStep * RasterStep, 0, std::max(0, holder->width() - mirror->width())));
    if (std::abs(dy) >= RasterStep)
        to.setY(std::clamp(
            (to.y() + dy) / RasterStep * RasterStep, 0, std::max(0, holder->height() - mirror->height())));
    if (to == mirror->pos())
        return;
    mirror->move(to);
    copyGeometry(mirror);
}

void TF_RepGen::MirrorMouseUp()
{
    dragging_ = false;
}

bool TF_RepGen::ArrowKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // True means the key is used up, false that the caller handles it as usual. With a modifier
    // but nothing selected, the key is still swallowed.
    if (!ctrl && !shift)
        return false;
    if (!selected_)
        return true;
    QRect r = selected_->geometry();
    const QWidget* holder = selected_->parentWidget();
    // Ctrl wins when both modifiers are held. It moves by single pixels regardless of the raster
    // and keeps the element inside its band; Shift sizes against the constants above and leaves
    // the top left corner in place.
    if (ctrl) {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        r.moveTo(std::clamp(r.x() + dx, 0, std::max(0, holder->width() - r.width())),
            std::clamp(r.y() + dy, 0, std::max(0, holder->height() - r.height())));
    } else if (key == Qt::Key_Left && r.width() > kMinSize) {
        r.setWidth(r.width() - 1);
    } else if (key == Qt::Key_Right && r.width() < kMaxWidth) {
        r.setWidth(r.width() + 1);
    } else if (key == Qt::Key_Up && r.height() > kMinSize) {
        r.setHeight(r.height() - 1);
    } else if (key == Qt::Key_Down && r.height() < kMaxHeight) {
        r.setHeight(r.height() + 1);
    }
    if (r != selected_->geometry()) {
        selected_->setGeometry(r);
        copyGeometry(selected_);
    }
    return true;
}

void TF_RepGen::copyGeometry(QWidget* w)
{
    // Every change of geometry, by drag, key or band splitter, has to end here, or the report
    // would keep the old values. A band takes over only its height, an element its whole
    // rectangle.
    if (auto* panel = qobject_cast<TPrivatePanel*>(w)) {
        panel->band()->height = panel->height();
    } else if (auto* label = qobject_cast<TPrivateLabel*>(w)) {
        label->element()->setGeometry(label->geometry());
    } else if (auto* image = qobject_cast<TPrivateImage*>(w)) {
        image->element()->setGeometry(image->geometry());
    }
    showPosition(w);
}

void TF_RepGen::ToggleActive(int row)
{
    if (row < 0 || row >= controls_.size() || isFixedBand(controls_.at(row)))
        return;
    QTableWidgetItem* item = Grid->item(row, 1);
    const bool enable = item->text() != QLatin1String("Ja");
    item->setText(enable ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    controls_.at(row)->enabled = enable;
    // Null for memos and shapes, where only the component and the row change. Hiding a child
    // band's panel also hides the mirrors inside it, though their own enabled flags stay.
    if (QWidget* m = mirrors_.value(row))
        m->setVisible(enable);
    paintGridRow(row);
}

QPoint TF_RepGen::dialogPlace(int dx, int dy) const
{
    return {x() + dx, y() + dy};
}

void TF_RepGen::FontClick()
{
    auto* label = qobject_cast<TPrivateLabel*>(selected_);
    if (!label)
        return;
    // Writes the choice to both the mirror and the report element. Apply runs it while the dialog
    // is still open, so cancelling afterwards does not take an applied font back.
    const auto take = [this, label](bool selectedLook) {
        label->ownFontColor = FontDialog->chosenColor();
        label->setFont(FontDialog->chosenFont());
        label->showSelected(selectedLook);
        label->element()->font = reportFontOf(FontDialog->chosenFont(), label->ownFontColor);
    };
    FontDialog->setChoice(label->font(), label->ownFontColor);
    FontDialog->onApply = [take] { take(false); };
    if (FontDialog->exec() == QDialog::Accepted)
        take(true);
    // The callback holds a pointer to this label and must not survive the call, as the dialog is
    // reused for other labels.
    FontDialog->onApply = nullptr;
}

void TF_RepGen::FrameClick()
{
    // Both context menus lead here, hence the search for either kind. The mirror keeps a frame of
    // its own for drawing; applyTo carries it over to the report element.
    MirrorFrame* frame = nullptr;
    ReportComponent* element = nullptr;
    if (auto* label = qobject_cast<TPrivateLabel*>(selected_)) {
        frame = &label->frame;
        element = label->element();
    } else if (auto* image = qobject_cast<TPrivateImage*>(selected_)) {
        frame = &image->frame;
        element = image->element();
    }
    if (!frame)
        return;
    Framedialog->SetFrame(
        frame->left, frame->top, frame->color, frame->lineWidth, frame->bottom, frame->right);
    const QPoint at = dialogPlace(500, 200);
    if (!Framedialog->ShowAt(at.x(), at.y()))
        return;
    Framedialog->GetFrame(
        frame->left, frame->top, frame->color, frame->lineWidth, frame->bottom, frame->right);
    frame->applyTo(element->frame);
    selected_->update();
}

void TF_RepGen::BandFrameClick(TPrivatePanel* band)
{
    // Takes the panel as an argument because a band is never found in selected_.
    MirrorFrame& f = band->frame;
    Framedialog->SetFrame(f.left, f.top, f.color, f.lineWidth, f.bottom, f.right);
    const QPoint at = dialogPlace(500, 200);
    if (!Framedialog->ShowAt(at.x(), at.y()))
        return;
    Framedialog->GetFrame(f.left, f.top, f.color, f.lineWidth, f.bottom, f.right);
    f.applyTo(band->band()->frame);
    band->update();
}

void TF_RepGen::CaptionClick()
{
    auto* label = qobject_cast<TPrivateLabel*>(selected_);
    if (!label || (label->kind() != TPrivateLabel::Label && label->kind() != TPrivateLabel::DataText))
        return;
    const bool dataText = label->kind() == TPrivateLabel::DataText;
    CaptionDialog->SetDialogTitle(dataText ? QStringLiteral("Formatierung") : QStringLiteral("Beschriftung"));
    // For a data text the mask is edited, not the text visible in the mirror.
    CaptionDialog->SetCaptionText(dataText ? label->mask : label->text());
    const QPoint at = dialogPlace(450, 200);
    if (!CaptionDialog->ShowAt(at.x(), at.y()))
        return;
    const QString text = CaptionDialog->GetCaptionText();
    if (dataText) {
        label->mask = text;
        label->element()->mask = text;
    } else {
        label->setText(text);
        label->element()->caption = text;
    }
}

void TF_RepGen::AlignClick()
{
    auto* label = qobject_cast<TPrivateLabel*>(selected_);
    if (!label || label->kind() == TPrivateLabel::RichText)
        return;
    // The enum travels through the dialog as a plain number in both directions, so the dialog's
    // choices must keep the order of ReportAlignment.
    AlignDialog->SetAlignment(int(label->element()->alignment));
    const QPoint at = dialogPlace(500, 200);
    if (!AlignDialog->ShowAt(at.x(), at.y()))
        return;
    int alignment = 0;
    AlignDialog->GetAlignment(alignment);
    // A negative value stands for no choice; casting it would give the element an invalid
    // alignment.
    if (alignment < 0)
        return;
    label->element()->alignment = ReportAlignment(alignment);
    label->applyAlignment(ReportAlignment(alignment));
    label->update();
}

void TF_RepGen::PictureClick()
{
    auto* image = qobject_cast<TPrivateImage*>(selected_);
    if (!image)
        return;
    PictureDialog->SetPictureOptions(image->center, image->stretch);
    const QPoint at = dialogPlace(500, 200);
    if (!PictureDialog->ShowAt(at.x(), at.y()))
        return;
    PictureDialog->GetPictureOptions(image->center, image->stretch);
    image->element()->center = image->center;
    image->element()->stretch = image->stretch;
    image->showPicture();
    image->update();
}

void TF_RepGen::MarginOkClick()
{
    top_ = MmToLayoutPixels(marginMm(meTop->text()));
    bottom_ = MmToLayoutPixels(marginMm(meBottom->text()));
    // Held in locals because the width formula still needs the old margins.
    const int left = MmToLayoutPixels(marginMm(meLeft->text()));
    const int right = MmToLayoutPixels(marginMm(meRight->text()));
    // Keeps the sum of both margins and the printable width constant. With a width of 700 and
    // margins of 40 each, a new left margin of 60 gives 700 - 60 + 40 + 40 - 40 = 680.
    printableWidth_ = printableWidth_ - left + left_ + right_ - right;
    left_ = left;
    right_ = right;
    placeForm();
    // Rewrites the fields from the whole pixel values, so the text may differ slightly from what
    // was typed, and an unreadable entry shows up as zero.
    showMargins();
    Grid->setFocus();
}

void TF_RepGen::MarginCancelClick()
{
    showMargins();
}

void TF_RepGen::marginFocusChanged(QWidget* now)
{
    // The two buttons lie inside the group as well, so moving the focus from a field to OK does
    // not disable it before the click. A null widget, as when the application loses the focus,
    // disables both.
    const bool inside = now && GroupBoxMargins->isAncestorOf(now);
    btnMarginOK->setEnabled(inside);
    btnMarginCancel->setEnabled(inside);
}

void TF_RepGen::OptionsClick()
{
    const QPoint at = dialogPlace(400, 100);
    OptionsDialog->Execute(at.x(), at.y());
    Grid->setFocus();
}

void TF_RepGen::SaveLayoutFile()
{
    if (!EditedReport)
        return;
    // The components already hold every edit, so the document can be read straight from the
    // report; just the margins and the title have to be added from this window.
    FormLayoutDocument layout = LayoutDocumentOf(*EditedReport);
    layout.marginsMm = {
        LayoutPixelsToMm(left_), LayoutPixelsToMm(top_), LayoutPixelsToMm(right_), LayoutPixelsToMm(bottom_)};
    layout.title = title_;
    SaveFormLayoutFile(layoutFile_, layout);
    Grid->setFocus();
}

void TF_RepGen::releaseReport()
{
    // The pointers in selected_ and controls_ belong to the report's editing session and must not
    // be used once it has been released.
    selected_ = nullptr;
    ReleaseEditedReport();
    controls_.clear();
}

void TF_RepGen::done(int result)
{
    // An editor that was never shown has not restored its placement either, and saving then would
    // overwrite the stored values.
    if (built_)
        placement_->save();
    // Hides the window first; the mirrors still point to report components, so the report may go
    // only afterwards.
    QDialog::done(result);
    releaseReport();
}

void OpenLayoutEditor(int formType, const QString& title, const QString& layoutFile, int left, int top)
{
    // A fresh editor for each call, as Prepare and the first show are meant to run once per
    // object. exec() blocks until the window is closed.
    TF_RepGen editor;
    if (editor.Prepare(formType, title, layoutFile, left, top))
        editor.exec();
    else
        ShowErrorBox(QStringLiteral("Ungültige Formular-Identifizierung!"));
}
