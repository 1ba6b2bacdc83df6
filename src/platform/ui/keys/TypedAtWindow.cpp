#include "platform/ui/keys/TypedAtWindow.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <deque>

namespace
{

struct Noted {
    unsigned long timestamp;
    quint32 keyCode;
    bool press;
    QPointer<QWindow> window;
};

// Keys the window system handed in and the toolkit has not passed on yet; a few at most.
std::deque<Noted>& Keys()
{
    static std::deque<Noted> keys;
    return keys;
}

constexpr std::size_t kKept = 256;

} // namespace

void TypedAtWindow::note(unsigned long timestamp, quint32 keyCode, bool press, quintptr nativeWindow)
{
    const QWidget* widget = QWidget::find(static_cast<WId>(nativeWindow));
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    auto& keys = Keys();
    keys.push_back({timestamp, keyCode, press, window});
    // Keys the toolkit dropped are never asked for.
    while (keys.size() > kKept)
        keys.pop_front();
}

QWindow* TypedAtWindow::of(unsigned long timestamp, quint32 keyCode, bool press)
{
    auto& keys = Keys();
    const auto found = std::find_if(keys.begin(), keys.end(),
        [&](const Noted& k) { return k.timestamp == timestamp && k.keyCode == keyCode && k.press == press; });
    if (found == keys.end())
        return nullptr;
    QWindow* window = found->window;
    // The keys before it were dropped on the way.
    keys.erase(keys.begin(), std::next(found));
    return window;
}

bool TypedAtWindow::earlier(unsigned long a, unsigned long b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)) < 0;
}
