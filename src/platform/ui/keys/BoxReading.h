#pragma once

#include <optional>

// Whether the worker could have read a box before pressing a key or a button, by the window
// system's clock: the box shown at least kReadingMs before the press, and nothing pressed in that
// time (a worker typing on does not read). A press before that was typed on from before the box,
// whatever its pace and pauses; once the box could be read, the presses after it are the worker's
// answer.
class BoxReading
{
public:
    // What a person needs to see a box come up, read it and press a key at it.
    static constexpr unsigned long kReadingMs = 1200;

    // The window system's time of the box's showing; where it tells none, the box is read from
    // then on, as no press can be timed against it.
    void shown(std::optional<unsigned long> t);

    // Notes a press at time t; true when the box could have been read before it, and so before
    // every press after it.
    bool readBefore(unsigned long t);

    bool read() const { return read_; }

private:
    std::optional<unsigned long> shownAt_;
    std::optional<unsigned long> lastPress_;
    bool read_ = false;
};
