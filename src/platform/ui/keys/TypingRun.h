#pragma once

// The run of keys and clicks a worker makes without stopping, by the window system's times. Input
// belongs to the run while it follows the input before it within the run's own rhythm: three
// times its longest gap so far, at least kShortestPauseMs, never more than kLongestGapMs. A
// longer gap is a pause, and the input after it begins a new run. A person who sees a box come up
// needs longer than kLongestGapMs to read it and answer; a typist at a few keys a second, whose
// keys the machine may hand in unevenly, stays well within it.
class TypingRun
{
public:
    // Below this no gap is a pause: quicker than anyone reacts to what a key brought up.
    static constexpr unsigned long kShortestPauseMs = 150;
    // Above this every gap is a pause: the least a person needs to read a box and answer it.
    static constexpr unsigned long kLongestGapMs = 400;

    // Notes input at the window system's time t; true when it went on the run of the input
    // before it. Input the window system hands in out of its order (a click put before later
    // keys) goes on the run.
    bool next(unsigned long t);

private:
    unsigned long allowed() const;

    unsigned long last_ = 0;
    bool started_ = false;
    unsigned long longestGap_ = 0; // 0: only one input in the run so far
};
