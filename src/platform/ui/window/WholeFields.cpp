#include "platform/ui/window/WholeFields.h"

#include "platform/ui/window/WindowFrame.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

// A field of the window itself: not the edit of a spin or choice box, nor a cell's editor.
bool OwnField(const QLineEdit& edit, const QWidget& window)
{
    if (qobject_cast<const QAbstractSpinBox*>(edit.parentWidget())
        || qobject_cast<const QComboBox*>(edit.parentWidget()))
        return false;
    for (const QWidget* p = edit.parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

// The shown fields of the window with a text, and what each lacks for it (negative: to spare).
std::vector<std::pair<int, QLineEdit*>> FieldsLacking(const QWidget& window)
{
    std::vector<std::pair<int, QLineEdit*>> fields;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->echoMode() == QLineEdit::Normal && !edit->displayText().isEmpty()
            && OwnField(*edit, window))
            fields.emplace_back(
                edit->fontMetrics().horizontalAdvance(edit->displayText()) - FieldTextRoom(*edit), edit);
    return fields;
}

// What the most cut field of the window lacks for its text.
int MostLacking(const QWidget& window)
{
    int most = 0;
    for (const auto& [lacking, edit] : FieldsLacking(window))
        most = std::max(most, lacking);
    return most;
}

// Where the window can grow no further, every field keeps at least the width of its text, the
// shortest first, as far as the controls beside it leave their row the width it has now: numbers
// and codes are whole before a long name takes what the fields beside it have to spare.
void KeepFieldTextsWhole(QWidget& window)
{
    std::vector<std::pair<int, QLineEdit*>> fields = FieldsLacking(window);
    if (std::none_of(fields.begin(), fields.end(), [](const auto& f) { return f.first > 0; }))
        return;
    // From what each lacks to the width its text needs.
    for (auto& [needed, edit] : fields)
        needed += edit->width();
    std::sort(fields.begin(), fields.end());
    for (const auto& [needed, edit] : fields) {
        QWidget* panel = edit->parentWidget();
        const int before = edit->minimumWidth();
        if (before >= needed || !panel->layout())
            continue;
        edit->setMinimumWidth(needed);
        panel->layout()->activate();
        if (const int over = panel->minimumSizeHint().width() - panel->width(); over > 0) {
            edit->setMinimumWidth(std::max(before, needed - over));
            panel->layout()->activate();
        }
    }
    if (window.layout())
        window.layout()->activate();
}

// Widens its window when it is shown and, once the program has handled the change, when a
// field's text changes.
class FieldsWatch : public QObject
{
public:
    explicit FieldsWatch(QWidget& window)
        : QObject(&window)
        , window_(&window)
    {
        window.installEventFilter(this);
        pending_.setSingleShot(true);
        connect(&pending_, &QTimer::timeout, this, [this] {
            if (window_ && window_->isVisible())
                WidenWindowForCutFields(*window_);
        });
        // While the worker types into a field of the window no text widens it, neither the typed
        // one nor one the program writes meanwhile: its controls would move under the mouse.
        for (QLineEdit* edit : window.findChildren<QLineEdit*>())
            if (OwnField(*edit, window))
                connect(edit, &QLineEdit::textChanged, &pending_, [this] {
                    if (window_ && !KeyboardInFieldOf(*window_))
                        pending_.start();
                });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched == window_)
            WidenWindowForCutFields(*window_);
        return false;
    }

private:
    QPointer<QWidget> window_;
    QTimer pending_;
};

// Widens the normal window as far as its screen has room, until nothing lacks room any more; true
// when it grew.
template <class Lacking> bool WidenOnScreen(QWidget& window, Lacking lacking)
{
    if (!WindowFrame::isNormal(window))
        return false;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QMargins frame = WindowFrame::margins(window);
    const int widest = screen->availableGeometry().width() - frame.left() - frame.right();
    const int before = window.width();
    // The layout shares what the window grows among its columns: it grows again until the text
    // has its room or the screen is full.
    for (int step = 0; step < 16; ++step) {
        if (window.layout())
            window.layout()->activate();
        const int lacks = lacking();
        const int wanted = std::min(window.width() + lacks, widest);
        if (lacks <= 0 || wanted <= window.width())
            break;
        window.resize(wanted, window.height());
    }
    return window.width() != before;
}

} // namespace

bool KeyboardInFieldOf(const QWidget& window)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && window.isAncestorOf(focus)
        && (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
            || qobject_cast<const QComboBox*>(focus));
}

int FieldTextRoom(const QLineEdit& edit)
{
    constexpr int kTextMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth
        = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
}

void WidenWindowForCutFields(QWidget& window)
{
    const bool grown = WidenOnScreen(window, [&window] { return MostLacking(window); });
    KeepFieldTextsWhole(window);
    if (grown)
        WindowFrame::fitOnScreen(window);
}

void ShowLabelWhole(QLabel& label)
{
    label.setWordWrap(false);
    QWidget& window = *label.window();
    if (!window.isVisible())
        return;
    const bool grown = WidenOnScreen(window, [&label] { return label.sizeHint().width() - label.width(); });
    if (window.layout())
        window.layout()->activate();
    if (label.sizeHint().width() > label.width()) {
        label.setWordWrap(true);
        // The wrapped lines get their height now, not once the layout's request comes round.
        if (window.layout())
            window.layout()->activate();
    }
    if (grown)
        WindowFrame::fitOnScreen(window);
}

void WidenWindowForCutFieldsAlways(QWidget& window)
{
    new FieldsWatch(window);
}
