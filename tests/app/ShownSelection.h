#pragma once

// Where a field stands on the display: the text it selects when it gets the keyboard, found by
// comparing the screen before and after.
#include "LoggedInOnDisplay.h"

#ifdef VERIMO_TEST_X11
#include "X11WindowFrame.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

// The selected text of the field that got the keyboard between the two looks at the screen: the
// colour that came in filling a rectangle (the field's focus frame is only its outline).
inline QRect NewSelection(const QImage& before, const QImage& after)
{
    QHash<QRgb, QRect> boxes;
    QHash<QRgb, int> counts;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb now = after.pixel(x, y);
            if (now == before.pixel(x, y) || QColor(now).saturation() < 100)
                continue;
            boxes[now] |= QRect(x, y, 1, 1);
            ++counts[now];
        }
    QRect best;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QRect box = boxes.value(it.key());
        const bool filled = it.value() * 2 > box.width() * box.height();
        if (filled && it.value() > most) {
            most = it.value();
            best = box;
        }
    }
    return best;
}

// The screen once the program has painted what it was given.
inline QImage SettledScreen(const ProgramOnScreen& run)
{
    Settle(run);
    return ScreenImage(run.display.name());
}

// Presses the key, then looks at the screen until it shows what `seen` looks for (a busy machine
// paints late); the last look.
template <class Seen> QImage AfterKey(const ProgramOnScreen& run, const QString& key, Seen seen)
{
    PressKeys(run, {key});
    QImage now;
    PollFor(run, [&] {
        now = ScreenImage(run.display.name());
        return !now.isNull() && seen(now);
    });
    return now;
}

// Where the field stands that the key brings the keyboard: the value it selects then, wider than
// `least`; empty when none was seen.
inline QRect SelectedByKey(const ProgramOnScreen& run, const QString& key, int least = 3)
{
    const QImage before = SettledScreen(run);
    if (before.isNull())
        return {};
    const QImage selected
        = AfterKey(run, key, [&](const QImage& now) { return NewSelection(before, now).width() > least; });
    return selected.isNull() ? QRect() : NewSelection(before, selected);
}

#endif
